// The welcome (splash) screen: one picture, then the home screen 2.3 s later.
#pragma once

#include "screens/SceneScaleLayer.h"

namespace engine {
class Scene;
}

class ZelkinLayer final : public SceneScaleLayer {
  public:
    static ZelkinLayer* create();
    // A plain scene holding a ZelkinLayer.
    static engine::Scene* scene();
    ~ZelkinLayer() override;
    bool init() override;

    void afterZelkin(engine::Node* node);  // schedules updatePeiBan once, after 2.3 s
    void updatePeiBan(float dt);           // runs the home scene

  private:
    friend ZelkinLayer* engine::createWithInit<ZelkinLayer>();
    ZelkinLayer() = default;
};
