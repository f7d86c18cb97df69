/*
 * Keeps one bit a pixel for alpha 255, so covers() can test a rectangle up to 64 pixels at a time,
 * and edits 32-bit surfaces directly in memory. The constructor sizes the bit rows and has
 * update() fill them; covers() reads only those bits, so pixels changed since the last update()
 * are not seen. mirror() and fillRows() share nothing with the mask and need surface->pixels to be
 * accessible when they run.
 */
#include "backends/sdl_software.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace engine {

// The word count rounds up, so every row starts on a fresh word: a width of 65 gives (65 + 63) /
// 64 = 2 words.
OpaqueMask::OpaqueMask(const Image& image)
    : width_(image.width), height_(image.height), wordsPerRow_((image.width + 63) / 64) {
    if (image.rgba.size() < std::size_t(width_) * std::size_t(height_) * 4) {
        width_ = height_ = 0;  // covers nothing
        return;
    }
    bits_.assign(std::size_t(wordsPerRow_) * std::size_t(height_), 0);
    update(image, {0, 0, width_, height_});
}

void OpaqueMask::update(const Image& image, const SDL_Rect& area) {
    // A picture of another size would index the wrong pixels, so it leaves the mask as it was.
    if (image.width != width_ || image.height != height_ || bits_.empty()) return;
    const int x0 = std::max(area.x, 0), x1 = std::min(area.x + area.w, width_);
    const int y0 = std::max(area.y, 0), y1 = std::min(area.y + area.h, height_);
    for (int y = y0; y < y1; ++y) {
        const uint8_t* alpha = &image.rgba[std::size_t(y) * std::size_t(width_) * 4 + 3];
        uint64_t* row = &bits_[std::size_t(y) * std::size_t(wordsPerRow_)];
        for (int x = x0; x < x1; ++x) {
            const uint64_t bit = uint64_t(1) << (x % 64);
            // Bits are cleared as well as set, since a pixel opaque before may not be now.
            if (alpha[std::size_t(x) * 4] == 255)
                row[x / 64] |= bit;
            else
                row[x / 64] &= ~bit;
        }
    }
}

bool OpaqueMask::covers(const SDL_Rect& r) const {
    if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > width_ || r.y + r.h > height_) return false;
    const int first = r.x / 64, last = (r.x + r.w - 1) / 64;
    const uint64_t all = ~uint64_t(0);
    // For x 70 and width 70 the words are 1 and 2: head drops pixels 64 to 69, and tail shifts by
    // 63 - 11 = 52 to keep pixels 128 to 139. A rectangle within one word gets both masks.
    const uint64_t head = all << (r.x % 64);
    const uint64_t tail = all >> (63 - (r.x + r.w - 1) % 64);
    for (int y = r.y; y < r.y + r.h; ++y) {
        const uint64_t* row = &bits_[std::size_t(y) * std::size_t(wordsPerRow_)];
        for (int word = first; word <= last; ++word) {
            uint64_t wanted = all;
            if (word == first) wanted &= head;
            if (word == last) wanted &= tail;
            if ((row[word] & wanted) != wanted) return false;
        }
    }
    return true;
}

// Mirrors 32-bit pixels in place.
void mirror(SDL_Surface* surface, int flip) {
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const int w = surface->w, h = surface->h;
    if (flip & SDL_FLIP_HORIZONTAL) {
        for (int y = 0; y < h; ++y) {
            auto* row = reinterpret_cast<Uint32*>(pixels + std::ptrdiff_t(y) * surface->pitch);
            std::reverse(row, row + w);
        }
    }
    if (flip & SDL_FLIP_VERTICAL) {
        // Only w * 4 bytes a row are swapped, not the padding up to the pitch; the middle row of
        // an odd height stays.
        std::vector<uint8_t> swap(std::size_t(w) * 4);
        for (int y = 0; y < h / 2; ++y) {
            uint8_t* top = pixels + std::ptrdiff_t(y) * surface->pitch;
            uint8_t* bottom = pixels + std::ptrdiff_t(h - 1 - y) * surface->pitch;
            std::memcpy(swap.data(), top, swap.size());
            std::memcpy(top, bottom, swap.size());
            std::memcpy(bottom, swap.data(), swap.size());
        }
    }
}

void fillRows(SDL_Surface* surface, const SDL_Rect& area, Uint32 pixel) {
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    auto rowAt = [&](int y) {
        return reinterpret_cast<Uint32*>(pixels + std::ptrdiff_t(y) * surface->pitch) + area.x;
    };
    // One row pixel by pixel, the others copied from it (a copy moves many pixels a step).
    const Uint32* first = rowAt(area.y);
    // Must come before the copies, which read this row. It is written whatever area.h is, so the
    // area needs at least one row.
    std::fill_n(rowAt(area.y), area.w, pixel);
    for (int y = area.y + 1; y < area.y + area.h; ++y) std::memcpy(rowAt(y), first, std::size_t(area.w) * 4);
}

}  // namespace engine
