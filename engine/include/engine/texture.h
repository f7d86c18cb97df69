// A picture ready to draw. Pixels are kept until the renderer uploads them; a picture made to be
// painted on keeps them and tells the renderer, and the frame's damage, which part changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/renderer.h"

namespace engine {

class Texture2D final : public Ref {
  public:
    static Texture2D* create(Image image, const std::string& key = "");
    // A picture whose pixels change in place (updatePixels): drawing it again after a change costs
    // the changed part only, where a new texture would be uploaded, prepared and redrawn whole.
    static Texture2D* createUpdatable(Image image);
    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return {float(width_), float(height_)}; }
    const std::string& getKey() const { return key_; }
    std::size_t byteSize() const { return std::size_t(width_) * std::size_t(height_) * 4; }
    // Every pixel has alpha 255 (found when made): it can be copied instead of blended. Never for an
    // updatable texture, whose pixels may become translucent.
    bool isOpaque() const { return opaque_; }
    // Unique to this texture and its pixels (never reused, unlike its address): a frame that draws
    // the same serial draws the same pixels.
    uint64_t serial() const { return serial_; }

    bool isUpdatable() const { return updatable_; }
    // Updatable only: `area` (whole pixels, origin top left) of `rgba`, a picture of this texture's
    // size (straight-alpha RGBA rows, top to bottom), replaces those pixels.
    void updatePixels(const uint8_t* rgba, const PixelRect& area);
    // Counts the updates; a renderer or a frame that saw one version asks what changed since.
    uint64_t version() const { return version_; }
    // The box around the pixels changed after `version` (origin top left), empty when none; the
    // whole picture when that is no longer known.
    PixelRect changedSince(uint64_t version) const;

    // For renderers: the pixels until uploaded (kept when updatable), and the renderer's own handle
    // afterwards.
    const Image& pixels() const { return image_; }
    void releasePixels();
    // The pixels handed over to the one uploading them, none left here; an updatable texture keeps
    // its own and hands over an empty picture.
    Image takePixels();
    void* backendHandle() const { return handle_.get(); }
    void setBackendHandle(std::shared_ptr<void> handle) { handle_ = std::move(handle); }

  private:
    Texture2D() = default;
    Image image_;
    int width_ = 0, height_ = 0;
    bool opaque_ = false;
    bool updatable_ = false;
    uint64_t serial_ = 0;
    uint64_t version_ = 0;
    uint64_t forgotten_ = 0;                               // changes up to this version are not kept
    std::vector<std::pair<uint64_t, PixelRect>> changes_;  // the latest, oldest first
    std::string key_;
    std::shared_ptr<void> handle_;
};

}  // namespace engine
