#include "engine/renderer.h"

#include <cstring>

namespace engine {

// A renderer that can only read its whole frame reads it for every band.
bool Renderer::readPixelRows(int first, int count, uint8_t* rgba) {
    Image frame;
    if (!readPixels(frame) || first < 0 || count < 0 || first + count > frame.height) return false;
    const std::size_t stride = std::size_t(frame.width) * 4;
    std::memcpy(rgba, frame.rgba.data() + std::size_t(first) * stride, std::size_t(count) * stride);
    return true;
}

}  // namespace engine
