// The texture cache: loads at once and on the worker thread, delivery order, deterministic frames,
// keys shared by relative and full names, and removal of what nothing uses.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// Exercises the shared TextureCache on real PNG files written to a temporary folder. SetUp encodes
// gradient pictures, adds one that cannot be decoded and points FileUtils at the folder, so tests
// can ask by short name. Answers to addImageAsync come through callbacks run inside
// deliverCompleted, which the tests call as their frame step, repeatedly through runFramesUntil
// when the worker needs time. The cache, the resource root and the autorelease pool outlive a
// test, so TearDown settles pending work, empties the cache and restores the root.
Image gradient(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); ++i) image.rgba[i] = uint8_t(i * 7 % 251);
    return image;
}

class TextureCacheTest : public testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.path();
        fs::create_directories(dir_);
        ASSERT_TRUE(encodePngFile(path("big.png"), gradient(600, 540)));
        ASSERT_TRUE(encodePngFile(path("small.png"), gradient(8, 8)));
        ASSERT_TRUE(encodePngFile(path("other.png"), gradient(16, 4)));
        // Starts with the PNG signature and goes on as plain text: the file exists and looks like
        // a PNG, but decoding fails. That is a different failure from missing.png, which is never
        // written.
        std::ofstream(path("broken.png")) << "\x89PNG\r\n\x1a\n this is not a picture";
        savedRoot_ = FileUtils::shared()->getResourceRoot();
        FileUtils::shared()->setResourceRoot(dir_.string());
    }
    // Pending work is finished and delivered before the textures are removed, so one brought in by
    // a late delivery goes too. The pool is drained after that, to drop references still waiting
    // there.
    void TearDown() override {
        TextureCache* cache = TextureCache::shared();
        cache->setDeterministic(false);
        cache->waitForPending();
        cache->deliverCompleted();
        cache->removeAllTextures();
        AutoreleasePool::shared().drain();
        FileUtils::shared()->setResourceRoot(savedRoot_);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }

    // Frames until `done` holds; each frame delivers what the worker has finished.
    template <class Done>
    void runFramesUntil(Done done) {
        // 20000 frames with a sleep of at least 1 ms give a slow worker 20 seconds or more, after
        // which the test fails instead of hanging.
        for (int frame = 0; frame < 20000 && !done(); ++frame) {
            TextureCache::shared()->deliverCompleted();
            if (!done()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A failing ASSERT leaves only this helper; the calling test continues with its next line.
        ASSERT_TRUE(done()) << "the worker never finished";
    }

    florimo_test::TempDir folder_{"florimo-texcache"};
    fs::path dir_;
    std::string savedRoot_;
};

TEST_F(TextureCacheTest, BackgroundLoadsArriveInRequestOrderAndBadFilesGiveNull) {
    TextureCache* cache = TextureCache::shared();
    LogCapture logs;
    std::vector<std::string> order;
    std::vector<Texture2D*> delivered;
    auto record = [&](const std::string& name) {
        // The callback outlives the call to record, so it takes its own copy of name. The two
        // vectors are held by reference and must live until the last delivery.
        return [&, name](Texture2D* t) {
            order.push_back(name);
            delivered.push_back(t);
        };
    };
    // The large picture comes first, so quicker requests behind it would overtake it if results
    // were delivered as they finish. Its second request checks that both share one texture.
    const std::vector<std::string> names = {"big.png", "broken.png", "small.png", "missing.png", "big.png"};
    for (const auto& name : names) cache->addImageAsync(name, record(name));
    EXPECT_TRUE(order.empty()) << "nothing is delivered before the next frame";
    // Failed loads call back too, with null; otherwise the count would stop at three of five and
    // the wait would run out.
    runFramesUntil([&] { return order.size() == names.size(); });

    EXPECT_EQ(order, names);
    EXPECT_NE(delivered[0], nullptr);
    EXPECT_EQ(delivered[0]->getPixelsWide(), 600);
    EXPECT_EQ(delivered[1], nullptr);
    EXPECT_NE(delivered[2], nullptr);
    EXPECT_EQ(delivered[3], nullptr);
    EXPECT_EQ(delivered[4], delivered[0]) << "one texture per file";
    EXPECT_TRUE(logs.contains("TextureCache: cannot load " + path("broken.png")));
    EXPECT_TRUE(logs.contains("TextureCache: cannot load " + path("missing.png")));
    EXPECT_EQ(cache->textureForKey("big.png"), delivered[0]);
    EXPECT_EQ(cache->pendingCount(), 0u);
}

TEST_F(TextureCacheTest, DeterministicModeDeliversEveryRequestAtTheNextFrame) {
    TextureCache* cache = TextureCache::shared();
    cache->setDeterministic(true);
    std::vector<std::string> order;
    cache->addImageAsync("big.png", [&](Texture2D* t) { order.push_back(t ? "big" : "null"); });
    cache->addImageAsync("broken.png", [&](Texture2D* t) { order.push_back(t ? "broken" : "null"); });
    cache->addImageAsync("small.png", [&](Texture2D* t) {
        order.push_back(t ? "small" : "null");
        // Asked for from a callback: in its turn, at the frame after.
        cache->addImageAsync("other.png", [&](Texture2D* u) { order.push_back(u ? "other" : "null"); });
    });
    // One call is enough here, without polling. The request made inside the callback for small.png
    // waits for the second call, so a callback that asks for more cannot prolong its own frame.
    cache->deliverCompleted();
    EXPECT_EQ(order, (std::vector<std::string>{"big", "null", "small"}));
    cache->deliverCompleted();
    EXPECT_EQ(order, (std::vector<std::string>{"big", "null", "small", "other"}));
}

TEST_F(TextureCacheTest, ACachedPictureIsDeliveredAtTheNextFrameWithoutDecoding) {
    TextureCache* cache = TextureCache::shared();
    Texture2D* loaded = cache->addImage("small.png");
    ASSERT_NE(loaded, nullptr);
    Texture2D* delivered = nullptr;
    bool called = false;
    // Asked for by full path although it was loaded by short name: both resolve to one key, so the
    // request finds the cached texture.
    cache->addImageAsync(path("small.png"), [&](Texture2D* t) {
        called = true;
        delivered = t;
    });
    EXPECT_FALSE(called) << "never synchronously";
    EXPECT_EQ(cache->pendingCount(), 1u);
    cache->deliverCompleted();  // not deterministic: nothing to wait for
    EXPECT_TRUE(called);
    EXPECT_EQ(delivered, loaded);
}

TEST_F(TextureCacheTest, RelativeAndFullNamesMeetAndMissingFilesAreLogged) {
    TextureCache* cache = TextureCache::shared();
    Texture2D* relative = cache->addImage("small.png");
    ASSERT_NE(relative, nullptr);
    EXPECT_EQ(cache->addImage(path("small.png")), relative);
    EXPECT_EQ(relative->getKey(), path("small.png"));
    EXPECT_EQ(cache->textureCount(), 1u);

    LogCapture logs;
    for (const char* bad : {"missing.png", "broken.png"}) {
        EXPECT_EQ(cache->addImage(bad), nullptr) << bad;
        EXPECT_TRUE(logs.contains(std::string("TextureCache: cannot load ") + path(bad))) << bad;
    }
    // The two failed loads left no entry behind; the count is still that of small.png alone.
    EXPECT_EQ(cache->textureCount(), 1u);
}

TEST_F(TextureCacheTest, RemovalKeepsTexturesInUseAlive) {
    TextureCache* cache = TextureCache::shared();
    Texture2D* used = cache->addImage("small.png");
    Texture2D* unused = cache->addImage("other.png");
    ASSERT_TRUE(used && unused);
    // Drained before the holder is made, so that references waiting in the pool do not count as
    // use: afterwards other.png belongs to the cache alone.
    AutoreleasePool::shared().drain();
    RefPtr<Texture2D> holder(used);
    // Four bytes a pixel: 8 x 8 gives 256 and 16 x 4 gives 256, so 512 in total and 256 once
    // other.png is gone.
    EXPECT_EQ(cache->totalBytes(), std::size_t(8 * 8 * 4 + 16 * 4 * 4));

    cache->removeUnusedTextures();
    EXPECT_EQ(cache->textureForKey("other.png"), nullptr);
    EXPECT_EQ(cache->textureForKey("small.png"), used);
    EXPECT_EQ(cache->totalBytes(), std::size_t(8 * 8 * 4));

    cache->removeTextureForKey("small.png");
    EXPECT_EQ(cache->textureCount(), 0u);
    EXPECT_EQ(holder->getPixelsWide(), 8) << "the holder keeps its texture";
    Texture2D* again = cache->addImage("small.png");
    // Comparing addresses is meaningful because holder keeps the old texture alive, so its memory
    // cannot be reused for the new one.
    EXPECT_NE(again, used) << "a removed picture is loaded anew";
    cache->removeTexture(again);
    EXPECT_EQ(cache->textureCount(), 0u);
}

}  // namespace
}  // namespace engine
