#include "engine/texture.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <utility>

namespace engine {
namespace {

// Changes remembered for renderers and frames that have not seen them yet: a frame sees every
// change since the one before, a finger moves a few times a frame at most.
constexpr std::size_t kKeptChanges = 32;

std::atomic<uint64_t> nextSerial{1};  // textures are made on the loader's thread too

bool allOpaque(const Image& image) {
    for (std::size_t i = 3; i < image.rgba.size(); i += 4) {
        if (image.rgba[i] != 255) return false;
    }
    return true;
}

}  // namespace

Texture2D* Texture2D::create(Image image, const std::string& key) {
    auto* texture = new Texture2D();
    texture->serial_ = nextSerial.fetch_add(1, std::memory_order_relaxed);
    if (!image.empty()) {
        texture->width_ = image.width;
        texture->height_ = image.height;
        texture->opaque_ = allOpaque(image);
        texture->image_ = std::move(image);
    }
    texture->key_ = key;
    return autoreleased(texture);
}

Texture2D* Texture2D::createUpdatable(Image image) {
    Texture2D* texture = create(std::move(image));
    texture->opaque_ = false;
    texture->updatable_ = true;
    return texture;
}

void Texture2D::updatePixels(const uint8_t* rgba, const PixelRect& area) {
    if (!updatable_ || !rgba) return;
    const PixelRect changed = intersection(area, {0, 0, width_, height_});
    if (changed.empty()) return;
    const std::size_t stride = std::size_t(width_) * 4;
    for (int y = changed.y; y < changed.top(); ++y) {
        const std::size_t at = std::size_t(y) * stride + std::size_t(changed.x) * 4;
        std::memcpy(image_.rgba.data() + at, rgba + at, std::size_t(changed.w) * 4);
    }
    changes_.emplace_back(++version_, changed);
    if (changes_.size() > kKeptChanges) {
        forgotten_ = changes_.front().first;
        changes_.erase(changes_.begin());
    }
}

PixelRect Texture2D::changedSince(uint64_t version) const {
    if (version >= version_) return {};
    if (version < forgotten_) return {0, 0, width_, height_};
    PixelRect box;
    for (const auto& [made, area] : changes_)
        if (made > version) box = boundingUnion(box, area);
    return box;
}

// The handle's deleter frees the backend's copy (or does nothing when its renderer is gone).
Texture2D::~Texture2D() = default;

Image Texture2D::takePixels() {
    if (updatable_) return {};
    return std::exchange(image_, Image{});
}

void Texture2D::releasePixels() {
    if (!updatable_) image_ = Image{};  // the next update needs them all
}

}  // namespace engine
