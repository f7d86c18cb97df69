// PNG codec. Decoding: the kit's kinds of picture through our own decoder on libdeflate
// (png_inflate.h), nearly twice as fast as stb_image on stage pictures with the same pixels
// (bench/decode_compare.cpp); palette pictures through libspng; anything else through stb_image,
// which measured faster than libspng and SDL2_image. Encoding (screenshots) uses libspng.
#include "engine/image.h"

#include <spng.h>

#include "png_inflate.h"
#include "stb_png.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
#include <sys/mman.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {

PixelBuffer& PixelBuffer::operator=(const PixelBuffer& other) {
    if (this != &other) assign(other.begin(), other.end());
    return *this;
}

PixelBuffer& PixelBuffer::operator=(PixelBuffer&& other) noexcept {
    PixelBuffer taken(std::move(other));
    swap(taken);
    return *this;
}

PixelBuffer::~PixelBuffer() {
    if (data_) release_(data_);
}

PixelBuffer PixelBuffer::adopt(uint8_t* data, std::size_t size, void (*release)(void*)) {
    PixelBuffer buffer;
    buffer.data_ = data;
    buffer.size_ = data ? size : 0;
    buffer.release_ = release;
    return buffer;
}

PixelBuffer PixelBuffer::uninitialized(std::size_t size) {
    PixelBuffer buffer;
    if (size == 0) return buffer;
    buffer.data_ = static_cast<uint8_t*>(std::malloc(size));
    if (!buffer.data_) throw std::bad_alloc();
    buffer.size_ = size;
    buffer.release_ = std::free;
    return buffer;
}

void PixelBuffer::resize(std::size_t size, uint8_t value) {
    if (size <= size_) {
        if (size == 0) clear();
        size_ = size;  // the block stays as it is
        return;
    }
    PixelBuffer made = uninitialized(size);
    std::copy(begin(), end(), made.data_);
    std::fill(made.data_ + size_, made.data_ + size, value);
    swap(made);
}

void PixelBuffer::assign(std::size_t size, uint8_t value) {
    PixelBuffer made = uninitialized(size);
    std::fill(made.begin(), made.end(), value);
    swap(made);
}

void PixelBuffer::discard(std::size_t from, std::size_t to) {
#if defined(__linux__) && !defined(__EMSCRIPTEN__)
    static const std::size_t page = std::size_t(sysconf(_SC_PAGESIZE));
    to = std::min(to, size_);
    if (!data_ || from >= to || page == 0) return;
    const auto start = reinterpret_cast<std::uintptr_t>(data_ + from),
               end = reinterpret_cast<std::uintptr_t>(data_ + to);
    const std::uintptr_t first = (start + page - 1) / page * page, last = end / page * page;
    if (last > first) madvise(reinterpret_cast<void*>(first), last - first, MADV_DONTNEED);
#else
    (void)from;
    (void)to;
#endif
}

void PixelBuffer::swap(PixelBuffer& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(size_, other.size_);
    std::swap(release_, other.release_);
}

