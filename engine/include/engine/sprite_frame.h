// A rectangle of a texture shown by a sprite; sheets may store a frame rotated by 90 degrees.
#pragma once

#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class SpriteFrame final : public Ref {
  public:
    // The whole texture.
    static SpriteFrame* create(Texture2D* texture);
    // `rect` in texture pixels (origin top left); `rotated`: stored turned 90 degrees clockwise, so
    // it occupies rect.size swapped in the texture. `offset` and `originalSize` as in the sheet.
    static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated = false,
                               const Vec2& offset = {}, const Size& originalSize = {});

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }  // untrimmed size of the shown picture in rect.size
    bool isRotated() const { return rotated_; }
    const Vec2& getOffset() const { return offset_; }
    const Size& getOriginalSize() const { return originalSize_; }

  private:
    SpriteFrame() = default;
    RefPtr<Texture2D> texture_;
    Rect rect_;
    bool rotated_ = false;
    Vec2 offset_;
    Size originalSize_;
};

}  // namespace engine
