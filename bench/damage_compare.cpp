// Frames that redraw only what changed, beside frames drawn whole, in one run, on the real game and
// kit, 1920 x 1080 unless said otherwise:
//
//   HeadlessFrame/<activity>/<mode>   one frame into the memory surface while the screen is idle (the
//                                     welcome screen), and on the cucumber's
//                                     play screen while a character writes itself, while the plant
//                                     grows a stage (its tools keep swelling meanwhile) and while a
//                                     finger writes on the practice board (the frames of its moves)
//   WindowFrame/<activity>/<mode>     growth and the practice board in a window (needs a display:
//                                     xvfb-run, below)
//   FrameBySize/<where>/<size>/<mode> growth frames at 640x360 .. 3840x2160, headless and in a window
//   RoadCpu/<where>/<mode>            the program's whole CPU (user + system, its own process) for a
//                                     scripted 60 s road of writing and growth: headless on the
//                                     virtual clock, and in a window in real time
//
// Modes: damage (the default), full (--full-redraw); in a window also gpu_damage and gpu_full, SDL's
// accelerated renderer (FLORIMO_WINDOW_RENDERER=gpu; on a display without a GPU it runs on a
// software GL, which is how every window drew before). Counters: median_ms and p99_ms of a frame,
// drawn_pct (the screen's share a frame drew, on average), cpu_s and wall_s of a road.
//
//   xvfb-run -a -s "-screen 0 3840x2160x24" ./damage_compare
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "bench_world.h"
#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/touch.h"
#include "practice/PracticeBoard.h"
#include "practice/StrokeCharacter.h"
#include "practice/StrokeMatcher.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

constexpr float kFrame = 1.0f / 60;
constexpr const char* kUnusedServer = "http://127.0.0.1:9";  // nothing listens: no pack is fetched

enum class Activity { Idle, Writing, Growth, Practice };
enum class Mode { Damage, Full, GpuDamage, GpuFull };

bool hasDisplay() {
    const char* display = std::getenv("DISPLAY");
    return display && *display;
}

// The renderer choice of a window made after this call.
void chooseWindowRenderer(Mode mode) {
    if (mode == Mode::GpuDamage || mode == Mode::GpuFull) {
        setenv("FLORIMO_WINDOW_RENDERER", "gpu", 1);
    } else {
        unsetenv("FLORIMO_WINDOW_RENDERER");
    }
}

struct Frames {
    std::vector<double> ms;
    double drawnShare = 0;  // summed over the frames

    double percentile(double p) const {
        if (ms.empty()) return 0;
        std::vector<double> sorted = ms;
        std::sort(sorted.begin(), sorted.end());
        return sorted[std::min(sorted.size() - 1, std::size_t(p * double(sorted.size())))];
    }
    void report(benchmark::State& state) const {
        state.counters["median_ms"] = percentile(0.5);
        state.counters["p99_ms"] = percentile(0.99);
        state.counters["drawn_pct"] = ms.empty() ? 0 : 100 * drawnShare / double(ms.size());
        state.counters["frames"] = double(ms.size());
    }
};

// A remote-control touch (id -1, engine coordinates) on the middle of a node.
void touchNode(engine::Node* node) {
    const engine::Rect box = node->boundingBox();
    const engine::Vec2 middle = node->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    engine::RefPtr<engine::Touch> touch(engine::Touch::create(-1, middle));
    engine::TouchDispatcher* touches = engine::Director::shared()->getTouchDispatcher();
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
}

// One timed frame, with the share of the screen it drew.
void timedFrame(Frames& frames) {
    engine::Director* director = engine::Director::shared();
    const auto start = Clock::now();
    director->drawFrame(kFrame);
    frames.ms.push_back(bench::millis(Clock::now() - start));
    const engine::Size size = director->getWinSize();
    double drawn = 0;
    for (const engine::PixelRect& area : director->getLastDrawnAreas()) drawn += double(area.area());
    frames.drawnShare += drawn / (double(size.width) * double(size.height));
}

