// PNG codec. Decoding uses stb_image: on full-size stage pictures it measured faster than libspng
// and SDL2_image (bench/decode_compare.cpp). Encoding (screenshots) uses libspng.
#include "engine/image.h"

#include <spng.h>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_MAX_DIMENSIONS 16384
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/log.h"

namespace engine {
namespace {

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Takes the decoder's pixels (RGBA, 4 channels requested) into `out`.
bool takePixels(stbi_uc* pixels, int width, int height, const std::string& what, Image& out) {
    if (!pixels) {
        log("Image: cannot decode %s: %s", what.c_str(), stbi_failure_reason());
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba.assign(pixels, pixels + std::size_t(width) * std::size_t(height) * 4);
    stbi_image_free(pixels);
    return true;
}

// False with a log line when the header declares more than a texture can hold.
bool fitsTexture(int width, int height, const std::string& what) {
    if (width <= kMaxTextureSide && height <= kMaxTextureSide) return true;
    log("Image: %s declares %d x %d pixels, more than the texture limit of %d; refused", what.c_str(), width,
        height, kMaxTextureSide);
    return false;
}

// Colour type 3 in a well-formed header: the pixels are indices into a palette.
bool isIndexed(const uint8_t* data, std::size_t size) {
    constexpr std::size_t kColourTypeAt = 25;
    return size > kColourTypeAt && std::memcmp(data + 12, "IHDR", 4) == 0 && data[kColourTypeAt] == 3;
}

// Palette pictures go through libspng, which shows an index beyond the palette as opaque black;
// stb_image would colour such a pixel from memory it never wrote.
bool decodeIndexed(const uint8_t* data, std::size_t size, const std::string& what, Image& out) {
    SpngContext ctx(spng_ctx_new(0));
    if (!ctx) {
        log("Image: cannot decode %s: no decoder", what.c_str());
        return false;
    }
    spng_set_image_limits(ctx.get(), kMaxTextureSide, kMaxTextureSide);
    spng_set_png_buffer(ctx.get(), data, size);
    spng_ihdr ihdr{};
    int err = spng_get_ihdr(ctx.get(), &ihdr);
    std::size_t bytes = 0;
    if (err == 0) err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes);
    std::vector<uint8_t> rgba;
    if (err == 0) {
        rgba.resize(bytes);
        err = spng_decode_image(ctx.get(), rgba.data(), bytes, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
    }
    if (err != 0) {
        if (err == SPNG_EUSER_WIDTH || err == SPNG_EUSER_HEIGHT)
            log("Image: %s declares more than the texture limit of %d; refused", what.c_str(),
                kMaxTextureSide);
        else
            log("Image: cannot decode %s: %s", what.c_str(), spng_strerror(err));
        return false;
    }
    out.width = int(ihdr.width);
    out.height = int(ihdr.height);
    out.rgba = std::move(rgba);
    return true;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Walks the chunks up to the end chunk. False when one claims more bytes than the file holds:
// stb_image would make room for them first, gigabytes for a file of a hundred bytes. Empty data
// chunks (legal, but stb_image copies zero bytes into a buffer it has not made yet) are left out of
// `cleaned`, which stays empty when there are none.
bool walkChunks(const uint8_t* data, std::size_t size, std::vector<uint8_t>& cleaned) {
    constexpr std::size_t kSignature = 8, kFrame = 12;  // length, type and CRC around the data
    std::size_t at = kSignature, copiedUpTo = 0;
    while (at + kFrame <= size) {
        const std::size_t length = bigEndian32(data + at);
        if (length > size - at - kFrame) return false;
        const uint8_t* type = data + at + 4;
        if (length == 0 && std::memcmp(type, "IDAT", 4) == 0) {
            cleaned.insert(cleaned.end(), data + copiedUpTo, data + at);
            copiedUpTo = at + kFrame;
        }
        at += kFrame + length;
        if (std::memcmp(type, "IEND", 4) == 0) break;
    }
    if (copiedUpTo != 0) cleaned.insert(cleaned.end(), data + copiedUpTo, data + size);
    return true;
}

bool decodeBuffer(const uint8_t* data, std::size_t size, const std::string& what, Image& out) {
    if (!data || size == 0 || size > std::size_t(INT_MAX)) {
        log("Image: cannot decode %s: %zu bytes", what.c_str(), size);
        return false;
    }
    if (isIndexed(data, size)) return decodeIndexed(data, size, what, out);
    std::vector<uint8_t> cleaned;
    if (!walkChunks(data, size, cleaned)) {
        log("Image: cannot decode %s: a chunk claims more bytes than there are", what.c_str());
        return false;
    }
    if (!cleaned.empty()) {
        data = cleaned.data();
        size = cleaned.size();
    }
    int width = 0, height = 0, channels = 0;
    if (stbi_info_from_memory(data, int(size), &width, &height, &channels) &&
        !fitsTexture(width, height, what))
        return false;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    return takePixels(pixels, width, height, what, out);
}

}  // namespace

bool decodePngFile(const std::string& path, Image& out) {
    out = Image{};
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        log("Image: cannot open %s", path.c_str());
        return false;
    }
    std::vector<uint8_t> bytes;
    uint8_t chunk[65536];
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, file.get())) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    if (std::ferror(file.get())) {
        log("Image: cannot read %s", path.c_str());
        return false;
    }
    return decodeBuffer(bytes.data(), bytes.size(), path, out);
}

bool decodePngMemory(const uint8_t* data, std::size_t size, Image& out) {
    out = Image{};
    return decodeBuffer(data, size, "a buffer of " + std::to_string(size) + " bytes", out);
}

bool encodePngFile(const std::string& path, const Image& image) {
    if (image.empty() || image.rgba.size() < std::size_t(image.width) * std::size_t(image.height) * 4) {
        log("Image: cannot write %s: no pixels", path.c_str());
        return false;
    }
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        log("Image: cannot write %s: no encoder", path.c_str());
        return false;
    }
    spng_set_option(ctx.get(), SPNG_ENCODE_TO_BUFFER, 1);
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(image.width);
    ihdr.height = uint32_t(image.height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int err = spng_set_ihdr(ctx.get(), &ihdr);
    if (err == 0) {
        err = spng_encode_image(ctx.get(), image.rgba.data(),
                                std::size_t(image.width) * std::size_t(image.height) * 4, SPNG_FMT_PNG,
                                SPNG_ENCODE_FINALIZE);
    }
    std::size_t length = 0;
    void* png = err == 0 ? spng_get_png_buffer(ctx.get(), &length, &err) : nullptr;
    if (!png) {
        log("Image: cannot write %s: %s", path.c_str(), spng_strerror(err));
        return false;
    }
    std::unique_ptr<void, decltype(&std::free)> owned(png, &std::free);
    File file(std::fopen(path.c_str(), "wb"));
    bool ok = file && std::fwrite(png, 1, length, file.get()) == length;
    if (file && std::fclose(file.release()) != 0) ok = false;
    if (!ok) log("Image: cannot write %s", path.c_str());
    return ok;
}

}  // namespace engine
