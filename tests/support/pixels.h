// Reading and writing single pixels of RGBA pictures and frames read back from a renderer.
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

// Colour of a frame at engine coordinates (origin bottom left).
inline Color4B pixelAt(const Image& frame, int x, int y) {
    const uint8_t* p =
        &frame.rgba[(std::size_t(frame.height - 1 - y) * std::size_t(frame.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

// Colour of a picture at picture coordinates (origin top left).
inline Color4B pictureAt(const Image& image, int x, int y) {
    const uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

inline void setPixel(Image& image, int x, int y, Color4B c) {  // picture coordinates
    uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(image.width) + std::size_t(x)) * 4];
    p[0] = c.r, p[1] = c.g, p[2] = c.b, p[3] = c.a;
}

// A picture of one colour.
inline Image solidImage(int w, int h, Color4B c) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) setPixel(image, x, y, c);
    return image;
}

// How many pixels of two frames differ in colour (alpha aside); -1 when their sizes differ.
inline long differingPixels(const Image& a, const Image& b) {
    if (a.width != b.width || a.height != b.height) return -1;
    long count = 0;
    for (std::size_t i = 0; i < a.rgba.size(); i += 4)
        if (a.rgba[i] != b.rgba[i] || a.rgba[i + 1] != b.rgba[i + 1] || a.rgba[i + 2] != b.rgba[i + 2])
            ++count;
    return count;
}

}  // namespace engine
