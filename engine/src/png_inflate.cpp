#include "png_inflate.h"

#include "deflate_decompressor.h"

// The SSE2 unfilter wherever the compiler targets SSE2 (every x86-64), unless the build asks for the
// portable one; elsewhere (other processors, the web) the portable one alone.
#if defined(__SSE2__)
#define FLORIMO_PNG_SSE2 1
#include <emmintrin.h>
#else
#define FLORIMO_PNG_SSE2 0
#endif

#include <libdeflate.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace engine {
namespace {

// Inflated pictures up to this size keep their buffer for the next: a stage picture (600 x 540,
// 0.97 MB inflated). A screen's picture is decoded once; kept, it would hold its megabytes on the
// main thread for good.
constexpr std::size_t kKeptInflated = std::size_t(1) << 20;

constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// Bytes not yet written: filled wholly by what follows (zeroing would touch every page twice).
PixelBuffer freshBuffer(std::size_t size) {
    return PixelBuffer::adopt(static_cast<uint8_t*>(std::malloc(size)), size, std::free);
}

uint8_t paeth(uint8_t a, uint8_t b, uint8_t c) {
    const int p = int(a) + int(b) - int(c);
    const int pa = std::abs(p - int(a)), pb = std::abs(p - int(b)), pc = std::abs(p - int(c));
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// Undoes one row's filter: `in` the filtered bytes, `prior` the row above unfiltered (zeros for the
// first), `out` this row unfiltered. `Bpp` bytes a pixel, known when compiled so that the loops
// over a pixel's bytes unroll.
template <int Bpp>
bool unfilterRow(uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* out, std::size_t n) {
    switch (filter) {
        case 0:
            std::memcpy(out, in, n);
            return true;
        case 1:
            for (std::size_t i = 0; i < Bpp; ++i) out[i] = in[i];
            for (std::size_t i = Bpp; i < n; ++i) out[i] = uint8_t(in[i] + out[i - Bpp]);
            return true;
        case 2:
            for (std::size_t i = 0; i < n; ++i) out[i] = uint8_t(in[i] + prior[i]);
            return true;
        case 3:
            for (std::size_t i = 0; i < Bpp; ++i) out[i] = uint8_t(in[i] + (prior[i] >> 1));
            for (std::size_t i = Bpp; i < n; ++i) out[i] = uint8_t(in[i] + ((out[i - Bpp] + prior[i]) >> 1));
            return true;
        case 4:
            for (std::size_t i = 0; i < Bpp; ++i) out[i] = uint8_t(in[i] + prior[i]);
            for (std::size_t i = Bpp; i < n; ++i)
                out[i] = uint8_t(in[i] + paeth(out[i - Bpp], prior[i], prior[i - Bpp]));
            return true;
        default:
            return false;
    }
}

// RGB and RGBA, the kit's pictures, unfiltered straight into RGBA a whole pixel at a time, the row
// above read from the output. A pixel depends on the one before, so this is as wide as it gets. Two
// sets of lanes give the same pixels: SSE2's 16-bit lanes, and the bytes of a plain word for every
// other processor and the web (about twice SSE2's time; bench/decode_compare).
#if FLORIMO_PNG_SSE2
struct Sse2Lanes {
    using Pixel = __m128i;

    static Pixel zero() { return _mm_setzero_si128(); }

    template <int In>
    static Pixel load(const uint8_t* p) {
        int v;
        if constexpr (In == 4) {
            std::memcpy(&v, p, 4);
        } else {
            // Put together in a register: three bytes copied through memory would stall the load.
            v = int(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16);
        }
        return _mm_unpacklo_epi8(_mm_cvtsi32_si128(v), _mm_setzero_si128());
    }

    // RGB pictures are opaque: the fourth lane (whatever it holds) is written as alpha 255.
    template <int In>
    static void store(uint8_t* p, Pixel lanes) {
        int v = _mm_cvtsi128_si32(_mm_packus_epi16(lanes, lanes));
        if (In == 3) v |= int(0xff000000u);
        std::memcpy(p, &v, 4);
    }

    // Lanes hold bytes (their high halves zero): added as bytes, they wrap as bytes do and the high
    // halves stay zero.
    static Pixel add(Pixel a, Pixel b) { return _mm_add_epi8(a, b); }

    static Pixel average(Pixel left, Pixel up) { return _mm_srli_epi16(_mm_add_epi16(left, up), 1); }

    static Pixel absolute(Pixel x) { return _mm_max_epi16(x, _mm_sub_epi16(_mm_setzero_si128(), x)); }

    static Pixel choose(Pixel mask, Pixel yes, Pixel no) {
        return _mm_or_si128(_mm_and_si128(mask, yes), _mm_andnot_si128(mask, no));
    }

    [[gnu::always_inline]] static Pixel paeth(Pixel left, Pixel up, Pixel upLeft) {
        // Distances of a + b - c from a, b and c: |b - c|, |a - c|, |a + b - 2c|.
        const Pixel toLeft = _mm_sub_epi16(up, upLeft), toUp = _mm_sub_epi16(left, upLeft);
        const Pixel pa = absolute(toLeft), pb = absolute(toUp);
        const Pixel pc = absolute(_mm_add_epi16(toLeft, toUp));
        const Pixel least = _mm_min_epi16(pc, _mm_min_epi16(pa, pb));
        return choose(_mm_cmpeq_epi16(pa, least), left, choose(_mm_cmpeq_epi16(pb, least), up, upLeft));
    }
};
#endif

// The four channels of a pixel in the four bytes of a word (channel k in bits 8k to 8k + 7), each
// worked on alone: sums that would carry into the next channel are taken apart first.
struct PortableLanes {
    using Pixel = uint32_t;

    static Pixel zero() { return 0; }

    template <int In>
    static Pixel load(const uint8_t* p) {
        Pixel v = Pixel(p[0]) | Pixel(p[1]) << 8 | Pixel(p[2]) << 16;
        if constexpr (In == 4) v |= Pixel(p[3]) << 24;
        return v;
    }

    // RGB pictures are opaque: the fourth channel (whatever it holds) is written as alpha 255.
    template <int In>
    static void store(uint8_t* p, Pixel v) {
        p[0] = uint8_t(v);
        p[1] = uint8_t(v >> 8);
        p[2] = uint8_t(v >> 16);
        p[3] = In == 3 ? uint8_t(255) : uint8_t(v >> 24);
    }

    // Byte by byte, wrapping as bytes do: the low seven bits summed, the top bit of each put back.
    static Pixel add(Pixel a, Pixel b) {
        return ((a & 0x7f7f7f7fu) + (b & 0x7f7f7f7fu)) ^ ((a ^ b) & 0x80808080u);
    }

    // Each byte's (a + b) / 2, rounded down: the common bits and half of the others.
    static Pixel average(Pixel a, Pixel b) { return (a & b) + (((a ^ b) >> 1) & 0x7f7f7f7fu); }

    template <int Shift>
    static Pixel paethByte(Pixel left, Pixel up, Pixel upLeft) {
        const int a = int(left >> Shift & 255), b = int(up >> Shift & 255), c = int(upLeft >> Shift & 255);
        const int pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        return Pixel(pa <= pb && pa <= pc ? a : pb <= pc ? b : c) << Shift;
    }

    static Pixel paeth(Pixel left, Pixel up, Pixel upLeft) {
        return paethByte<0>(left, up, upLeft) | paethByte<8>(left, up, upLeft) |
               paethByte<16>(left, up, upLeft) | paethByte<24>(left, up, upLeft);
    }
};

// One row being unfiltered into RGBA, a pixel a step; `prior` the RGBA row above.
template <int In, class Lanes>
struct RowCursor {
    using Pixel = typename Lanes::Pixel;
    uint8_t filter = 0;
    const uint8_t* in = nullptr;
    const uint8_t* prior = nullptr;
    uint8_t* out = nullptr;
    Pixel left = Lanes::zero(), upLeft = Lanes::zero();

    // Called once a pixel: a call would cost more than the step itself.
    [[gnu::always_inline]] void step(std::size_t x) {
        const Pixel raw = Lanes::template load<In>(in + x * In);
        const Pixel up = Lanes::template load<4>(prior + x * 4);
        Pixel predicted = Lanes::zero();
        switch (filter) {  // the same for the whole row: the branch is always foreseen
            case 1:
                predicted = left;
                break;
            case 2:
                predicted = up;
                break;
            case 3:
                predicted = Lanes::average(left, up);
                break;
            case 4:
                predicted = Lanes::paeth(left, up, upLeft);
                break;
            default:
                break;
        }
        left = Lanes::add(raw, predicted);
        upLeft = up;
        Lanes::template store<In>(out + x * 4, left);
    }
};

// Rows three at a time, each a pixel behind the one above: its pixel needs that row's pixel above
// and above-left, done by then. The chains of dependent pixels run side by side, which divides the
// time of the filters whose pixels wait for their left neighbour. The last rows go one at a time;
// all of them do when `InPlace` (the output over the input, see inflateInPlace).
template <int In, class Lanes, bool InPlace = false>
bool unfilterToRgba(const uint8_t* raw, std::size_t width, std::size_t height, uint8_t* rgba) {
    const std::size_t inRow = width * In + 1, outRow = width * 4;
    std::vector<uint8_t> zeros(outRow, 0);
    auto cursor = [&](std::size_t y) {
        const uint8_t* in = raw + y * inRow;
        uint8_t* out = rgba + y * outRow;
        return RowCursor<In, Lanes>{in[0], in + 1, y == 0 ? zeros.data() : out - outRow, out};
    };
    std::size_t y = 0;
    for (; !InPlace && y + 3 <= height; y += 3) {
        RowCursor<In, Lanes> first = cursor(y), second = cursor(y + 1), third = cursor(y + 2);
        if (first.filter > 4 || second.filter > 4 || third.filter > 4) return false;
        first.step(0);
        if (width > 1) {
            first.step(1);
            second.step(0);
        }
        for (std::size_t x = 2; x < width; ++x) {
            first.step(x);
            second.step(x - 1);
            third.step(x - 2);
        }
        if (width > 1) {
            second.step(width - 1);
            third.step(width - 2);
        }
        third.step(width - 1);
    }
    for (; y < height; ++y) {
        RowCursor<In, Lanes> row = cursor(y);
        if (row.filter > 4) return false;
        for (std::size_t x = 0; x < width; ++x) row.step(x);
    }
    return true;
}

bool unfilterRow(int bpp, uint8_t filter, const uint8_t* in, const uint8_t* prior, uint8_t* out,
                 std::size_t n) {
    return bpp == 1 ? unfilterRow<1>(filter, in, prior, out, n) : unfilterRow<2>(filter, in, prior, out, n);
}

// One unfiltered row of `channels` bytes a pixel as RGBA.
void expandRow(const uint8_t* in, int channels, std::size_t width, uint8_t* out) {
    for (std::size_t x = 0; x < width; ++x, out += 4) {
        const uint8_t* p = in + x * std::size_t(channels);
        switch (channels) {
            case 1:
                out[0] = out[1] = out[2] = p[0];
                out[3] = 255;
                break;
            case 2:
                out[0] = out[1] = out[2] = p[0];
                out[3] = p[1];
                break;
            default:
                out[0] = p[0], out[1] = p[1], out[2] = p[2];
                out[3] = 255;
                break;
        }
    }
}

template <int In, bool InPlace = false>
bool unfilterToRgba(PngUnfilter path, const uint8_t* raw, std::size_t width, std::size_t height,
                    uint8_t* rgba) {
#if FLORIMO_PNG_SSE2
    if (path == PngUnfilter::Sse2) return unfilterToRgba<In, Sse2Lanes, InPlace>(raw, width, height, rgba);
#endif
    return unfilterToRgba<In, PortableLanes, InPlace>(raw, width, height, rgba);
}

// A large RGBA picture unfiltered where it was inflated, then the block shrunk to its pixels: it
// is held once, where a buffer of inflated rows beside the pixels would hold it twice at its peak.
// Row y's pixels land y + 1 bytes before they were read from, so a row done left to right after the
// one above overwrites only what was read (rows side by side would not: a row's first pixels land
// on the end of the row above).
bool inflateInPlace(PngUnfilter path, libdeflate_decompressor* inflater, const uint8_t* compressed,
                    std::size_t compressedSize, std::size_t width, std::size_t height, std::size_t rawSize,
                    Image& out) {
    std::unique_ptr<uint8_t, void (*)(void*)> block(static_cast<uint8_t*>(std::malloc(rawSize)), std::free);
    if (!block) return false;
    std::size_t got = 0;
    if (libdeflate_zlib_decompress(inflater, compressed, compressedSize, block.get(), rawSize, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != rawSize || !unfilterToRgba<4, true>(path, block.get(), width, height, block.get()))
        return false;
    const std::size_t size = width * 4 * height;
    auto* shrunk = static_cast<uint8_t*>(std::realloc(block.get(), size));
    if (!shrunk) return false;
    block.release();
    out.width = int(width);
    out.height = int(height);
    out.rgba = PixelBuffer::adopt(shrunk, size, std::free);
    return true;
}

}  // namespace

bool pngUnfilterHasSse2() {
    return FLORIMO_PNG_SSE2;
}

PngUnfilter builtPngUnfilter() {
#if FLORIMO_PNG_SSE2 && !defined(FLORIMO_PORTABLE_PNG_UNFILTER)
    return PngUnfilter::Sse2;
#else
    return PngUnfilter::Portable;
#endif
}

bool inflatePng(const uint8_t* data, std::size_t size, Image& out) {
    return inflatePngWith(builtPngUnfilter(), data, size, out);
}

bool inflatePngWith(PngUnfilter path, const uint8_t* data, std::size_t size, Image& out) {
    if (!data || size < 8 + 25 || std::memcmp(data, kSignature, 8) != 0) return false;
    if (bigEndian32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) return false;
    const uint8_t* header = data + 16;
    const uint32_t width = bigEndian32(header), height = bigEndian32(header + 4);
    const uint8_t depth = header[8], colour = header[9];
    if (width == 0 || height == 0 || width > uint32_t(kMaxTextureSide) || height > uint32_t(kMaxTextureSide))
        return false;
    if (depth != 8 || header[10] != 0 || header[11] != 0 || header[12] != 0) return false;
    int channels = 0;
    switch (colour) {
        case 0:
            channels = 1;
            break;
        case 2:
            channels = 3;
            break;
        case 4:
            channels = 2;
            break;
        case 6:
            channels = 4;
            break;
        default:
            return false;  // palette pictures keep their own decoder
    }

    // The data chunks, joined when there are several.
    const uint8_t* compressed = nullptr;
    std::size_t compressedSize = 0;
    std::vector<uint8_t> joined;
    int dataChunks = 0;
    bool ended = false;
    std::size_t chunks = 0;
    for (std::size_t at = 8 + 25; at + 12 <= size; ++chunks) {
        if (chunks == kMaxPngChunks) return false;
        const std::size_t length = bigEndian32(data + at);
        if (length > size - at - 12) return false;
        const uint8_t* type = data + at + 4;
        const uint8_t* body = data + at + 8;
        if (std::memcmp(type, "IDAT", 4) == 0) {
            if (++dataChunks == 1) {
                compressed = body;
                compressedSize = length;
            } else {
                if (dataChunks == 2) joined.assign(compressed, compressed + compressedSize);
                joined.insert(joined.end(), body, body + length);
            }
        } else if (std::memcmp(type, "tRNS", 4) == 0) {
            return false;  // a transparent colour key: the general decoder's business
        } else if (std::memcmp(type, "IEND", 4) == 0) {
            ended = true;
            break;
        }
        at += 12 + length;
    }
    if (!ended || dataChunks == 0) return false;
    if (dataChunks > 1) {
        compressed = joined.data();
        compressedSize = joined.size();
    }

    const std::size_t rowBytes = std::size_t(width) * std::size_t(channels);
    const std::size_t rawSize = std::size_t(height) * (rowBytes + 1);
    libdeflate_decompressor* inflater = threadDecompressor();
    if (!inflater) return false;
    if (channels == 4 && rawSize > kKeptInflated)
        return inflateInPlace(path, inflater, compressed, compressedSize, width, height, rawSize, out);
    // The inflated rows are kept a thread for the next picture: fresh memory costs a page fault
    // every 4 kB, a good part of the decoding. Only the pixels are new each time.
    thread_local std::vector<uint8_t> kept;
    std::vector<uint8_t> once;
    std::vector<uint8_t>& raw = rawSize <= kKeptInflated ? kept : once;
    if (raw.size() < rawSize) {
        // Grown to the size asked for, not doubled, and the smaller block let go first.
        std::vector<uint8_t>().swap(raw);
        raw.resize(rawSize);
    }
    std::size_t got = 0;
    if (libdeflate_zlib_decompress(inflater, compressed, compressedSize, raw.data(), rawSize, &got) !=
            LIBDEFLATE_SUCCESS ||
        got != rawSize)
        return false;

    const std::size_t outRow = std::size_t(width) * 4;
    PixelBuffer rgba = freshBuffer(outRow * std::size_t(height));
    if (rgba.empty()) return false;
    if (channels >= 3) {
        const bool ok = channels == 4 ? unfilterToRgba<4>(path, raw.data(), width, height, rgba.data())
                                      : unfilterToRgba<3>(path, raw.data(), width, height, rgba.data());
        if (!ok) return false;
    } else {
        // Grey, with or without alpha: this row and the one above unfiltered, then widened.
        std::vector<uint8_t> rows(rowBytes * 3, 0);
        const uint8_t* prior = rows.data() + rowBytes * 2;
        for (std::size_t y = 0; y < height; ++y) {
            const uint8_t* in = raw.data() + y * (rowBytes + 1);
            uint8_t* target = rows.data() + (y % 2) * rowBytes;
            if (!unfilterRow(channels, in[0], in + 1, prior, target, rowBytes)) return false;
            expandRow(target, channels, width, rgba.data() + y * outRow);
            prior = target;
        }
    }
    out.width = int(width);
    out.height = int(height);
    out.rgba = std::move(rgba);
    return true;
}

}  // namespace engine
