#include "engine/texture.h"

#include <atomic>

namespace engine {
namespace {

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

// The handle's deleter frees the backend's copy (or does nothing when its renderer is gone).
Texture2D::~Texture2D() = default;

void Texture2D::releasePixels() {
    image_ = Image{};
}

}  // namespace engine
