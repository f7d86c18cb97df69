/*
 * Draws one sprite frame, a possibly trimmed and rotated piece of a texture, stretched onto the
 * node's content size. The factories and init functions turn a file, texture or frame name into a
 * SpriteFrame and pass it to setSpriteFrame, which also sets the content size. At draw time the
 * frame's rectangle, offset and flips become a single quad in world coordinates for the renderer.
 */
#include "engine/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

// Factories keep the sprite even when its picture is missing (init* has logged why).
template <class Init>
Sprite* createEmptyOnFailure(Sprite* sprite, Init init) {
    // The result is an empty sprite rather than null, so callers can add and position it without a
    // check; draw shows nothing while there is no frame.
    if (!init(sprite)) sprite->init();
    return autoreleased(sprite);
}

}  // namespace

Sprite::Sprite() {
    // Positions refer to the sprite's centre.
    anchor_ = {0.5f, 0.5f};
}

Sprite* Sprite::create() {
    auto* sprite = new Sprite();
    sprite->init();
    return autoreleased(sprite);
}

Sprite* Sprite::create(const std::string& file) {
    return createEmptyOnFailure(new Sprite(), [&](Sprite* s) { return s->initWithFile(file); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return createEmptyOnFailure(new Sprite(), [&](Sprite* s) { return s->initWithTexture(texture); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return createEmptyOnFailure(new Sprite(), [&](Sprite* s) { return s->initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    return createEmptyOnFailure(new Sprite(),
                                [&](Sprite* s) { return s->initWithSpriteFrameName(frameName); });
}

bool Sprite::init() {
    return Node::init();
}

bool Sprite::initWithFile(const std::string& file) {
    // Runs before the lookup, so the node part is set up even when the picture turns out to be
    // missing.
    init();
    Texture2D* texture = TextureCache::shared()->addImage(file);
    if (!texture) {
        log("Sprite: no picture %s", file.c_str());
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture2D* texture) {
    init();
    if (!texture) {
        log("Sprite: no texture given");
        return false;
    }
    setTexture(texture);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    init();
    if (!frame) {
        log("Sprite: no sprite frame given");
        return false;
    }
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    init();
    SpriteFrame* frame = SpriteFrameCache::shared()->spriteFrameByName(frameName);
    if (!frame) return false;  // the cache has logged the missing name
    setSpriteFrame(frame);
    return true;
}

// A new frame replaces any content size set earlier with its untrimmed size. Null removes the
// picture but leaves the size as it was.
void Sprite::setSpriteFrame(SpriteFrame* frame) {
    if (frame == frame_) return;
    frame_ = frame;
    if (frame_) setContentSize(frame_->getOriginalSize());
}

// Compares what the frames show, not just their identity: setTexture makes a new frame on each
// call, so two frames can cover the same piece of the same texture.
bool Sprite::isFrameDisplayed(const SpriteFrame* frame) const {
    if (!frame || !frame_) return false;
    if (frame == frame_) return true;
    return frame->getTexture() == frame_->getTexture() && frame->getRect() == frame_->getRect() &&
           frame->isRotated() == frame_->isRotated();
}

void Sprite::setTexture(Texture2D* texture) {
    // Wraps the texture in a frame of its own. Since that frame is new, the content size is set
    // again even for the texture already shown.
    setSpriteFrame(texture ? SpriteFrame::create(texture) : nullptr);
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!frame_ || opacity_ == 0) return;
    Texture2D* texture = frame_->getTexture();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0) return;
    const Rect& rect = frame_->getRect();
    const Size& original = frame_->getOriginalSize();
    // The original size is a divisor below, and an empty rectangle has nothing to draw.
    if (rect.size.width <= 0 || rect.size.height <= 0 || original.width <= 0 || original.height <= 0) return;

    // The trimmed picture sits in the untrimmed box by its offset (y up, from the centre); the box is
    // stretched onto the content size.
    Vec2 offset = frame_->getOffset();
    // The margins change sides with the picture, so its offset from the centre changes sign.
    if (flipX_) offset.x = -offset.x;
    if (flipY_) offset.y = -offset.y;
    float sx = size_.width / original.width;
    float sy = size_.height / original.height;
    // For an original width of 100, a trimmed width of 60, offset 10 and content width 200, sx is
    // 2, left is (20 + 10) * 2 = 60 and the picture spans 60 to 180. Flipped, the offset is -10
    // and it spans 20 to 140, the mirror image about 100.
    float left = ((original.width - rect.size.width) / 2 + offset.x) * sx;
    float bottom = ((original.height - rect.size.height) / 2 + offset.y) * sy;
    // Two opposite corners are enough, because node transforms only move and scale.
    Vec2 p0 = nodeToWorld.apply(Vec2(left, bottom));
    Vec2 p1 = nodeToWorld.apply(Vec2(left + rect.size.width * sx, bottom + rect.size.height * sy));

    DrawQuad quad;
    quad.texture = texture;
    quad.rotated = frame_->isRotated();
    // A rotated frame lies on its side in the texture, so a 60 by 40 picture takes up 40 by 60
    // there.
    quad.source = quad.rotated ? Rect(rect.origin.x, rect.origin.y, rect.size.height, rect.size.width) : rect;
    quad.destination =
        Rect(std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y));
    // A scale of 0 on either axis leaves no area.
    if (quad.destination.size.width <= 0 || quad.destination.size.height <= 0) return;
    // A negative world scale mirrors the picture just as a flip does.
    quad.flipX = flipX_ != (p1.x < p0.x);
    // Unequal means exactly one of the two mirrors it: a flipped sprite under a negative scale
    // comes out upright again.
    quad.flipY = flipY_ != (p1.y < p0.y);
    quad.color = color_;
    quad.opacity = opacity_;
    renderer.drawQuad(quad);
}

}  // namespace engine
