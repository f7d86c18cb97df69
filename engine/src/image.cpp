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
#include <memory>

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

}  // namespace

bool decodePngFile(const std::string& path, Image& out) {
    out = Image{};
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        log("Image: cannot open %s", path.c_str());
        return false;
    }
    int width = 0, height = 0, channels = 0;
    // stbi_info_from_file puts the file back where it was.
    if (stbi_info_from_file(file.get(), &width, &height, &channels) && !fitsTexture(width, height, path))
        return false;
    stbi_uc* pixels = stbi_load_from_file(file.get(), &width, &height, &channels, 4);
    return takePixels(pixels, width, height, path, out);
}

bool decodePngMemory(const uint8_t* data, std::size_t size, Image& out) {
    out = Image{};
    if (!data || size == 0 || size > std::size_t(INT_MAX)) {
        log("Image: cannot decode a buffer of %zu bytes", size);
        return false;
    }
    int width = 0, height = 0, channels = 0;
    const std::string what = "a buffer of " + std::to_string(size) + " bytes";
    if (stbi_info_from_memory(data, int(size), &width, &height, &channels) &&
        !fitsTexture(width, height, what))
        return false;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    return takePixels(pixels, width, height, what, out);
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
