// Cost of one frame through the headless software renderer at 1280 x 720: a busy synthetic scene, the
// game's own play screen of a plant, and the worst main-thread frame while 15 full-size pictures
// decode in the background.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/settings.h"
#include "engine/sound_engine.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/zip_reader.h"
#include "host/bridge.h"
#include "host/desktop_host.h"
#include "play/PlayLayer.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
using engine::Color4B;
using engine::Size;

// The size of the headless renderer and the range over which buildScene scatters its sprites.
constexpr int kWidth = 1280, kHeight = 720;

// A round, soft-edged picture with transparent corners, like the game's tools and buttons.
engine::Image roundPicture(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Measured from pixel centres and scaled by each side, so d is 0 in the middle and 1
            // where the ellipse touches the sides; a picture that isn't square gets an oval.
            float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
            float d = std::sqrt(dx * dx + dy * dy) * 2;
            uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(w) + std::size_t(x)) * 4];
            // Red fades from full in the middle to half at the rim, 240 to 120 for the first
            // texture. Even in the corners, where d nears 1.41, the factor stays positive.
            p[0] = uint8_t(r * (1 - d / 2)), p[1] = g, p[2] = b;
            // Opaque up to d = 0.875, then falling to 0 at d = 1: at 0.95 alpha is about 102. The
            // soft rim gives the renderer partly transparent pixels to blend.
            p[3] = uint8_t(std::clamp((1 - d) * 8, 0.f, 1.f) * 255);
        }
    }
    return image;
}

// 4 colour layers, 300 sprites from 4 textures, 20 labels: a busy play screen.
engine::Scene* buildScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::LayerColor::create(Color4B{80, 167, 3, 255}, kWidth, kHeight));
    // These layers are 400 wide but only 350 apart, so neighbours overlap by 50 and their
    // translucent colours blend with each other as well as with the background.
    for (int i = 0; i < 3; ++i) {
        auto* layer = engine::LayerColor::create(Color4B{uint8_t(40 * i), 60, 200, 90}, 400, 300);
        layer->setPosition(100.f + 350 * i, 200);
        scene->addChild(layer);
    }
    std::vector<engine::Texture2D*> textures = {
        engine::Texture2D::create(roundPicture(64, 64, 240, 120, 40)),
        engine::Texture2D::create(roundPicture(96, 96, 60, 200, 90)),
        engine::Texture2D::create(roundPicture(128, 80, 250, 240, 80)),
        engine::Texture2D::create(roundPicture(48, 48, 200, 60, 160)),
    };
    // Fixed strides scatter the sprites the same way in every run. 97 shares no factor with 1280,
    // so no two of the 300 have the same x; sprite 14 lands at (78, 134).
    for (int i = 0; i < 300; ++i) {
        auto* sprite = engine::Sprite::createWithTexture(textures[std::size_t(i) % textures.size()]);
        sprite->setPosition(float((i * 97) % kWidth), float((i * 61) % kHeight));
        // The strides 5, 7 and 11 mix the drawing cases: sprite 35 is both scaled and flipped, and
        // only sprite 0 is scaled, flipped and translucent at once.
        if (i % 5 == 0) sprite->setScale(1.5f);
        if (i % 7 == 0) sprite->setFlipX(true);
        if (i % 11 == 0) sprite->setOpacity(160);
        scene->addChild(sprite);
    }
    // Latin and Chinese text take turns while the font changes every third label, so both texts
    // meet both fonts. The grid has four columns and five rows: label 7 goes to (1050, 180).
    for (int i = 0; i < 20; ++i) {
        const char* text = i % 2 ? "胡萝卜 hú luó bo" : "Carrot, tomato and pumpkin";
        auto* label = engine::Label::create(text, i % 3 ? "Arial" : "Helvetica-Bold", 24);
        label->setPosition(float(150 + (i % 4) * 300), float(40 + (i / 4) * 140));
        label->setColor({250, 242, 111});
        scene->addChild(label, 2);
    }
    return scene;
}

// What a benchmark measured, for a person to look at, when FLORIMO_BENCH_SHOTS names a folder.
void saveShot(engine::Renderer& renderer, const std::string& name) {
    const char* folder = std::getenv("FLORIMO_BENCH_SHOTS");
    engine::Image image;
    // The folder is tested first, so without the variable no pixels are read back.
    if (folder && renderer.readPixels(image)) engine::encodePngFile(std::string(folder) + "/" + name, image);
}

