// The engine's own PNG decoder alone, on any bytes: it either refuses them or gives a picture within
// the texture limit whose pixels libspng, decoding the same bytes, agrees with.
#include <spng.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

#include "engine/image.h"
#include "fuzz_support.h"
#include "png_inflate.h"

namespace {
using SpngContext = std::unique_ptr<spng_ctx, decltype(&spng_ctx_free)>;

// libspng's pixels for the same bytes, or nothing when it refuses them (it checks CRCs, which our
// decoder leaves to the inflater's own check).
std::optional<std::vector<uint8_t>> spngPixels(const uint8_t* data, std::size_t size) {
    SpngContext ctx(spng_ctx_new(0), &spng_ctx_free);
    if (!ctx) return std::nullopt;
    spng_set_image_limits(ctx.get(), engine::kMaxTextureSide, engine::kMaxTextureSide);
    spng_set_png_buffer(ctx.get(), data, size);
    std::size_t bytes = 0;
    if (spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes) != 0) return std::nullopt;
    std::vector<uint8_t> pixels(bytes);
    if (spng_decode_image(ctx.get(), pixels.data(), bytes, SPNG_FMT_RGBA8, 0) != 0) return std::nullopt;
    return pixels;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::Image image;
    if (!engine::inflatePng(data, size, image)) {
        if (!image.empty()) std::abort();  // a refusal leaves the picture untouched
        return 0;
    }
    if (image.width <= 0 || image.height <= 0 || image.width > engine::kMaxTextureSide ||
        image.height > engine::kMaxTextureSide ||
        image.rgba.size() != std::size_t(image.width) * std::size_t(image.height) * 4)
        std::abort();
    if (const auto reference = spngPixels(data, size);
        reference && !std::equal(reference->begin(), reference->end(), image.rgba.begin(), image.rgba.end()))
        std::abort();
    return 0;
}
