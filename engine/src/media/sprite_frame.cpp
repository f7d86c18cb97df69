/*
 * Builds sprite frames, each one a rectangle of a texture with its offset, rotation and untrimmed
 * size, and returns them through autoreleased().
 */
#include "engine/sprite_frame.h"

#include "engine/texture.h"

namespace engine {

SpriteFrame* SpriteFrame::create(Texture2D* texture) {
    // A null texture still gives a frame, whose rectangle then takes a default Size.
    Size size = texture ? texture->getContentSize() : Size{};
    return create(texture, Rect(0, 0, size.width, size.height));
}

SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
    auto* frame = new SpriteFrame();
    frame->texture_ = texture;
    frame->rect_ = rect;
    frame->rotated_ = rotated;
    frame->offset_ = offset;
    // Sheets without a source size (and whole-texture frames) show the rectangle untrimmed.
    frame->originalSize_ = (originalSize.width > 0 && originalSize.height > 0) ? originalSize : rect.size;
    return autoreleased(frame);
}

}  // namespace engine