namespace {

struct SpngDeleter {
    void operator()(spng_ctx* ctx) const { spng_ctx_free(ctx); }
};
using SpngContext = std::unique_ptr<spng_ctx, SpngDeleter>;

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Takes over the decoder's pixels (RGBA, 4 channels requested) as `out`'s.
bool takePixels(stbi_uc* pixels, int width, int height, const std::string& what, Image& out) {
    if (!pixels) {
        log("Image: cannot decode %s: %s", what.c_str(), stbi_failure_reason());
        return false;
    }
    out.width = width;
    out.height = height;
    out.rgba = PixelBuffer::adopt(pixels, std::size_t(width) * std::size_t(height) * 4, stbi_image_free);
    return true;
}

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// False with a log line when the header chunk (the first, from byte 8; its size from byte 16)
// declares more than a texture can hold. Read here, not by stb_image's header parser: a second
// way into the decoder makes the compiler build it measurably slower (bench/decode_compare).
bool fitsTexture(const uint8_t* data, std::size_t size, const std::string& what) {
    if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return true;  // the decoder refuses it
    const uint32_t width = bigEndian32(data + 16), height = bigEndian32(data + 20);
    if (width <= uint32_t(kMaxTextureSide) && height <= uint32_t(kMaxTextureSide)) return true;
    log("Image: %s declares %u x %u pixels, more than the texture limit of %d; refused", what.c_str(), width,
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
    PixelBuffer rgba;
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

constexpr std::size_t kSignature = 8;
constexpr std::size_t kFrame = 12;  // length, type and CRC around a chunk's data

// Walks the chunks up to the end chunk, leaving the data chunks of no bytes out of `cleaned` (legal,
// but stb_image copies zero bytes into a buffer it has not made yet); `cleaned` stays empty when
// there are none. False when a chunk claims more bytes than the file holds (stb_image would make
// room for them first, gigabytes for a file of a hundred bytes), when the file ends inside a chunk's
// frame or before the end chunk (stb_image would read the cut frame's length and do the same), or
// after kMaxPngChunks chunks.
bool walkChunks(const uint8_t* data, std::size_t size, std::vector<uint8_t>& cleaned) {
    std::size_t copiedUpTo = 0;
    for (std::size_t at = kSignature, chunks = 0;; ++chunks) {
        if (chunks == kMaxPngChunks || at > size || size - at < kFrame) return false;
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
    if (inflatePng(data, size, out)) return true;
    std::vector<uint8_t> cleaned;
    if (!walkChunks(data, size, cleaned)) {
        log("Image: cannot decode %s: a chunk is cut short or claims more bytes than there are, no end "
            "chunk, or too many chunks",
            what.c_str());
        return false;
    }
    if (!cleaned.empty()) {
        data = cleaned.data();
        size = cleaned.size();
    }
    if (!fitsTexture(data, size, what)) return false;
    int width = 0, height = 0, channels = 0;
    stbi_uc* pixels = stbi_load_from_memory(data, int(size), &width, &height, &channels, 4);
    return takePixels(pixels, width, height, what, out);
}

}  // namespace

bool decodePngFile(const std::string& path, Image& out) {
    out = Image{};
    // Without waiting: a pipe put where a picture belongs opens at once and is refused below.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    File file(fd >= 0 ? ::fdopen(fd, "rb") : nullptr);
    if (!file) {
        if (fd >= 0) ::close(fd);
        log("Image: cannot open %s", path.c_str());
        return false;
    }
    // The opened file itself, not its name: a folder opens too, and its "length" is 2^63 - 1.
    struct stat st {};
    if (::fstat(::fileno(file.get()), &st) != 0 || !S_ISREG(st.st_mode) ||
        uint64_t(st.st_size) > FileUtils::kMaxContentFileBytes) {
        log("Image: %s is not a picture file (a folder, a device or over %llu bytes); refused", path.c_str(),
            (unsigned long long)FileUtils::kMaxContentFileBytes);
        return false;
    }
    const long known = long(st.st_size);
    // Read whole into one buffer, as large as the file (a byte more, so the end is seen without
    // growing it) or growing when the size cannot be told.
    std::vector<uint8_t> bytes(known > 0 ? std::size_t(known) + 1 : std::size_t(65536));
    std::size_t used = 0;
    for (std::size_t n; (n = std::fread(bytes.data() + used, 1, bytes.size() - used, file.get())) > 0;) {
        used += n;
        if (used == bytes.size()) bytes.resize(bytes.size() * 2);
    }
    bytes.resize(used);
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
    const std::size_t stride = std::size_t(image.width) * 4;
    return encodePngFile(path, image.width, image.height, [&](int first, int count, uint8_t* rgba) {
        std::memcpy(rgba, image.rgba.data() + std::size_t(first) * stride, std::size_t(count) * stride);
        return true;
    });
}

bool encodePngFile(const std::string& path, int width, int height,
                   const std::function<bool(int first, int count, uint8_t* rgba)>& rows) {
    if (width <= 0 || height <= 0) {
        log("Image: cannot write %s: no pixels", path.c_str());
        return false;
    }
    SpngContext ctx(spng_ctx_new(SPNG_CTX_ENCODER));
    if (!ctx) {
        log("Image: cannot write %s: no encoder", path.c_str());
        return false;
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        log("Image: cannot write %s", path.c_str());
        return false;
    }
    spng_ihdr ihdr{};
    ihdr.width = uint32_t(width);
    ihdr.height = uint32_t(height);
    ihdr.bit_depth = 8;
    ihdr.color_type = SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
    int err = spng_set_png_file(ctx.get(), file.get());
    if (err == 0) err = spng_set_ihdr(ctx.get(), &ihdr);
    if (err == 0)
        err = spng_encode_image(ctx.get(), nullptr, 0, SPNG_FMT_PNG,
                                SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE);
    // Rows are read a band at a time and encoded one by one.
    constexpr int kBandRows = 32;
    const std::size_t stride = std::size_t(width) * 4;
    std::vector<uint8_t> band(stride * std::size_t(std::min(kBandRows, height)));
    bool filled = true;
    for (int first = 0; err == 0 && filled && first < height; first += kBandRows) {
        const int count = std::min(kBandRows, height - first);
        filled = rows(first, count, band.data());
        for (int y = 0; filled && y < count && err == 0; ++y) {
            err = spng_encode_row(ctx.get(), band.data() + std::size_t(y) * stride, stride);
            if (err == SPNG_EOI) err = 0;  // the last row, the file finished after it
        }
    }
    ctx.reset();
    bool ok = err == 0 && filled;
    if (std::fclose(file.release()) != 0) ok = false;
    if (!ok) {
        log("Image: cannot write %s: %s", path.c_str(), filled ? spng_strerror(err) : "no pixels to read");
        std::remove(path.c_str());  // never a half picture under the name asked for
    }
    return ok;
}

}  // namespace engine
