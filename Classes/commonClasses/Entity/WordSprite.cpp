/*
 * Shows a character as a still picture and, on a touch, plays its reading while stepping through
 * numbered images of its writing. The touch handler tells the delegate, starts the sound and runs
 * a tagged action sequence, whose last step calls resetFont to return to the still picture. Later
 * images are decoded in the background when the writing starts and dropped from the texture cache
 * when it ends. A shared token, alive only while a writing is wanted, tells late decodings whether
 * to keep their result.
 */
#include "commonClasses/Entity/WordSprite.h"

#include <cstdio>
#include <memory>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace {
constexpr int kWritingActionTag = 0x5702d;

using PicturePath = char[300];
}  // namespace

WordSprite* WordSprite::nodeWithFontPrefix(const char* prefix, int count, const char* soundName,
                                           PlantOption series) {
    auto* sprite = new WordSprite();
    if (!sprite->init(prefix, count, soundName, series))
        engine::log("WordSprite: %s1.png cannot be shown, the character stands empty", prefix ? prefix : "");
    return engine::autoreleased(sprite);
}

WordSprite::~WordSprite() {
    stopAllActions();
    // Needs the prefix and the count, which are still intact here. For a character that never got
    // its picture the count is 0 and nothing is removed.
    clearCache();
    delegate = nullptr;
}

bool WordSprite::init(const char* prefix, int count, const char* name, PlantOption option) {
    // The plain init comes first, so the sprite is a usable empty node even when the rest fails.
    // The fields are stored only after frame 1 has loaded, which is what lets hasPicture judge by
    // frameCount alone.
    Sprite::init();
    if (!prefix || count < 1) return false;
    PicturePath first;
    std::snprintf(first, sizeof first, "%s1.png", prefix);
    if (!initWithFile(first)) return false;
    framePrefix = prefix;
    frameCount = count;
    soundName = name ? name : "";
    series = option;
    AudioManager::shareInstance()->preloadSoundEffect(series, soundName.c_str());
    return true;
}

std::string WordSprite::frameName(int k) const {
    PicturePath name;
    std::snprintf(name, sizeof name, "%s%d.png", framePrefix.c_str(), k);
    return name;
}

void WordSprite::readSound() {
    if (soundName.empty()) return;
    soundId = AudioManager::shareInstance()->playSoundEffect(series, soundName.c_str());
}

void WordSprite::stopSound() {
    AudioManager::shareInstance()->stopSoundEffect(soundId);
}

bool WordSprite::isWriting() const {
    return getActionByTag(kWritingActionTag) != nullptr;
}

void WordSprite::drawAnim() {
    if (!hasPicture()) return;
    prefetchFrames();
    std::vector<engine::FiniteTimeAction*> steps;
    // Each image is followed by its own 0.25 s wait. With 6 frames, frame 1 shows at 0 s, frame 6
    // at 1.25 s, and the writing finishes at 1.5 s. The callbacks capture this, so the destructor
    // has to stop the actions.
    for (int k = 1; k <= frameCount; ++k) {
        steps.push_back(engine::CallFunc::create([this, k] { showFrame(k); }));
        steps.push_back(engine::DelayTime::create(kFrameSeconds));
    }
    steps.push_back(engine::CallFunc::create([this] { afterAnimFinished(); }));
    engine::Action* writing = engine::Sequence::create(steps);
    writing->setTag(kWritingActionTag);
    runAction(writing);
}

// Frames 2 to n are decoded off the main thread as the writing starts, so the touch costs no frame;
// each is long there before its turn. One that arrives after the writing was stopped is let go.
void WordSprite::prefetchFrames() {
    // Only the token's lifetime matters, not its value. The decoding callbacks hold a weak
    // reference and a copy of the name but never the sprite, so one may arrive after the sprite
    // has been destroyed.
    writing_ = std::make_shared<int>(0);
    std::weak_ptr<int> wanted = writing_;
    engine::TextureCache* cache = engine::TextureCache::shared();
    // Starts at 2 because frame 1 is already loaded as the still picture.
    for (int k = 2; k <= frameCount; ++k) {
        const std::string name = frameName(k);
        if (cache->textureForKey(name)) continue;
        cache->addImageAsync(name, [wanted, name](engine::Texture2D* texture) {
            if (!texture)
                engine::log("WordSprite: frame %s missing, skipped", name.c_str());
            else if (wanted.expired())
                engine::TextureCache::shared()->removeTextureForKey(name);
        });
    }
}

// Frame k, from the cache when its decoding has arrived, else loaded now; a missing one leaves the
// frame before it shown for its turn.
void WordSprite::showFrame(int k) {
    engine::TextureCache* cache = engine::TextureCache::shared();
    const std::string name = frameName(k);
    engine::Texture2D* texture = cache->textureForKey(name);
    // The file is checked first, so a missing frame is passed over without a load attempt.
    if (!texture && engine::FileUtils::shared()->isFileReadable(name)) texture = cache->addImage(name);
    if (texture) setSpriteFrame(engine::SpriteFrame::create(texture));
}

void WordSprite::afterAnimFinished() {
    resetFont();
}

void WordSprite::clearCache() {
    engine::TextureCache* cache = engine::TextureCache::shared();
    for (int k = 1; k <= frameCount; ++k) cache->removeTextureForKey(frameName(k));
}

void WordSprite::showFirstFrame() {
    if (engine::Texture2D* texture = engine::TextureCache::shared()->addImage(frameName(1)))
        setSpriteFrame(engine::SpriteFrame::create(texture));
    else
        engine::log("WordSprite: %s is gone, the character keeps its last picture", frameName(1).c_str());
}

// The order matters. The token goes before the cache is cleared, so a decoding that arrives later
// removes its texture instead of refilling the cache; frame 1 is shown last because clearing has
// just dropped it too. As this also ends the reading, a 4-frame character is silent after 1 s even
// if its sound is longer.
void WordSprite::resetFont() {
    stopAllActions();
    writing_.reset();
    stopSound();
    if (!hasPicture()) return;
    clearCache();
    showFirstFrame();
}

void WordSprite::onEnter() {
    Sprite::onEnter();
    engine::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void WordSprite::onExit() {
    engine::Director::shared()->getTouchDispatcher()->removeDelegate(this);
    Sprite::onExit();
}

bool WordSprite::touchBegan(engine::Touch* touch) {
    if (!touch) return false;
    const engine::Vec2 point = designPointOf(*touch);
    // The box is in the parent's coordinates, so the test relies on the parent's space matching
    // the design space.
    if (!boundingBox().containsPoint(point)) return false;
    if (!hasPicture()) {
        engine::log("WordSprite: a character without its picture was touched; nothing to read");
        return false;
    }
    DataCenter::shareInstance()->sendUmengEvent("Chinese_Miaohong");
    // The delegate is told before anything starts, so if it resets this character in response, the
    // new reading and writing are not cut off.
    if (delegate) {
        delegate->wordTouched(this);
        delegate->onWordClicked();
    }
    readSound();
    drawAnim();
    return true;
}
