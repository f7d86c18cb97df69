#include "engine/animation.h"

#include "engine/log.h"
#include "engine/sprite_frame.h"

namespace engine {

Animation* Animation::create() {
    return autoreleased(new Animation());
}

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    auto* animation = new Animation();
    animation->delay_ = delayPerUnit;
    for (SpriteFrame* frame : frames) animation->addSpriteFrame(frame);
    return autoreleased(animation);
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (!frame) {
        log("Animation: a missing frame is left out");
        return;
    }
    // Kept so the frame count and timing stay as asked; the Animate action skips it when shown.
    if (!frame->getTexture()) log("Animation: a frame without a picture will be skipped");
    frames_.push_back(frame);
}

}  // namespace engine
