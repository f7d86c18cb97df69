#include "engine/texture.h"

namespace engine {

Texture2D* Texture2D::create(Image image, const std::string& key) {
    auto* texture = new Texture2D();
    if (!image.empty()) {
        texture->width_ = image.width;
        texture->height_ = image.height;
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
