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

// How RGB and RGBA rows are unfiltered: in SSE2's lanes where the compiler targets SSE2 (x86-64),
// else in portable C++ (other processors, the web). The build takes SSE2 when it has it, unless
// FLORIMO_PORTABLE_PNG_UNFILTER is defined; both give the same pixels.
enum class PngUnfilter { Sse2, Portable };
bool pngUnfilterHasSse2();
PngUnfilter builtPngUnfilter();  // the one inflatePng takes
// inflatePng on the given path (on the portable one when the build has no SSE2).
bool inflatePngWith(PngUnfilter path, const uint8_t* data, std::size_t size, Image& out);

}  // namespace engine