// Frame times in milliseconds, in the order drawn. Both summaries give 0 when nothing was
// measured.
struct Frames {
    std::vector<double> ms;
    void add(Clock::duration d) { ms.push_back(std::chrono::duration<double, std::milli>(d).count()); }
    double median() {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        // Works on a copy, so ms keeps its order. nth_element puts just the middle value in place,
        // which is cheaper than a full sort. An even count takes the upper middle: of 4, 1, 3, 2
        // it gives 3.
        std::nth_element(sorted.begin(), sorted.begin() + long(sorted.size() / 2), sorted.end());
        return sorted[sorted.size() / 2];
    }
    double worst() const { return ms.empty() ? 0 : *std::max_element(ms.begin(), ms.end()); }
};

// Times one drawn frame per iteration and reports the median and the worst.
void timeFrames(benchmark::State& state, engine::Director& director) {
    Frames frames;
    for (auto _ : state) {
        auto start = Clock::now();
        director.drawFrame(1.0f / 60);
        auto elapsed = Clock::now() - start;
        frames.add(elapsed);
        // The library wants seconds, while Frames keeps milliseconds; both come from the same
        // measurement.
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    state.counters["median_ms"] = frames.median();
    state.counters["worst_ms"] = frames.worst();
}

void BM_FrameCost(benchmark::State& state) {
    // This function owns the renderer and the director only gets its plain pointer, so the pointer
    // must be taken back before the function returns.
    auto renderer = engine::createHeadlessRenderer(kWidth, kHeight);
    engine::Director* director = engine::Director::shared();
    director->setRenderer(renderer.get());
    director->runWithScene(buildScene());
    for (int i = 0; i < 3; ++i) director->drawFrame(1.0f / 60);  // scene switch, uploads
    // Taken before timing starts, so reading back and encoding the picture don't count.
    saveShot(*renderer, "frame_cost.png");
    timeFrames(state, *director);
    director->reset();
    director->setRenderer(nullptr);
}

// ---- The game's play screen -------------------------------------------------------------------

struct PlayedPlant {
    const char* series;
    int index;
    const char* pack;  // its picture pack on the content server, or null when it is packaged
};
// The position in this table is the benchmark's argument. A plant added here gets its own run,
// because the registration below takes its range from the table's size.
constexpr PlayedPlant kPlayedPlants[] = {
    {"vegetable1", 0, nullptr},  // cucumber
    {"crops1", 0, "corn"},
};

// The plant opened on the real content kit as the plant menu opens it, every picture delivered.
class PlayWorld final {
  public:
    // A failure is kept as a message instead of thrown, so the caller must look at error() before
    // drawing or timing anything.
    explicit PlayWorld(const PlayedPlant& plant)
        : world_(plant.series, plant.pack, /*deterministic=*/true, "florimo-frame-bench-play") {
        // When the world itself failed, its message stays and the game isn't opened.
        if (!world_.error().empty()) return;
        engine::Director* director = engine::Director::shared();
        if (!openFlorimoPlant(plant.series, plant.index)) {
            world_.fail("the game does not know the plant");
            return;
        }
        // Through the loading screen, the entry and the first reading.
        for (int i = 0; i < 6 * 60 && !bench::BenchWorld::playLayer(); ++i) director->drawFrame(1.0f / 60);
        // Another 180 frames, 3 s of game time, after the wait of at most 360 frames for the play
        // screen to appear.
        for (int i = 0; i < 3 * 60; ++i) director->drawFrame(1.0f / 60);
        // This one check covers both cases: the screen never came within the wait, or it was gone
        // again after the extra frames.
        if (!bench::BenchWorld::playLayer()) world_.fail("the play screen did not open");
    }
    // Empty when the play screen is ready.
    const std::string& error() const { return world_.error(); }
    engine::Renderer& renderer() const { return world_.renderer(); }

  private:
    bench::BenchWorld world_;
};

// One frame of a plant's play screen as the game builds it, idle between two tool uses.
void BM_PlayScreenFrame(benchmark::State& state) {
    // The argument comes from DenseRange below, so it is always a valid position in the table.
    const PlayedPlant& plant = kPlayedPlants[state.range(0)];
    state.SetLabel(std::string(plant.series) + " " + std::to_string(plant.index));
    PlayWorld world(plant);
    if (!world.error().empty()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    saveShot(world.renderer(),
             std::string("play_") + plant.series + "_" + std::to_string(plant.index) + ".png");
    engine::Director* director = engine::Director::shared();
    // Every timed frame also moves the game on by 1/60 s, so 600 iterations cover 10 s of play.
    timeFrames(state, *director);
}

// ---- Decoding while drawing ---------------------------------------------------------------------

const std::vector<std::string>& stagePictures() {
    static std::vector<std::string> files = [] {
        std::vector<std::string> found;
        fs::path real = fs::path(FLORIMO_CONTENT_DIR) / "packaged/Images/vegetable1/cucumber";
        std::error_code ec;
        for (const auto& entry : fs::directory_iterator(real, ec)) {
            if (entry.path().extension() == ".png") found.push_back(entry.path().string());
        }
        // Sorted before the cut, so the same 15 are kept whatever order the folder is walked in.
        std::sort(found.begin(), found.end());
        if (found.size() >= 15) {
            found.resize(15);
            return found;
        }
        // Fewer than 15 real pictures are dropped, so the load is either all real or all
        // generated.
        found.clear();
        fs::path dir = fs::temp_directory_path() / "florimo-frame-bench";
        fs::create_directories(dir);
        for (int i = 1; i <= 15; ++i) {
            std::string path = (dir / ("stage" + std::to_string(i) + ".png")).string();
            // Only missing files are written. Red rises by 15 a picture, from 15 to 225, which
            // tells the pictures apart and still fits a byte.
            if (!fs::exists(path))
                engine::encodePngFile(path, roundPicture(620, 560, uint8_t(i * 15), 180, 60));
            found.push_back(path);
        }
        return found;
    }();
    return files;
}

// The plant's case: 15 stage pictures requested at once, each shown by a sprite when it arrives.
void BM_FramesWhileDecoding(benchmark::State& state) {
    auto renderer = engine::createHeadlessRenderer(kWidth, kHeight);
    engine::Director* director = engine::Director::shared();
    engine::TextureCache* cache = engine::TextureCache::shared();
    director->setRenderer(renderer.get());
    engine::Scene* scene = buildScene();
    director->runWithScene(scene);
    for (int i = 0; i < 3; ++i) director->drawFrame(1.0f / 60);
    // A single sprite without a picture yet; each arriving texture replaces the one before.
    engine::Sprite* plant = engine::Sprite::create();
    plant->setPosition(640, 360);
    scene->addChild(plant, 1);
    Frames frames;
    double framesPerLoad = 0;
    for (auto _ : state) {
        int delivered = 0;
        for (const std::string& file : stagePictures()) {
            // The callback holds a reference to delivered, a local of this iteration; the loop
            // below doesn't end before all callbacks have run, so the reference stays valid. As
            // delivered is a plain int, the callbacks have to run on the drawing thread.
            cache->addImageAsync(file, [&, plant](engine::Texture2D* t) {
                ++delivered;
                plant->setTexture(t);
            });
        }
        int count = 0;
        // Started after the requests are made, so the time covers the wait for the pictures but
        // not the queueing.
        auto start = Clock::now();
        while (delivered < int(stagePictures().size())) {
            auto frameStart = Clock::now();
            director->drawFrame(1.0f / 60);
            // Only the drawing is recorded here, without the sleep that follows; a delivery that
            // holds up drawFrame shows in worst_ms.
            frames.add(Clock::now() - frameStart);
            ++count;
            // Frames come every 1/60 s; what is left of the budget, the worker has to itself.
            std::this_thread::sleep_until(frameStart + std::chrono::microseconds(16667));
        }
        // Unlike the frame times, this includes the sleeps, so a load that takes 10 frames reads
        // as about 167 ms.
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        framesPerLoad = count;
        // The sprite lets go of the last texture before the cache drops them all. Without the
        // removal, the next iteration would find the pictures in the cache and decode nothing.
        plant->setTexture(nullptr);
        for (const std::string& file : stagePictures()) cache->removeTextureForKey(file);
    }
    state.counters["median_ms"] = frames.median();
    // Median and worst span the frames of all iterations, while frames_for_15 is the count of the
    // last load alone.
    state.counters["worst_ms"] = frames.worst();
    state.counters["frames_for_15"] = framesPerLoad;
    // The scene and the renderer are let go here, before the local renderer is destroyed on
    // return.
    director->reset();
    director->setRenderer(nullptr);
}

// The iteration count is fixed, so the median and the worst always come from the same number of
// frames.
BENCHMARK(BM_FrameCost)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_PlayScreenFrame)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(600)
    ->DenseRange(0, int(std::size(kPlayedPlants)) - 1);
// Five loads of 15 pictures; each iteration is a whole load of many frames, not one frame.
BENCHMARK(BM_FramesWhileDecoding)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    stagePictures();  // made (or found) before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
