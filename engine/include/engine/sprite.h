// A node that shows a sprite frame, with opacity, tint and mirroring.
#pragma once

#include <string>

#include "engine/node.h"
#include "engine/sprite_frame.h"

namespace engine {

class Texture2D;

class Sprite : public Node {
  public:
    // Factories never return null for a missing picture or frame: they log it and return an empty
    // sprite (no frame, size 0), so a screen stays usable. init* report the failure instead.
    static Sprite* create();
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture2D* texture);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    bool initWithFile(const std::string& file);  // false (logged) when the file cannot be loaded
    bool initWithTexture(Texture2D* texture);
    bool initWithSpriteFrame(SpriteFrame* frame);
    bool initWithSpriteFrameName(const std::string& frameName);

    // Shows a frame; the content size becomes the frame's original size. Null clears the picture.
    void setSpriteFrame(SpriteFrame* frame);
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    bool isFrameDisplayed(const SpriteFrame* frame) const;
    void setTexture(Texture2D* texture);  // the whole texture as the frame

    void setFlipX(bool f) { flipX_ = f; }
    bool isFlipX() const { return flipX_; }
    void setFlipY(bool f) { flipY_ = f; }
    bool isFlipY() const { return flipY_; }
    virtual void setOpacity(uint8_t o) { opacity_ = o; }
    uint8_t getOpacity() const { return opacity_; }
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    Sprite();
    RefPtr<SpriteFrame> frame_;  // keeps its texture too, even once the cache has let it go
    bool flipX_ = false, flipY_ = false;
    uint8_t opacity_ = 255;
    Color3B color_{255, 255, 255};
};

}  // namespace engine
