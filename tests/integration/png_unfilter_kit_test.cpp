// Every picture of the content kit, packaged or in a pack, unfiltered by the portable path gives
// the very pixels of the SSE2 path and of stb_image: a build for another processor or the web shows
// what this one shows.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/zip_reader.h"
#include "png_inflate.h"
#include "stb_png.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

struct Picture {
    std::string name;  // the file, or the pack and its entry
    std::vector<uint8_t> bytes;
};

// The size is checked first because text.size() - end.size() is unsigned and would wrap for a
// shorter text; for "a.png" the compare starts at 1.
bool endsWith(const std::string& text, const std::string& end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The packaged pictures and every picture entry of every pack on the server.
std::vector<Picture> kitPictures() {
    std::vector<Picture> pictures;
    const fs::path kit = FLORIMO_CONTENT_DIR;
    for (const auto& entry : fs::recursive_directory_iterator(kit / "packaged")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".png") continue;
        std::ifstream in(entry.path(), std::ios::binary);
        // Stream-buffer iterators take the raw bytes, whitespace included, and the empty braces
        // are the end-of-stream iterator.
        pictures.push_back({entry.path().string(), {std::istreambuf_iterator<char>(in), {}}});
    }
    for (const auto& entry : fs::recursive_directory_iterator(kit / "server")) {
        if (!entry.is_regular_file() || entry.path().extension() != ".zip") continue;
        engine::ZipReader zip;
        EXPECT_TRUE(zip.open(entry.path().string())) << entry.path();
        // A pack that failed to open gives no entries here, and the walk ends on any answer other
        // than Moved. The continue below still goes through the step in the loop's head, so a
        // skipped entry does not stall it.
        for (bool more = zip.isOpen() && zip.goToFirstEntry(); more;
             more = zip.goToNextEntry() == engine::ZipReader::Next::Moved) {
            std::string name;
            uint64_t size = 0;
            if (!zip.currentEntryInfo(name, size) || !endsWith(name, ".png")) continue;
            // The buffer has the entry's full size before the read, since readCurrentEntry writes
            // straight into it and must fill it in one call.
            Picture picture{entry.path().string() + ":" + name, std::vector<uint8_t>(std::size_t(size))};
            EXPECT_TRUE(zip.openCurrentEntry()) << picture.name;
            EXPECT_EQ(zip.readCurrentEntry(picture.bytes.data(), unsigned(size)), int(size)) << picture.name;
            EXPECT_TRUE(zip.closeCurrentEntry()) << picture.name;
            pictures.push_back(std::move(picture));
        }
    }
    return pictures;
}

std::vector<uint8_t> pixelsOf(const engine::Image& image) {
    return {image.rgba.begin(), image.rgba.end()};
}

TEST(PngUnfilterKit, ThePortablePathGivesTheSse2PathsAndStbImagesPixelsForEveryKitPicture) {
    ASSERT_TRUE(florimo_test::contentKitBuilt());
    const std::vector<Picture> pictures = kitPictures();
    // A floor on the count keeps a nearly empty kit from passing with little compared.
    ASSERT_GT(pictures.size(), 2000u) << "the kit's pictures, packaged and packed";
    int taken = 0;
    for (const Picture& picture : pictures) {
        engine::Image portable;
        if (!engine::inflatePngWith(engine::PngUnfilter::Portable, picture.bytes.data(), picture.bytes.size(),
                                    portable)) {
            // Not a picture this decoder takes (a palette one): neither path takes it.
            engine::Image sse2;
            EXPECT_FALSE(engine::inflatePngWith(engine::PngUnfilter::Sse2, picture.bytes.data(),
                                                picture.bytes.size(), sse2))
                << picture.name;
            continue;
        }
        ++taken;
        if (engine::pngUnfilterHasSse2()) {
            engine::Image sse2;
            ASSERT_TRUE(engine::inflatePngWith(engine::PngUnfilter::Sse2, picture.bytes.data(),
                                               picture.bytes.size(), sse2))
                << picture.name;
            ASSERT_EQ(pixelsOf(portable), pixelsOf(sse2)) << picture.name;
        }
        int w = 0, h = 0, n = 0;
        // The final 4 asks stb for RGBA whatever n says the file holds, so the result is w * h * 4
        // bytes.
        stbi_uc* theirs =
            stbi_load_from_memory(picture.bytes.data(), int(picture.bytes.size()), &w, &h, &n, 4);
        ASSERT_TRUE(theirs) << picture.name;
        // Copied and freed before the next assertions, because a failing ASSERT returns from the
        // test and would leave stb's buffer allocated.
        const std::vector<uint8_t> expected(theirs, theirs + std::size_t(w) * std::size_t(h) * 4);
        stbi_image_free(theirs);
        // Equal bytes alone do not fix the shape: 2x3 and 3x2 both take 24 bytes. With the width
        // equal as well, the height follows.
        ASSERT_EQ(portable.width, w) << picture.name;
        ASSERT_EQ(pixelsOf(portable), expected) << picture.name;
    }
    // A decoder that refused every picture would skip the pixel comparisons above; this count
    // catches it. For 2001 pictures, 2001 / 2 is 1000, so at least 1001 must be taken.
    EXPECT_GT(taken, int(pictures.size()) / 2) << "most kit pictures are RGB or RGBA";
}

}  // namespace
