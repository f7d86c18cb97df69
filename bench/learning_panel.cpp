// The learning panel on the real content kit, headless at 1280 x 720, with the lavender (薰衣草):
// its first character, 薰, has the longest writing (19 frames).
//   BM_EnterPlayWithPanel  the frame that builds and enters a play scene with its characters,
//                          labels and encyclopaedia panel;
//   BM_LongestWriting      from the touch on 薰 to the end of its writing at 60 frames a second: the
//                          worst frame (the touch loads all 19 frames), and the texture cache's bytes
//                          at rest, at the peak of the writing and after it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "bench_world.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/director.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr auto kFrameBudget = std::chrono::microseconds(16667);
constexpr PlantOption kSeries = kPlantOptionFlower2;
constexpr int kPlant = 4;  // lavender

using bench::millis;

class World {
  public:
    World()
        : world_(AppPreference::getOptionName(kSeries), "lavender", /*deterministic=*/false,
                 "florimo-learning-bench") {}
    bool ok() const { return world_.error().empty(); }

    static PlayLayer* open() {
        AppPreference::shareInstance()->currentOption = kSeries;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(kPlant));
        engine::Director::shared()->drawFrame(kFrame);
        return bench::BenchWorld::playLayer();
    }
    // A remote-control touch (id -1, engine coordinates) at the sprite's lower-left corner.
    static void touch(WordSprite* sprite) {
        const engine::Vec2 corner = sprite->boundingBox().origin;
        const float sx = float(bench::BenchWorld::kWidth) / 1280,
                    sy = float(bench::BenchWorld::kHeight) / 720;
        engine::RefPtr<engine::Touch> t(engine::Touch::create(-1, {corner.x * sx, corner.y * sy}));
        engine::TouchDispatcher* touches = engine::Director::shared()->getTouchDispatcher();
        touches->dispatch(t.get(), engine::TouchDispatcher::Phase::Began);
        touches->dispatch(t.get(), engine::TouchDispatcher::Phase::Ended);
    }

  private:
    bench::BenchWorld world_;
};

void BM_EnterPlayWithPanel(benchmark::State& state) {
    World world;
    if (!world.ok()) {
        state.SkipWithError("the content kit (with its server packs) is not built");
        return;
    }
    World::open();  // the sheets, once, as the screens before would have loaded them
    std::vector<double> ms;
    for (auto _ : state) {
        engine::Director::shared()->drawFrame(kFrame);
        const auto start = Clock::now();
        PlayLayer* play = World::open();
        const auto elapsed = Clock::now() - start;
        if (!play || !play->wordSprite3 || !play->rhymeTextLayer) state.SkipWithError("no panel");
        ms.push_back(millis(elapsed));
        state.SetIterationTime(std::chrono::duration<double>(elapsed).count());
    }
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
}

// Bytes and count of a character's frames in the texture cache.
std::pair<std::size_t, int> writingBytes(const WordSprite* sprite) {
    std::size_t bytes = 0;
    int count = 0;
    for (int f = 1; f <= sprite->getFrameCount(); ++f)
        if (engine::Texture2D* t = engine::TextureCache::shared()->textureForKey(
                sprite->getFramePrefix() + std::to_string(f) + ".png")) {
            bytes += t->byteSize();
            ++count;
        }
    return {bytes, count};
}

void BM_LongestWriting(benchmark::State& state) {
    World world;
    if (!world.ok()) {
        state.SkipWithError("the content kit (with its server packs) is not built");
        return;
    }
    engine::TextureCache* cache = engine::TextureCache::shared();
    double worst = 0, sum = 0, frames = 0, touchMs = 0;
    std::size_t atRest = 0, peak = 0, after = 0, framesPeak = 0;
    int framesAfter = 0;
    for (auto _ : state) {
        PlayLayer* play = World::open();
        for (int i = 0; i < 60; ++i) engine::Director::shared()->drawFrame(kFrame);  // the entry settles
        WordSprite* xun = play ? play->wordSprite1 : nullptr;
        if (!xun || xun->getFrameCount() != 19) {
            state.SkipWithError("no 19-frame character");
            return;
        }
        // The last iteration's figures: the first one also sees the screen's own background loads.
        atRest = cache->totalBytes();
        peak = atRest;
        const auto start = Clock::now();
        auto frame = [&](bool withTouch) {
            const auto frameStart = Clock::now();
            if (withTouch) {
                World::touch(xun);
                touchMs = std::max(touchMs, millis(Clock::now() - frameStart));
            }
            engine::Director::shared()->drawFrame(kFrame);
            const double took = millis(Clock::now() - frameStart);
            worst = std::max(worst, took);
            sum += took;
            ++frames;
            peak = std::max(peak, cache->totalBytes());
            framesPeak = std::max(framesPeak, writingBytes(xun).first);
            std::this_thread::sleep_until(frameStart + kFrameBudget);
        };
        frame(true);
        while (xun->isWriting()) frame(false);
        after = cache->totalBytes();
        framesAfter = writingBytes(xun).second;
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["touch_ms"] = touchMs;  // the touch alone: the 19 frames loaded
    state.counters["mean_frame_ms"] = frames ? sum / frames : 0;
    state.counters["texture_at_rest_MB"] = double(atRest) / (1024.0 * 1024.0);
    state.counters["texture_peak_MB"] = double(peak) / (1024.0 * 1024.0);
    state.counters["texture_after_MB"] = double(after) / (1024.0 * 1024.0);
    state.counters["writing_frames_peak_KB"] = double(framesPeak) / 1024.0;  // 薰's own frames
    state.counters["writing_frames_after"] = framesAfter;
}

BENCHMARK(BM_EnterPlayWithPanel)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_LongestWriting)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
