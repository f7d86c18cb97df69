// A PNG decoder for what the content kit makes, faster than stb_image on stage pictures: the data
// inflated by libdeflate in one call, rows unfiltered straight into RGBA. It takes 8-bit grey,
// grey and alpha, RGB and RGBA pictures that are not interlaced; anything else, and anything it
// finds wrong, it leaves to the general decoder (which then says what is wrong).
#pragma once

#include <cstddef>
#include <cstdint>

#include "engine/image.h"

namespace engine {

// Real pictures hold a few dozen chunks; a file of empty ones would be walked for minutes.
constexpr std::size_t kMaxPngChunks = std::size_t(1) << 16;

// True with `out` filled; false, `out` untouched, when the picture is not one it takes or is damaged.
bool inflatePng(const uint8_t* data, std::size_t size, Image& out);

}  // namespace engine
