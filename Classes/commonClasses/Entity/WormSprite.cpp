/*
 * Draws a pest from two cached frames: init shows the first as a still picture, and a separate
 * call to runWormAnimate alternates both without end. No sheet is loaded here, so the frames must
 * be in the cache beforehand; otherwise the pest stays undrawn or still.
 */
#include "commonClasses/Entity/WormSprite.h"

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"

namespace {
constexpr float kCrawlFrameSeconds = 0.5f;
}

WormSprite* WormSprite::create() {
    return engine::createWithInit<WormSprite>();
}

WormSprite::~WormSprite() {
    stopAllActions();
}

bool WormSprite::init() {
    if (!Sprite::init()) return false;
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::shared()->spriteFrameByName("chongzi1.png"))
        setSpriteFrame(frame);
    else
        engine::log("WormSprite: no frame chongzi1.png, the pest is not drawn");
    return true;
}

// Each call adds another endless action without stopping the one before, so call it once for a
// pest.
void WormSprite::runWormAnimate() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    if (!frames->hasSpriteFrame("chongzi1.png") || !frames->hasSpriteFrame("chongzi2.png")) {
        engine::log("WormSprite: crawl frames missing, the pest keeps still");
        return;
    }
    engine::Animation* crawl = engine::Animation::create(
        {frames->spriteFrameByName("chongzi1.png"), frames->spriteFrameByName("chongzi2.png")},
        kCrawlFrameSeconds);
    crawl->setRestoreOriginalFrame(true);
    runAction(engine::RepeatForever::create(engine::Animate::create(crawl)));
}
