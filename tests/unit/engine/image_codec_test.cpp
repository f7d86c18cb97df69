// The PNG codec: straight alpha survives a round trip, other colour types come out as RGBA, and bad
// files or buffers are refused with a log line.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <mutex>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/log.h"
#include "support/log_capture.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

class ImageCodec : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("florimo-image-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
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
