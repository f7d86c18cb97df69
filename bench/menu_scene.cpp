// The plant menu on the real content kit, headless at 1280 x 720:
//   BM_BuildMenuScene   building the menu of the 16 vegetables (sheets already loaded, as after
//                       a first visit): the layer with its buttons, names, badges and focus points,
//                       and the frame that switches to it and draws it;
//   BM_KeyToNextFrame   a remote key from another thread (as a host's UI thread sends it) to the
//                       frame that shows its effect: the hand moved one plant on; `next_frame` is 1
//                       when the very next frame drew the hand at its new place;
//   BM_OpenGardenBook   the garden book opened on the home screen with all 66 plants grown and every
//                       character written (147 stickers): building it and the frame that shows it,
//                       its pictures decoded and handed to the renderer while the home screen was up
//                       (as on a device; `home_worst_later_frame_ms` is the home's worst frame
//                       meanwhile), the first opening after the start and the worst of the frames
//                       after an opening that build the book's lower sections;
//   BM_OpenGardenBookCold the same with the book's pictures not decoded yet.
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
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "menu/GardenCharacters.h"
#include "menu/GardenProgress.h"
#include "menu/HomeLayer.h"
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

HomeLayer* homeLayer() {
    engine::Scene* scene = engine::Director::shared()->getRunningScene();
    if (!scene || scene->getChildren().empty()) return nullptr;
    return dynamic_cast<HomeLayer*>(scene->getChildren().front().get());
}

// Everything grown and written, then the home screen as after any start but the first.
bool openedFullGarden(benchmark::State& state, const bench::BenchWorld& world) {
    if (!world.error().empty()) {
        state.SkipWithError(world.error().c_str());
        return false;
    }
    GardenProgress progress;
    for (const PlantEntry& plant : kPlants) progress.markGrown(plant.series, plant.index);
    for (const CharacterSlot& slot : characterSlots()) progress.markWritten(slot.character);
    progress.save(world.storage());
    AppPreference::shareInstance()->setIsFirstStart(false);
    AppManager::shareInstance()->runSceneWithId(kSceneTypeHome);
    // The home screen's first 0.75 s, while it prepares the book: its first frame (which here also
    // waits for the pictures' decoding: the bench world is deterministic) and its worst after that.
    double first = 0, worst = 0;
    for (int k = 0; k < 45; ++k) {
        const auto before = Clock::now();
        engine::Director::shared()->drawFrame(kFrame);
        (k == 0 ? first : worst) = std::max(k == 0 ? first : worst, millis(Clock::now() - before));
    }
    state.counters["home_first_frame_ms"] = first;
    state.counters["home_worst_later_frame_ms"] = worst;
    if (!homeLayer()) {
        state.SkipWithError("no home screen");
        return false;
    }
    return true;
}

void openGardenBook(benchmark::State& state, bool cold) {
    bench::BenchWorld world("vegetable1", nullptr, /*deterministic=*/true, "florimo-garden-bench");
    if (!openedFullGarden(state, world)) return;
    engine::Director* director = engine::Director::shared();
    std::vector<double> build, frame, rest;
    for (auto _ : state) {
        state.PauseTiming();
        if (cold) {
            engine::SpriteFrameCache::shared()->removeSpriteFramesFromFile(GardenBook::kSheet);
            engine::TextureCache::shared()->removeTextureForKey(GardenBook::kSheetPicture);
            engine::TextureCache::shared()->removeTextureForKey(GardenBook::kPagePicture);
        }
        director->drawFrame(kFrame);
        HomeLayer* home = homeLayer();
        state.ResumeTiming();

        const auto start = Clock::now();
        home->openGardenBook();
        const auto built = Clock::now();
        director->drawFrame(kFrame);
        const auto drawn = Clock::now();
        build.push_back(millis(built - start));
        frame.push_back(millis(drawn - built));
        state.SetIterationTime(std::chrono::duration<double>(drawn - start).count());

        state.PauseTiming();
        GardenBook* book = home->getGardenBook();
        if (!book) {
            state.SkipWithError("no garden book");
            return;
        }
        double worst = 0;
        while (!book->isFullyBuilt()) {
            const auto before = Clock::now();
            director->drawFrame(kFrame);
            worst = std::max(worst, millis(Clock::now() - before));
        }
        rest.push_back(worst);
        book->close();
        director->drawFrame(kFrame);
        state.ResumeTiming();
    }
    std::vector<double> total;
    for (std::size_t k = 0; k < build.size(); ++k) total.push_back(build[k] + frame[k]);
    // The first open after the program started also opens the book's font sizes.
    state.counters["first_open_ms"] = total.front();
    state.counters["first_build_ms"] = build.front();
    for (auto* v : {&build, &frame, &rest, &total}) std::sort(v->begin(), v->end());
    state.counters["open_median_ms"] = total[total.size() / 2];
    state.counters["open_worst_ms"] = total.back();
    state.counters["build_median_ms"] = build[build.size() / 2];
    state.counters["first_frame_median_ms"] = frame[frame.size() / 2];
    state.counters["later_frames_worst_ms"] = rest.back();
}

void BM_OpenGardenBook(benchmark::State& state) {
    openGardenBook(state, false);
}
void BM_OpenGardenBookCold(benchmark::State& state) {
    openGardenBook(state, true);
}

BENCHMARK(BM_BuildMenuScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenGardenBook)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(30);
BENCHMARK(BM_OpenGardenBookCold)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK(BM_KeyToNextFrame)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

BENCHMARK_MAIN();
