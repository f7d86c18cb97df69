/*
 * Shows one picture and starts its timer from init, so creating the layer is enough to set the
 * move to the home screen going. When the timer fires, the home scene is requested and the layer's
 * callbacks are dropped.
 */
#include "screens/ZelkinLayer.h"

#include "commonClasses/Common/AppManager.h"
#include "engine/layer.h"
#include "engine/sprite.h"

namespace {
constexpr float kWelcomeSeconds = 2.3f;
}

ZelkinLayer* ZelkinLayer::create() {
    return engine::createWithInit<ZelkinLayer>();
}

engine::Scene* ZelkinLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    ZelkinLayer* layer = create();
    // The caller gets null if either object could not be made.
    if (!scene || !layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

bool ZelkinLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    engine::Sprite* picture = engine::Sprite::create("Images/common/welcome/welcome.png");
    picture->setAnchorPoint({0, 0});
    picture->setPosition(0, 0);
    addChild(picture);
    afterZelkin(nullptr);
    return true;
}

void ZelkinLayer::afterZelkin(engine::Node*) {
    schedule([this](float dt) { updatePeiBan(dt); }, "updatePeiBan", kWelcomeSeconds);
}

void ZelkinLayer::updatePeiBan(float) {
    AppManager::shareInstance()->runSceneWithId(kSceneTypeHome);
    // Stops the repeating timer, so home is requested once.
    unscheduleAllCallbacks();
}
