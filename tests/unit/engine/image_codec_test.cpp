// The PNG codec: straight alpha survives a round trip, other colour types come out as RGBA, and bad
// files or buffers are refused with a log line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <zlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/log.h"
#include "png_inflate.h"
#include "support/hostile_files.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

// stb_image as the reference for the engine's own decoder of the kit's pictures.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_image.h>
#pragma GCC diagnostic pop

namespace engine {
namespace {

namespace fs = std::filesystem;

class ImageCodec : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.path();
        fs::create_directories(dir_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    florimo_test::TempDir folder_{"florimo-image"};
    fs::path dir_;
};

TEST_F(ImageCodec, RoundTripKeepsStraightAlphaAndRowOrder) {
    Image image;
    image.width = 5;
    image.height = 3;
    for (int y = 0; y < 3; ++y) {
        for (int x = 0; x < 5; ++x) {
            // Colour under zero and partial alpha must survive: nothing is premultiplied.
            image.rgba.insert(image.rgba.end(),
                              {uint8_t(x * 50), uint8_t(y * 100), 77, uint8_t(x == 0 ? 0 : 60 * x)});
        }
    }
    ASSERT_TRUE(encodePngFile(path("round.png"), image));
    Image back;
    ASSERT_TRUE(decodePngFile(path("round.png"), back));
    EXPECT_EQ(back.width, 5);
    EXPECT_EQ(back.height, 3);
    EXPECT_EQ(back.rgba, image.rgba);

    std::ifstream in(path("round.png"), std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    Image fromMemory;
    ASSERT_TRUE(decodePngMemory(bytes.data(), bytes.size(), fromMemory));
    EXPECT_EQ(fromMemory.rgba, image.rgba);
}

TEST_F(ImageCodec, OtherColourTypesBecomeRgba) {
    // Opaque RGB: alpha comes out 255.
    SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(rgb, nullptr, SDL_MapRGB(rgb->format, 10, 20, 30));
    ASSERT_EQ(IMG_SavePNG(rgb, path("rgb.png").c_str()), 0);
    SDL_FreeSurface(rgb);
    // A palette picture.
    SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 8, SDL_PIXELFORMAT_INDEX8);
    SDL_Color colors[2] = {{200, 100, 50, 255}, {0, 0, 0, 255}};
    SDL_SetPaletteColors(indexed->format->palette, colors, 0, 2);
    SDL_FillRect(indexed, nullptr, 0);
    ASSERT_EQ(IMG_SavePNG(indexed, path("indexed.png").c_str()), 0);
    SDL_FreeSurface(indexed);

    struct Case {
        const char* file;
        uint8_t r, g, b, a;
    };
    for (const Case& c : {Case{"rgb.png", 10, 20, 30, 255}, Case{"indexed.png", 200, 100, 50, 255}}) {
        Image image;
        ASSERT_TRUE(decodePngFile(path(c.file), image)) << c.file;
        ASSERT_EQ(image.rgba.size(), 2u * 2u * 4u) << c.file;
        EXPECT_EQ(image.rgba[12], c.r) << c.file;
        EXPECT_EQ(image.rgba[13], c.g) << c.file;
        EXPECT_EQ(image.rgba[14], c.b) << c.file;
        EXPECT_EQ(image.rgba[15], c.a) << c.file;
    }
}

TEST_F(ImageCodec, BadFilesAreRefusedWithALogLine) {
    Image good;
    good.width = 64;
    good.height = 64;
    good.rgba.assign(64 * 64 * 4, 0);
    for (std::size_t i = 0; i < good.rgba.size(); ++i) good.rgba[i] = uint8_t(i * 13);
    ASSERT_TRUE(encodePngFile(path("good.png"), good));
    std::ifstream in(path("good.png"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::ofstream(path("empty.png"));
    std::ofstream(path("garbage.png")) << "GIF89a not a png at all";
    std::ofstream(path("truncated.png"), std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    std::ofstream(path("header-only.png"), std::ios::binary) << bytes.substr(0, 33);

    for (const char* name : {"missing.png", "empty.png", "garbage.png", "truncated.png", "header-only.png"}) {
        LogCapture logs;
        Image image;
        image.width = 1;  // left over from before: must be cleared
        EXPECT_FALSE(decodePngFile(path(name), image)) << name;
        EXPECT_TRUE(image.empty()) << name;
        EXPECT_TRUE(logs.contains(std::string("Image: cannot")) && logs.contains(name)) << name;
    }
    LogCapture logs;
    Image image;
    EXPECT_FALSE(decodePngMemory(nullptr, 0, image));
    const uint8_t junk[] = {1, 2, 3, 4};
    EXPECT_FALSE(decodePngMemory(junk, sizeof junk, image));
    EXPECT_FALSE(encodePngFile(path("none.png"), Image{}));
    EXPECT_FALSE(encodePngFile((dir_ / "no-such-folder" / "shot.png").string(), good));
    EXPECT_TRUE(logs.contains("Image: cannot write"));
}

// A PNG written by hand: signature, then each chunk with its length and CRC.
std::string pngOf(const std::vector<std::pair<std::string, std::string>>& chunks) {
    std::string png = "\x89PNG\r\n\x1a\n";
    auto be32 = [](uint32_t v) { return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)}; };
    for (const auto& [type, data] : chunks) {
        const std::string body = type + data;
        png += be32(uint32_t(data.size())) + body +
               be32(uint32_t(crc32(0, reinterpret_cast<const Bytef*>(body.data()), uInt(body.size()))));
    }
    return png;
}

std::string deflated(const std::string& raw) {
    uLongf size = compressBound(uLong(raw.size()));
    std::string out(size, '\0');
    compress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
             uLong(raw.size()));
    out.resize(size);
    return out;
}

// Leaves the stack below the caller full of a colour, so a decoder that reads memory it never
// wrote shows it.
[[gnu::noinline]] void dirtyTheStack() {
    volatile uint8_t junk[256 * 1024];
    for (auto& b : junk) b = 0x5a;
}

// A palette of three colours and a pixel that names the 201st: there is no colour to give it. It
// comes out opaque black, the same every time, never coloured from whatever the decoder's memory held.
TEST_F(ImageCodec, APaletteIndexBeyondThePaletteComesOutBlack) {
    const std::string header = std::string("\0\0\0\x03\0\0\0\x01\x08\x03\0\0\0", 13);  // 3 x 1, indexed
    const std::string palette("\xff\0\0\0\xff\0\0\0\xff", 9);
    const std::string png = pngOf({{"IHDR", header},
                                   {"PLTE", palette},
                                   {"IDAT", deflated(std::string("\0\x00\x01\xc8", 4))},
                                   {"IEND", ""}});
    std::ofstream(path("beyond-palette.png"), std::ios::binary) << png;
    const std::vector<uint8_t> expected = {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 255};
    for (int round = 0; round < 3; ++round) {
        Image fromFile, fromMemory;
        dirtyTheStack();
        ASSERT_TRUE(decodePngFile(path("beyond-palette.png"), fromFile));
        dirtyTheStack();
        ASSERT_TRUE(decodePngMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size(), fromMemory));
        EXPECT_EQ(fromFile.rgba, expected);
        EXPECT_EQ(fromMemory.rgba, expected);
    }
}

// An empty data chunk is legal: the picture around it decodes as if it were not there.
TEST_F(ImageCodec, EmptyDataChunksAreSkipped) {
    const std::string header = std::string("\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0", 13);  // 2 x 1, RGB
    const std::string row("\0\x0a\x14\x1e\xc8\x64\x32", 7);
    const std::string png =
        pngOf({{"IHDR", header}, {"IDAT", ""}, {"IDAT", deflated(row)}, {"IDAT", ""}, {"IEND", ""}});
    Image image;
    ASSERT_TRUE(decodePngMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size(), image));
    EXPECT_EQ(image.rgba, (std::vector<uint8_t>{10, 20, 30, 255, 200, 100, 50, 255}));

