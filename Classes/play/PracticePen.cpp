/*
 * Puts an animated pen on the play screen and opens the practice board from it. Both nodes live as
 * children of the screen and the class keeps plain pointers to them, so closed() has to follow the
 * board's removal, or open() would go on reporting the old board as open. characterTouched()
 * stores the index that the next open() hands to a new board.
 */
#include "play/PracticePen.h"

#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "practice/PracticeBoard.h"

namespace {
constexpr float kPenFrameSeconds = 0.4f;
// Clear of the longest last pinyin syllables ("zhǎng", "xiāng") and of the picture box.
constexpr engine::Vec2 kPenTopLeft{505, 715.67f};
constexpr int kPenZ = 1;
}  // namespace

void PracticePen::create() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    engine::Sprite* pen = engine::Sprite::createWithSpriteFrameName("pen1.png");
    pen->setAnchorPoint({0, 1});
    pen->setPosition(kPenTopLeft);
    screen_.addChild(pen, kPenZ);
    // Stored before the frame check, so a pen without its animation is still found by isUnder().
    penSprite = pen;
    if (!frames->hasSpriteFrame("pen1.png") || !frames->hasSpriteFrame("pen2.png")) {
        engine::log("ContentLayer: pen frames missing, the pen keeps still");
        return;
    }
    engine::Animation* writing = engine::Animation::create(
        {frames->spriteFrameByName("pen1.png"), frames->spriteFrameByName("pen2.png")}, kPenFrameSeconds);
    writing->setRestoreOriginalFrame(true);
    pen->runAction(engine::RepeatForever::create(engine::Animate::create(writing)));
}

bool PracticePen::isUnder(const engine::Vec2& point) const {
    return penSprite && penSprite->getParent() == &screen_ && penSprite->boundingBox().containsPoint(point);
}

bool PracticePen::open(const std::vector<std::string>& framePrefixes, bool chinese,
                       PracticeBoardDelegate* delegate) {
    // An open board wins over the arguments: it stays as it is, even when framePrefixes is empty.
    if (board_) return true;
    if (framePrefixes.empty()) return false;
    board_ = PracticeBoard::create(framePrefixes, lastTouched_, chinese, delegate);
    if (board_) screen_.addChild(board_, PracticeBoard::kZOrder, PracticeBoard::kTag);
    return true;
}
