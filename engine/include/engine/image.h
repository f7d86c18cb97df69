// Decoded RGBA pixels and the PNG codec used for pictures and screenshots.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct Image {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4 bytes, rows top to bottom, straight alpha
    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

// The largest side a texture may have. Pictures come from a server: a bigger one is refused from
// its header, before any pixel is decoded.
inline constexpr int kMaxTextureSide = 4096;

// Decodes a PNG file (any colour type) to RGBA; false with a log line when it cannot.
bool decodePngFile(const std::string& path, Image& out);
bool decodePngMemory(const uint8_t* data, std::size_t size, Image& out);
// Writes RGBA as a PNG file; false with a log line on failure.
bool encodePngFile(const std::string& path, const Image& image);

}  // namespace engine