    // Bytes after the end chunk are no chunks: ignored.
    const std::string trailing = png + "\xff\xff\xff\xff junk";
    ASSERT_TRUE(decodePngMemory(reinterpret_cast<const uint8_t*>(trailing.data()), trailing.size(), image));
}

// A file goes to the decoder straight from the disk unless it needs the whole file in memory first
// (a palette, an empty data chunk); whichever way it goes, a file and the same bytes in memory give
// the same pixels, or are refused alike.
TEST_F(ImageCodec, AFileAndItsBytesInMemoryDecodeAlike) {
    const std::string rgb = std::string("\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0", 13);      // 2 x 1, RGB
    const std::string grey = std::string("\0\0\0\x02\0\0\0\x02\x08\x00\0\0\0", 13);     // 2 x 2, grey
    const std::string indexed = std::string("\0\0\0\x02\0\0\0\x01\x08\x03\0\0\0", 13);  // 2 x 1
    const std::string row("\0\x0a\x14\x1e\xc8\x64\x32", 7);
    const std::string packed = deflated(row);
    struct Case {
        const char* name;
        std::string png;
        std::vector<uint8_t> pixels;  // empty: refused
    } cases[] = {
        {"rgb.png",
         pngOf({{"IHDR", rgb}, {"IDAT", packed}, {"IEND", ""}}),
         {10, 20, 30, 255, 200, 100, 50, 255}},
        {"split-data.png",
         pngOf({{"IHDR", rgb}, {"IDAT", packed.substr(0, 3)}, {"IDAT", packed.substr(3)}, {"IEND", ""}}),
         {10, 20, 30, 255, 200, 100, 50, 255}},
        {"empty-data.png",
         pngOf({{"IHDR", rgb}, {"IDAT", ""}, {"IDAT", packed}, {"IEND", ""}}),
         {10, 20, 30, 255, 200, 100, 50, 255}},
        {"grey.png",
         pngOf({{"IHDR", grey}, {"IDAT", deflated(std::string("\0\x10\x20\0\x30\x40", 6))}, {"IEND", ""}}),
         {16, 16, 16, 255, 32, 32, 32, 255, 48, 48, 48, 255, 64, 64, 64, 255}},
        {"palette.png",
         pngOf({{"IHDR", indexed},
                {"PLTE", std::string("\x01\x02\x03\x04\x05\x06", 6)},
                {"IDAT", deflated(std::string("\0\x01\x00", 3))},
                {"IEND", ""}}),
         {4, 5, 6, 255, 1, 2, 3, 255}},
        {"cut-data.png", pngOf({{"IHDR", rgb}, {"IDAT", packed.substr(0, 4)}, {"IEND", ""}}), {}},
        {"no-header.png", pngOf({{"IDAT", packed}, {"IEND", ""}}), {}},
        {"signature-only.png", std::string("\x89PNG\r\n\x1a\n"), {}},
    };
    for (const Case& c : cases) {
        std::ofstream(path(c.name), std::ios::binary) << c.png;
        Image fromFile, fromMemory;
        LogCapture logs;
        const bool fileOk = decodePngFile(path(c.name), fromFile);
        const bool memoryOk =
            decodePngMemory(reinterpret_cast<const uint8_t*>(c.png.data()), c.png.size(), fromMemory);
        EXPECT_EQ(fileOk, !c.pixels.empty()) << c.name;
        EXPECT_EQ(memoryOk, fileOk) << c.name;
        EXPECT_EQ(fromFile.rgba, c.pixels) << c.name;
        EXPECT_EQ(fromMemory.rgba, c.pixels) << c.name;
        EXPECT_EQ(fromFile.width, fromMemory.width) << c.name;
        EXPECT_EQ(fromFile.height, fromMemory.height) << c.name;
        EXPECT_EQ(logs.contains(c.name), !fileOk) << c.name;
    }
}

