// The loading screen, the hub between screens: silences music, animates, and 3 s later runs the
// scene stored in AppPreference's LoadSceneType with AppManager's MainPlaySceneID.
#pragma once

#include "screens/SceneScaleLayer.h"

class LoadingLayer final : public SceneScaleLayer {
  public:
    static LoadingLayer* create();
    ~LoadingLayer() override;  // drops the textures nothing uses any more
    bool init() override;
    void handler(float dt);

  private:
    friend LoadingLayer* engine::createWithInit<LoadingLayer>();
    LoadingLayer() = default;
};
