/*
 * Shows a looping spinner while a timer runs, then clears unused graphics and hands over to the
 * next scene. init prepares the picture and starts the timer, and handler does the rest. The scene
 * type and id are read only when handler runs, so they may still change while the spinner turns.
 */
#include "screens/LoadingLayer.h"

#include <cstdio>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {
constexpr const char* kLoadingSheet = "Images/common/loading/loading.plist";
constexpr float kLoadingSeconds = 3.0f;
constexpr float kFrameDelay = 0.2f;
constexpr int kFrameCount = 5;
}  // namespace

LoadingLayer* LoadingLayer::create() {
    return engine::createWithInit<LoadingLayer>();
}

LoadingLayer::~LoadingLayer() {
    engine::TextureCache::shared()->removeUnusedTextures();
}

bool LoadingLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    AudioManager::shareInstance()->stopBackgroundMusic();
    addChild(engine::LayerColor::create({80, 167, 3, 255}, kDesignWidth, kDesignHeight));

    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    frames->addSpriteFramesWithFile(kLoadingSheet);
    engine::Sprite* spinner = engine::Sprite::createWithSpriteFrameName("loading_1.png");
    spinner->setPosition(kDesignWidth / 2, kDesignHeight / 2);
    addChild(spinner);

    std::vector<engine::SpriteFrame*> animationFrames;
    // The pictures are numbered from 1, and a missing one is skipped. Five frames of 0.2 s make a
    // turn of 1 s, so about three turns fit into the wait.
    for (int i = 1; i <= kFrameCount; ++i) {
        char name[30];
        std::snprintf(name, sizeof name, "loading_%d.png", i);
        if (engine::SpriteFrame* frame = frames->spriteFrameByName(name)) animationFrames.push_back(frame);
    }
    if (!animationFrames.empty()) {
        engine::Animation* animation = engine::Animation::create(animationFrames, kFrameDelay);
        spinner->runAction(engine::RepeatForever::create(engine::Animate::create(animation)));
    }

    schedule([this](float dt) { handler(dt); }, "handler", kLoadingSeconds);
    return true;
}

void LoadingLayer::handler(float) {
    AppManager* manager = AppManager::shareInstance();
    engine::log("secendId = %d", int(manager->getMainPlaySceneID()));
    // The timer repeats, so it is stopped here before it can ask for the scene again.
    unscheduleAllCallbacks();
    // The memory clean-up between two heavy screens.
    engine::SpriteFrameCache::shared()->removeUnusedSpriteFrames();
    // Textures come after the frames because a cached frame keeps its texture in use; in the
    // reverse order those textures would survive.
    engine::TextureCache::shared()->removeUnusedTextures();
    manager->runSceneWithId(AppPreference::shareInstance()->getLoadSceneType(),
                            manager->getMainPlaySceneID());
}