// A chunk's frame (length, type, CRC) and data must lie whole in the file, up to the end chunk:
// otherwise the general decoder reads a length from past the end and makes room for it first
// (2 GiB for the 74-byte file), or copies an empty data chunk into a buffer it never made. Each is
// refused before any room is made.
TEST_F(ImageCodec, AChunkThatDoesNotFitInTheFileIsRefused) {
    const std::string header = std::string("\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0", 13);
    const std::string data = deflated(std::string(7, '\0'));
    const std::string start = pngOf({{"IHDR", header}});
    std::string longer = pngOf({{"IHDR", header}, {"IDAT", data}, {"IEND", ""}});
    longer.replace(start.size(), 4, std::string("\x40\0\0\0", 4));
    const struct {
        const char* name;
        std::string png;
    } cases[] = {
        {"a data chunk of a gigabyte", longer},
        // The last chunk's frame cut after its type: a gigabyte more data announced.
        {"a frame cut after its type",
         pngOf({{"IHDR", header}, {"IDAT", data}}) + std::string("\x40\0\0\0IDAT", 8)},
        {"an empty data chunk cut in its CRC", start + std::string("\0\0\0\0IDAT\0\0\0", 11)},
        {"no end chunk", pngOf({{"IHDR", header}, {"IDAT", data}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        Image image;
        EXPECT_FALSE(decodePngMemory(reinterpret_cast<const uint8_t*>(c.png.data()), c.png.size(), image));
        EXPECT_TRUE(logs.contains("a chunk is cut short or claims more bytes than there are"));
    }
}

// What a damaged storage folder holds where a picture belongs is refused before it is read: a
// folder (its "length" is 2^63 - 1), a sparse file of 3 GiB, a file of a few bytes walking
// 70,000 empty chunks, a pipe. The content lookup refuses the first two as well.
TEST_F(ImageCodec, OnlyPictureSizedRegularFilesAreOpened) {
    const std::string header = std::string("\0\0\0\x02\0\0\0\x01\x08\x02\0\0\0", 13);
    const std::string row("\0\x0a\x14\x1e\xc8\x64\x32", 7);
    std::vector<std::pair<std::string, std::string>> chunks{{"IHDR", header}};
    chunks.insert(chunks.end(), 70000, {"tEXt", ""});
    chunks.push_back({"IDAT", deflated(row)});
    chunks.push_back({"IEND", ""});
    std::ofstream(path("chunks.png"), std::ios::binary) << pngOf(chunks);
    fs::create_directories(path("folder.png"));
    {
        std::ofstream(path("sparse.png"), std::ios::binary) << pngOf({{"IHDR", header}});
        fs::resize_file(path("sparse.png"), uint64_t(3) << 30);
    }
    florimo_test::PipeRelief pipe(path("pipe.png"));
    const struct {
        const char* name;
        const char* why;
    } cases[] = {
        {"folder.png", "not a picture file"},
        {"sparse.png", "not a picture file"},
        {"chunks.png", "too many chunks"},
        {"pipe.png", "not a picture file"},  // opened without waiting for a writer
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LogCapture logs;
        Image image;
        EXPECT_FALSE(decodePngFile(path(c.name), image));
        EXPECT_TRUE(logs.contains(c.why));
    }
    EXPECT_FALSE(pipe.wasNeeded()) << "it waited on the pipe";
    EXPECT_FALSE(FileUtils::shared()->isFileReadable(path("folder.png")));
    EXPECT_FALSE(FileUtils::shared()->isFileReadable(path("sparse.png")));
    EXPECT_TRUE(FileUtils::shared()->isFileReadable(path("chunks.png")));
}

// Pictures come from a server: one that declares more pixels than a texture may hold is refused
// from its header, from a file and from memory alike, before its pixels are decoded.
TEST_F(ImageCodec, PicturesBeyondTheTextureLimitAreRefusedFromTheirHeader) {
    auto bytesOf = [this](const std::string& name) {
        std::ifstream in(path(name), std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    };
    auto write = [this](int width, int height, const std::string& name) {
        Image image;
        image.width = width;
        image.height = height;
        image.rgba.assign(std::size_t(width) * std::size_t(height) * 4, 200);
        ASSERT_TRUE(encodePngFile(path(name), image));
    };
    write(kMaxTextureSide, 1, "widest.png");
    write(1, kMaxTextureSide + 1, "too-tall.png");
    write(kMaxTextureSide + 1, 1, "too-wide.png");
    // A small file whose header claims 16384 x 16384: 1 GiB of pixels if it were believed.
    std::string huge = bytesOf("widest.png");
    for (int i : {16, 20}) huge.replace(std::size_t(i), 4, std::string("\0\0\x40\0", 4));
    std::ofstream(path("huge.png"), std::ios::binary) << huge;

    struct Case {
        const char* name;
        bool accepted;
    } cases[] = {{"widest.png", true}, {"too-tall.png", false}, {"too-wide.png", false}, {"huge.png", false}};
    for (const Case& c : cases) {
        const std::string bytes = bytesOf(c.name);
        for (const bool fromMemory : {false, true}) {
            LogCapture logs;
            Image image;
            const bool ok = fromMemory ? decodePngMemory(reinterpret_cast<const uint8_t*>(bytes.data()),
                                                         bytes.size(), image)
                                       : decodePngFile(path(c.name), image);
            EXPECT_EQ(ok, c.accepted) << c.name << (fromMemory ? " from memory" : "");
            EXPECT_EQ(image.empty(), !c.accepted) << c.name;
            EXPECT_EQ(logs.contains("more than the texture limit"), !c.accepted) << c.name;
        }
    }
}

}  // namespace
}  // namespace engine

namespace engine {
namespace {

// The unfilters of this build: the portable one, and SSE2's where the processor has it.
std::vector<PngUnfilter> unfilterPaths() {
    std::vector<PngUnfilter> paths{PngUnfilter::Portable};
    if (pngUnfilterHasSse2()) paths.push_back(PngUnfilter::Sse2);
    return paths;
}

// Rows filtered as an encoder filters them: `filters[y % size]` for row y.
std::string filtered(const std::vector<uint8_t>& pixels, int width, int height, int bpp,
                     const std::vector<uint8_t>& filters) {
    auto paeth = [](int a, int b, int c) {
        const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
        return pa <= pb && pa <= pc ? a : (pb <= pc ? b : c);
    };
    const int row = width * bpp;
    std::string raw;
    for (int y = 0; y < height; ++y) {
        const uint8_t filter = filters[std::size_t(y) % filters.size()];
        raw += char(filter);
        for (int i = 0; i < row; ++i) {
            auto at = [&](int yy, int ii) {
                return yy < 0 || ii < 0 ? 0 : int(pixels[std::size_t(yy * row + ii)]);
            };
            const int x = at(y, i), a = at(y, i - bpp), b = at(y - 1, i), c = at(y - 1, i - bpp);
            const int predicted = filter == 1   ? a
                                  : filter == 2 ? b
                                  : filter == 3 ? (a + b) / 2
                                  : filter == 4 ? paeth(a, b, c)
                                                : 0;
            raw += char(uint8_t(x - predicted));
        }
    }
    return raw;
}

// Every filter, mixed row by row, for every colour type the kit could write, in one or more data
// chunks: the engine's pixels are stb_image's. A filter byte out of range is refused by both. A
// large picture too (RGBA ones that large are unfiltered where they were inflated).
TEST(ImageDecoder, EveryFilterAndColourTypeGivesStbImagesPixels) {
    struct ColourType {
        uint8_t code;
        int bpp;
    };
    const ColourType types[] = {{0, 1}, {2, 3}, {4, 2}, {6, 4}};
    const std::vector<std::vector<uint8_t>> filterRuns = {
        {0}, {1}, {2}, {3}, {4}, {4, 3, 2, 1, 0}, {2, 4, 4, 1, 3}};
    std::mt19937 random(11);
    for (const ColourType& type : types) {
        for (const auto& [width, height] : {std::pair{1, 1}, {3, 2}, {7, 5}, {33, 9}, {800, 700}}) {
            if (width == 800 && type.code != 6 && type.code != 2) continue;
            for (const std::vector<uint8_t>& filters : filterRuns) {
                SCOPED_TRACE("colour type " + std::to_string(type.code) + ", " + std::to_string(width) + "x" +
                             std::to_string(height) + ", filters from " + std::to_string(filters[0]));
                std::vector<uint8_t> pixels(std::size_t(width * height * type.bpp));
                // Few distinct values as well as any: Paeth then meets ties, which it breaks in a set order.
                for (uint8_t& p : pixels)
                    p = uint8_t(random() % 3 == 0 ? random() % 256 : (random() % 3) * 120);
                auto bigEndian = [](int v) {
                    return std::string{char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
                };
                const std::string header =
                    bigEndian(width) + bigEndian(height) + std::string{8, char(type.code), 0, 0, 0};
                const std::string data = deflated(filtered(pixels, width, height, type.bpp, filters));
                const std::size_t half = data.size() / 2;
                for (const std::string& png : {pngOf({{"IHDR", header}, {"IDAT", data}, {"IEND", ""}}),
                                               pngOf({{"IHDR", header},
                                                      {"IDAT", data.substr(0, half)},
                                                      {"IDAT", data.substr(half)},
                                                      {"IEND", ""}})}) {
                    Image mine;
                    ASSERT_TRUE(
                        decodePngMemory(reinterpret_cast<const uint8_t*>(png.data()), png.size(), mine));
                    int w = 0, h = 0, n = 0;
                    stbi_uc* theirs = stbi_load_from_memory(reinterpret_cast<const stbi_uc*>(png.data()),
                                                            int(png.size()), &w, &h, &n, 4);
                    ASSERT_TRUE(theirs);
                    const std::vector<uint8_t> expected(theirs, theirs + std::size_t(w) * std::size_t(h) * 4);
                    stbi_image_free(theirs);
                    EXPECT_EQ(std::vector<uint8_t>(mine.rgba.begin(), mine.rgba.end()), expected);
                    // ... and so are those of each unfilter this build has, whichever it took.
                    for (const PngUnfilter path : unfilterPaths()) {
                        Image rows;
                        ASSERT_TRUE(inflatePngWith(path, reinterpret_cast<const uint8_t*>(png.data()),
                                                   png.size(), rows));
                        EXPECT_EQ(std::vector<uint8_t>(rows.rgba.begin(), rows.rgba.end()), expected)
                            << (path == PngUnfilter::Sse2 ? "SSE2" : "portable");
                    }
                }
            }
        }
    }
    LogCapture logs;
    std::string raw = filtered({1, 2, 3}, 1, 1, 3, {0});
    raw[0] = 5;
    const std::string bad = pngOf({{"IHDR", std::string("\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 13)},
                                   {"IDAT", deflated(raw)},
                                   {"IEND", ""}});
    Image image;
    EXPECT_FALSE(decodePngMemory(reinterpret_cast<const uint8_t*>(bad.data()), bad.size(), image));
}

}  // namespace
}  // namespace engine
