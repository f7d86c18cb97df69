#include "screens/SceneScaleLayer.h"

#include "commonClasses/Common/GameTypes.h"
#include "engine/log.h"

SceneScaleLayer* SceneScaleLayer::create() {
    return engine::createWithInit<SceneScaleLayer>();
}

bool SceneScaleLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(engine::Size(kDesignWidth, kDesignHeight));
    setAnchorPoint({0, 0});
    return true;
}

void SceneScaleLayer::onEnterTransitionDidFinish() {
    Layer::onEnterTransitionDidFinish();
    const engine::Node* parent = getParent();
    if (!parent) {
        engine::log("SceneScaleLayer: %s has no parent to fit", describe().c_str());
        return;
    }
    const engine::Size screen = parent->getContentSize();
    // Measured against the design size rather than the current content size, so a layer that
    // enters the stage a second time (already fitted) keeps its scale.
    const float scaleX = screen.width / kDesignWidth;
    const float scaleY = screen.height / kDesignHeight;
    setScaleX(scaleX);
    setScaleY(scaleY);
    setContentSize(engine::Size(kDesignWidth * scaleX, kDesignHeight * scaleY));
    setPosition(0, 0);
}
