// The software renderer's fast paths at the level of pixels: which parts of a picture are opaque
// (so they are copied, not blended), mirroring in memory, and opaque fills written row by row.
// SDL's own software paths for these are several times slower.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/image.h"

namespace engine {

// Which pixels of a picture have alpha 255, one bit each: a frame of a sheet can be opaque in a
// picture that is not (a strip of wood beside round buttons).
class OpaqueMask final {
  public:
    OpaqueMask() = default;
    explicit OpaqueMask(const Image& image);

    // Every pixel of the rectangle (which must lie inside the picture) has alpha 255.
    bool covers(const SDL_Rect& r) const;
    // The picture's pixels changed in `area` (clipped to it).
    void update(const Image& image, const SDL_Rect& area);

  private:
    int width_ = 0, height_ = 0, wordsPerRow_ = 0;
    std::vector<uint64_t> bits_;
};

// Mirrors 32-bit pixels in place (SDL_FLIP_HORIZONTAL, SDL_FLIP_VERTICAL or both).
void mirror(SDL_Surface* surface, int flip);
// Fills `area` (inside the surface) of a 32-bit surface with `pixel`, a row at a time.
void fillRows(SDL_Surface* surface, const SDL_Rect& area, Uint32 pixel);

}  // namespace engine
