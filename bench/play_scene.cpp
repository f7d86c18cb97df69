// The play screen on the real content kit, headless at 1280 x 720 with background decoding in real
// time (as on a device, not the test mode that waits for every decode):
//   BM_BuildPlayScene     the frame that builds and enters a play scene;
//   BM_GrowthFrames       one whole growth of a plant by its tools, paced at 60 frames a second:
//                         the worst frame while a stage's pictures load and its animation plays, and
//                         the peak of the texture cache (all of it, and the plant's pictures alone).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/settings.h"
#include "engine/sound_engine.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"
#include "engine/zip_reader.h"
#include "host/bridge.h"
#include "host/desktop_host.h"
#include "play/MainPlayLayers.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr int kWidth = 1280, kHeight = 720;
constexpr float kFrame = 1.0f / 60;
constexpr auto kFrameBudget = std::chrono::microseconds(16667);
// Corn: a crops1 plant whose pictures and voices come from its packs.
constexpr PlantOption kSeries = kPlantOptionCrops1;
constexpr int kPlant = 0;
constexpr const char* kPictureFolder = "/corn/corn_";

// The program's set-up with corn's packs, pictures delivered as the decoding thread finishes them.
class World {
  public:
    World()
        : world_(AppPreference::getOptionName(kSeries), "corn", /*deterministic=*/false,
                 "florimo-play-bench") {}

    bool ok() const { return world_.error().empty(); }
    const std::string& storage() const { return world_.storage(); }

    // The plant's play scene, as the loading screen runs it; returns its layer once it has entered.
    PlayLayer* open() {
        AppPreference::shareInstance()->currentOption = kSeries;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(kPlant));
        engine::Director::shared()->drawFrame(kFrame);
        return layer();
    }
    static PlayLayer* layer() { return bench::BenchWorld::playLayer(); }
    static void tap(const engine::Vec2& design) {
        const float sx = float(kWidth) / 1280, sy = float(kHeight) / 720;
        engine::RefPtr<engine::Touch> touch(
            engine::Touch::create(1, {design.x * sx, kHeight - design.y * sy}));
        engine::TouchDispatcher* touches = engine::Director::shared()->getTouchDispatcher();
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
    }

  private:
    bench::BenchWorld world_;
};

using bench::millis;

void BM_BuildPlayScene(benchmark::State& state) {
    World world;
    if (!world.ok()) {
        state.SkipWithError("the content kit (with its server packs) is not built");
        return;
    }
    world.open();  // the sheets, once, as any earlier screen would have loaded them
    std::vector<double> ms;
    for (auto _ : state) {
        engine::Director::shared()->drawFrame(kFrame);
        const auto start = Clock::now();
        world.open();
        const auto elapsed = Clock::now() - start;
        ms.push_back(millis(elapsed));
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
        if (!World::layer()) state.SkipWithError("no play layer");
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

void BM_GrowthFrames(benchmark::State& state) {
    World world;
    if (!world.ok()) {
        state.SkipWithError("the content kit (with its server packs) is not built");
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::shared();
    const std::string prefix = world.storage() + "Images/crops1" + kPictureFolder;
    auto plantPicturesCached = [&] {
        int n = 0;
        for (int k = 1; k <= 15; ++k) n += cache->textureForKey(prefix + std::to_string(k) + ".png") ? 1 : 0;
        return n;
    };
    auto plantBytesCached = [&] {
        std::size_t bytes = 0;
        for (int k = 1; k <= 15; ++k)
            if (engine::Texture2D* t = cache->textureForKey(prefix + std::to_string(k) + ".png"))
                bytes += t->byteSize();
        return bytes;
    };

    double worstStage = 0, worstAny = 0, stageFrames = 0, stageSum = 0;
    std::size_t peakBytes = 0, peakPlantBytes = 0;
    int peakPlantPictures = 0;
    for (auto _ : state) {
        PlayLayer* play = world.open();
        const auto start = Clock::now();
        auto frame = [&] {
            const auto frameStart = Clock::now();
            engine::Director::shared()->drawFrame(kFrame);
            const double took = millis(Clock::now() - frameStart);
            PlantSprite* plant = play->getPlantSprite();
            const bool growing =
                plant && (plant->getPendingLoads() > 0 || plant->getNumberOfRunningActions() > 0);
            worstAny = std::max(worstAny, took);
            if (growing) {
                worstStage = std::max(worstStage, took);
                stageSum += took;
                ++stageFrames;
            }
            peakBytes = std::max(peakBytes, cache->totalBytes());
            peakPlantBytes = std::max(peakPlantBytes, plantBytesCached());
            peakPlantPictures = std::max(peakPlantPictures, plantPicturesCached());
            std::this_thread::sleep_until(frameStart + kFrameBudget);
        };
        for (int i = 0; i < 30; ++i) frame();
        while (play->getPlantSprite()->getStage() < PlantSprite::kLastStage) {
            const int before = play->getPlantSprite()->getStage();
            World::tap(play->propSprite1->getPosition());
            for (int i = 0;
                 i < 600 && !(play->isGrowFinished && play->getPlantSprite()->getStage() != before); ++i)
                frame();
            if (play->getPlantSprite()->getStage() == before) {
                state.SkipWithError("the plant did not grow");
                return;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["worst_stage_frame_ms"] = worstStage;
    state.counters["mean_stage_frame_ms"] = stageFrames ? stageSum / stageFrames : 0;
    state.counters["worst_frame_ms"] = worstAny;
    state.counters["peak_texture_MB"] = double(peakBytes) / (1024.0 * 1024.0);
    state.counters["peak_plant_picture_MB"] = double(peakPlantBytes) / (1024.0 * 1024.0);
    state.counters["peak_plant_pictures"] = peakPlantPictures;
}

BENCHMARK(BM_BuildPlayScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_GrowthFrames)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
