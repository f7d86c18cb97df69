// A picture ready to draw. Pixels are kept until the renderer uploads them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/ref.h"

namespace engine {

class Texture2D final : public Ref {
  public:
    static Texture2D* create(Image image, const std::string& key = "");
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    const std::string& getKey() const { return key_; }
    std::size_t byteSize() const { return std::size_t(width_) * std::size_t(height_) * 4; }
    // Every pixel has alpha 255 (found when made): it can be copied instead of blended.
    bool isOpaque() const { return opaque_; }
    // Unique to this texture and its pixels (never reused, unlike its address): a frame that draws
    // the same serial draws the same pixels.
    uint64_t serial() const { return serial_; }

    // For renderers: the pixels until uploaded, and the renderer's own handle afterwards.
    const Image& pixels() const { return image_; }
    void releasePixels();
    void* backendHandle() const { return handle_.get(); }
    void setBackendHandle(std::shared_ptr<void> handle) { handle_ = std::move(handle); }

  private:
    Texture2D() = default;
    Image image_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    uint64_t serial_ = 0;
    std::string key_;
    std::shared_ptr<void> handle_;
};

}  // namespace engine