// A finger writing on the practice board: the character's first three strokes through their
// medians, one move a frame. Only the frames of the touch's beginning and moves are timed (a release
// is judged and redraws the character). False when the board or its data are missing or a stroke
// was not matched.
bool writeOnBoard(PlayLayer* play, Frames& frames) {
    engine::Director* director = engine::Director::shared();
    play->openPracticeBoard();
    PracticeBoard* board = play->getPracticeBoard();
    if (!board) return false;
    for (int i = 0; i < 30; ++i) director->drawFrame(kFrame);
    const auto text =
        engine::FileUtils::shared()->readText(strokeDataPath(play->wordSprite1->getFramePrefix()));
    StrokeCharacter data;
    std::string error;
    if (!text || !parseStrokeData(*text, data, error)) return false;
    const engine::Size win = director->getWinSize();
    auto view = [&](const StrokePoint& point) {
        const engine::Vec2 design = PracticeBoard::designPoint(point);
        return engine::Vec2(design.x * win.width / 1280, win.height - design.y * win.height / 720);
    };
    engine::TouchDispatcher* touches = director->getTouchDispatcher();
    const std::size_t strokes = std::min<std::size_t>(3, data.getStrokeCount());
    for (std::size_t k = 0; k < strokes && board->getStrokeIndex() == k; ++k) {
        const StrokeLine line = resampleLine(data.medians[k], 40);
        engine::RefPtr<engine::Touch> touch(engine::Touch::create(1, view(line[0])));
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
        timedFrame(frames);
        for (std::size_t i = 1; i < line.size(); ++i) {
            touch->setLocationInView(view(line[i]));
            touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Moved);
            timedFrame(frames);
        }
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
        director->drawFrame(kFrame);
    }
    return strokes > 0 && board->getStrokeIndex() == strokes;
}

