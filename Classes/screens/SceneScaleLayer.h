// The base of every full-screen layer: laid out in 1280 x 720 design units, stretched onto the
// window (each axis on its own, no borders) once its entry onto the stage has finished.
#pragma once

#include "engine/layer.h"

class SceneScaleLayer : public engine::Layer {
  public:
    static SceneScaleLayer* create();
    // Content size 1280 x 720, anchor (0, 0). Derived layers call it first.
    bool init() override;
    // Fits the layer to its parent; derived layers that override this call it first.
    void onEnterTransitionDidFinish() override;

  protected:
    SceneScaleLayer() = default;
    friend SceneScaleLayer* engine::createWithInit<SceneScaleLayer>();
};
