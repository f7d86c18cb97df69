#include "screens/ZelkinLayer.h"

#include "commonClasses/Common/AppManager.h"
#include "engine/layer.h"
#include "engine/sprite.h"
#include "engine/texture_cache.h"

namespace {
constexpr float kWelcomeSeconds = 2.3f;
constexpr const char* kWelcomePicture = "Images/common/welcome/welcome.png";
}  // namespace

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

// Shown once, at launch: its picture goes with it, instead of staying in the cache through the
// home screen (the first pass through the loading screen would drop it only then).
ZelkinLayer::~ZelkinLayer() {
    engine::TextureCache::shared()->removeTextureForKey(kWelcomePicture);
}

bool ZelkinLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    engine::Sprite* picture = engine::Sprite::create(kWelcomePicture);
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
