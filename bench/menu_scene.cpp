// The plant menu on the real content kit, headless at 1280 x 720:
//   BM_BuildMenuScene   building the menu of the 16 vegetables (sheets already loaded, as after
//                       a first visit): the layer with its buttons, names, badges and focus points,
//                       and the frame that switches to it and draws it;
//   BM_KeyToNextFrame   a remote key from another thread (as a host's UI thread sends it) to the
//                       frame that shows its effect: the hand moved one plant on; `next_frame` is 1
//                       when the very next frame drew the hand at its new place.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "desktop/native_entry.h"
#include "engine/image.h"
#include "menu/MenuLayer.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr float kFrame = 1.0f / 60;

using bench::millis;

MenuLayer* menuLayer() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<MenuLayer*>(scene->getChildren().front().get());
}

void openVegetables() {
    AppPreference::shareInstance()->currentOption = kPlantOptionVegetable1;
    AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
}

// The menu of the vegetables, running; false (the run skipped) without the content kit.
bool openedVegetables(benchmark::State& state, const bench::BenchWorld& world) {
    if (!world.error().empty()) {
        state.SkipWithError(world.error().c_str());
        return false;
    }
    openVegetables();
    engine::Director::shared()->drawFrame(kFrame);
    return true;
}

void BM_BuildMenuScene(benchmark::State& state) {
    bench::BenchWorld world("vegetable1", nullptr, /*deterministic=*/true, "florimo-menu-bench");
    if (!openedVegetables(state, world)) return;
    std::vector<double> build, frame;
    for (auto _ : state) {
        const auto start = Clock::now();
        openVegetables();
        const auto built = Clock::now();
        engine::Director::shared()->drawFrame(kFrame);
        const auto drawn = Clock::now();
        build.push_back(millis(built - start));
        frame.push_back(millis(drawn - built));
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());
        if (!menuLayer() || menuLayer()->getShownCategory() != 10) state.SkipWithError("no vegetables menu");
    }
    std::sort(build.begin(), build.end());
    std::sort(frame.begin(), frame.end());
    state.counters["build_median_ms"] = build[build.size() / 2];
    state.counters["build_worst_ms"] = build.back();
    state.counters["first_frame_median_ms"] = frame[frame.size() / 2];
}

// Pixels of the frame last drawn inside a design rectangle (the hand's picture), as one number.
uint64_t checksum(engine::Renderer& renderer, const engine::Rect& design) {
    engine::Image image;
    if (!renderer.readPixels(image)) return 0;
    uint64_t sum = 1469598103934665603ull;
    for (int y = int(design.minY()); y < int(design.maxY()); ++y)
        for (int x = int(design.minX()); x < int(design.maxX()); ++x) {
            const std::size_t i =
                (std::size_t(image.height - 1 - y) * std::size_t(image.width) + std::size_t(x)) * 4;
            sum = (sum ^ image.rgba[i] ^ (uint64_t(image.rgba[i + 1]) << 8) ^
                   (uint64_t(image.rgba[i + 2]) << 16)) *
                  1099511628211ull;
        }
    return sum;
}

void BM_KeyToNextFrame(benchmark::State& state) {
    bench::BenchWorld world("vegetable1", nullptr, /*deterministic=*/true, "florimo-menu-key-bench");
    if (!world.error().empty()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    openVegetables();
    engine::Director* director = engine::Director::shared();
    Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, kControlKeyDown);  // the first plant
    director->drawFrame(kFrame);
    std::vector<double> ms;
    int nextFrame = 1;
    for (auto _ : state) {
        state.PauseTiming();
        MenuLayer* menu = menuLayer();
        // Back on the first plant, so Right moves the hand to the second one.
        if (menu->getFocusItem()->getTag() != MenuLayer::kPlantFocusTagBase)
            Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, kControlKeyLeft);
        director->drawFrame(kFrame);
        engine::Node* target = menu->getChildByTag(MenuLayer::kPlantFocusTagBase + 1);
        const engine::Rect hand = target->boundingBox();
        const uint64_t before = checksum(world.renderer(), hand);
        state.ResumeTiming();

        const auto start = Clock::now();
        std::thread host(
            [] { Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, kControlKeyRight); });
        host.join();
        director->drawFrame(kFrame);
        ms.push_back(millis(Clock::now() - start));

        state.PauseTiming();
        if (menu->getFocusItem() != target || checksum(world.renderer(), hand) == before) nextFrame = 0;
        state.ResumeTiming();
    }
    std::sort(ms.begin(), ms.end());
    state.counters["key_to_drawn_median_ms"] = ms[ms.size() / 2];
    state.counters["next_frame"] = nextFrame;
}

BENCHMARK(BM_BuildMenuScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_KeyToNextFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