// The cucumber's play screen in a world of that screen, settled; then the activity's frames.
void measure(benchmark::State& state, Activity activity, Mode mode, bench::BenchWorld::Screen screen) {
    if (screen.window && !hasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    chooseWindowRenderer(mode);
    Frames frames;
    for (auto _ : state) {
        bench::BenchWorld world("vegetable1", nullptr, /*deterministic=*/true, "florimo-damage-bench",
                                kUnusedServer, screen);
        engine::Director* director = engine::Director::shared();
        director->setFullRedraw(mode == Mode::Full || mode == Mode::GpuFull);
        if (activity == Activity::Idle) {
            // The welcome screen, which nothing moves on for its 2.3 s.
            if (!world.error().empty()) {
                state.SkipWithError(world.error().c_str());
                return;
            }
            for (int i = 0; i < 10; ++i) director->drawFrame(kFrame);
            const auto start = Clock::now();
            for (int i = 0; i < 120; ++i) timedFrame(frames);
            state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
            director->setFullRedraw(false);
            continue;
        }
        if (!world.error().empty() || !openFlorimoPlant("vegetable1", 0)) {
            state.SkipWithError(world.error().empty() ? "the plant did not open" : world.error().c_str());
            return;
        }
        for (int i = 0; i < 6 * 60 && !bench::BenchWorld::playLayer(); ++i) director->drawFrame(kFrame);
        // The entry, the name read and the first prompt; before the texts start to scroll.
        for (int i = 0; i < 5 * 60; ++i) director->drawFrame(kFrame);
        PlayLayer* play = bench::BenchWorld::playLayer();
        if (!play || !play->wordSprite1 || !play->propSprite1) {
            state.SkipWithError("the play screen did not open");
            return;
        }
        const auto start = Clock::now();
        switch (activity) {
            case Activity::Idle:
                break;
            case Activity::Writing:
                touchNode(play->wordSprite1);
                for (int i = 0; i < 120; ++i) timedFrame(frames);
                break;
            case Activity::Practice:
                if (!writeOnBoard(play, frames)) state.SkipWithError("the board's strokes were not matched");
                break;
            case Activity::Growth: {
                const int before = play->getPlantSprite()->getStage();
                touchNode(play->propSprite1.get());
                for (int i = 0;
                     i < 10 * 60 && !(play->isGrowFinished && play->getPlantSprite()->getStage() != before);
                     ++i)
                    timedFrame(frames);
                if (play->getPlantSprite()->getStage() == before)
                    state.SkipWithError("the plant did not grow");
                break;
            }
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        director->setFullRedraw(false);
    }
    unsetenv("FLORIMO_WINDOW_RENDERER");
    frames.report(state);
}

const char* modeName(Mode mode) {
    switch (mode) {
        case Mode::Damage:
            return "damage";
        case Mode::Full:
            return "full";
        case Mode::GpuDamage:
            return "gpu_damage";
        case Mode::GpuFull:
            return "gpu_full";
    }
    return "?";
}

// ---- The program's whole CPU over a road --------------------------------------------------------

std::string programPath() {
    std::error_code ec;
    return (fs::read_symlink("/proc/self/exe", ec).parent_path() / "florimo").string();
}

// 60 s: each character written and a tool used, six times, as a child who plays.
std::string roadScript() {
    std::string script = "wait 6\n";
    for (int stage = 0; stage < 6; ++stage) {
        script += "tap 230 580\nwait 3\n";
        script += stage == 1 ? "tap 1205 468\n" : "tap 1205 578\n";
        script += "wait 6\n";
    }
    return script + "quit\n";
}

void BM_RoadCpu(benchmark::State& state, bool window, Mode mode) {
    if (window && !hasDisplay()) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    const fs::path dir = fs::temp_directory_path() / "florimo-damage-road";
    double cpu = 0, wall = 0;
    for (auto _ : state) {
        std::error_code ec;
        fs::remove_all(dir, ec);
        fs::create_directories(dir / "storage");
        std::ofstream(dir / "road.txt") << roadScript();
        std::vector<std::string> args = {programPath(),
                                         "--size",
                                         "1920x1080",
                                         "--resources",
                                         std::string(FLORIMO_CONTENT_DIR) + "/packaged",
                                         "--storage",
                                         (dir / "storage").string(),
                                         "--server",
                                         kUnusedServer,
                                         "--script",
                                         (dir / "road.txt").string(),
                                         "--open",
                                         "vegetable1",
                                         "0"};
        if (!window) args.push_back("--headless");
        if (mode == Mode::Full || mode == Mode::GpuFull) args.push_back("--full-redraw");
        const auto start = Clock::now();
        const pid_t child = fork();
        if (child == 0) {
            if (mode == Mode::GpuDamage || mode == Mode::GpuFull) setenv("FLORIMO_WINDOW_RENDERER", "gpu", 1);
            setenv("SDL_AUDIODRIVER", "dummy", 1);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            if (std::freopen("/dev/null", "w", stdout) && std::freopen("/dev/null", "w", stderr)) {
                execv(argv[0], argv.data());
            }
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        wall = std::chrono::duration<double>(Clock::now() - start).count();
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the program failed");
            return;
        }
        cpu = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
              double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        state.SetIterationTime(wall);
        fs::remove_all(dir, ec);
    }
    state.counters["cpu_s"] = cpu;
    state.counters["wall_s"] = wall;
}

void registerAll() {
    constexpr Activity kActivities[] = {Activity::Idle, Activity::Writing, Activity::Growth,
                                        Activity::Practice};
    constexpr const char* kActivityNames[] = {"idle", "writing", "growth", "practice"};
    const bench::BenchWorld::Screen hd{1920, 1080, false};
    for (int a = 0; a < 4; ++a) {
        for (Mode mode : {Mode::Damage, Mode::Full}) {
            benchmark::RegisterBenchmark(
                (std::string("HeadlessFrame/") + kActivityNames[a] + "/" + modeName(mode)).c_str(),
                [=](benchmark::State& s) { measure(s, kActivities[a], mode, hd); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    for (int a : {2, 3}) {
        for (Mode mode : {Mode::Damage, Mode::Full, Mode::GpuDamage, Mode::GpuFull}) {
            benchmark::RegisterBenchmark(
                (std::string("WindowFrame/") + kActivityNames[a] + "/" + modeName(mode)).c_str(),
                [=](benchmark::State& s) {
                    measure(s, kActivities[a], mode, {1920, 1080, true});
                })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kMillisecond);
        }
    }
    constexpr int kSizes[][2] = {{640, 360}, {1280, 720}, {1920, 1080}, {2560, 1440}, {3840, 2160}};
    for (bool window : {false, true}) {
        for (const auto& size : kSizes) {
            for (Mode mode : {Mode::Damage, Mode::Full}) {
                const bench::BenchWorld::Screen screen{size[0], size[1], window};
                benchmark::RegisterBenchmark(
                    (std::string("FrameBySize/") + (window ? "window/" : "headless/") +
                     std::to_string(size[0]) + "x" + std::to_string(size[1]) + "/" + modeName(mode))
                        .c_str(),
                    [=](benchmark::State& s) { measure(s, Activity::Growth, mode, screen); })
                    ->Iterations(1)
                    ->UseManualTime()
                    ->Unit(benchmark::kMillisecond);
            }
        }
    }
    for (bool window : {false, true}) {
        for (Mode mode : {Mode::Damage, Mode::Full, Mode::GpuFull}) {
            if (!window && mode == Mode::GpuFull) continue;
            benchmark::RegisterBenchmark(
                (std::string("RoadCpu/") + (window ? "window/" : "headless/") + modeName(mode)).c_str(),
                [=](benchmark::State& s) { BM_RoadCpu(s, window, mode); })
                ->Iterations(1)
                ->UseManualTime()
                ->Unit(benchmark::kSecond);
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    registerAll();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
