// Start-up and scene changes of the game.
//
//   StartupToFirstFrame/headless, /window: from the start of a fresh process to the first drawn
//     frame of the welcome screen (the process is this program run as a child: it starts
//     app::Program as the florimo program does, draws one frame and notes the time of that frame
//     on a system-wide clock). The window variants need a display: xvfb-run -a. window_gpu keeps
//     SDL's accelerated renderer whatever runs it (FLORIMO_WINDOW_RENDERER=gpu): on a display without
//     a GPU, the way every window started before the software window.
//   DestinationCreate/<scene>: the create() of the scene the loading screen leads to, after the
//     clean-up of unused frames and textures the loading screen does first.
//   DestinationFirstFrame/<scene>: the loading screen's hand-over as a user sees it: the scene
//     built, entered and drawn once.
//
// Resources: the content kit of the build (FLORIMO_CONTENT_DIR/packaged).
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/SceneFlow/Scenes.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "options.h"
#include "program.h"

extern char** environ;

namespace {

constexpr const char* kChildFlag = "--first-frame-child";
constexpr float kFrame = 1.0f / 60.0f;

std::string resourcesDir() {
    return std::string(FLORIMO_CONTENT_DIR) + "/packaged";
}

long long monotonicNanos() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec;
}

std::string storageDir() {
    static const std::string dir = [] {
        std::string d = (std::filesystem::temp_directory_path() / "florimo-bench-startup").string();
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// The program as main() makes it, on the build's content kit and a storage folder of its own.
std::unique_ptr<app::Program> makeProgram(bool window) {
    engine::setLogToStderr(false);
    const std::string resources = resourcesDir(), storage = storageDir();
    std::vector<const char*> argv = {"florimo", "--resources", resources.c_str(), "--storage",
                                     storage.c_str()};
    if (!window) argv.push_back("--headless");
    app::Options options;
    std::string error;
    if (app::parseOptions(int(argv.size()), argv.data(), options, error) != app::ParseResult::Run) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return nullptr;
    }
    return std::make_unique<app::Program>(std::move(options));
}

// The child: the program's own start, its first frame, then tell the parent when that was done.
int runChild(bool window, int fd) {
    std::unique_ptr<app::Program> program = makeProgram(window);
    if (!program || program->start() != 0) return 1;
    engine::Director::shared()->drawFrame(kFrame);
    const long long done = monotonicNanos();
    const bool welcome = engine::Director::shared()->getRunningScene() != nullptr;
    char line[64];
    const int n = std::snprintf(line, sizeof line, "%lld %d\n", done, welcome ? 1 : 0);
    if (write(fd, line, std::size_t(n)) != n) return 1;
    std::_Exit(0);  // the measurement ends at the frame; tearing down is not start-up
}

void StartupToFirstFrame(benchmark::State& state, bool window, const char* windowRenderer = nullptr) {
    if (window && !std::getenv("DISPLAY")) {
        state.SkipWithError("no display (run under xvfb-run -a)");
        return;
    }
    char self[4096];
    const ssize_t len = readlink("/proc/self/exe", self, sizeof self - 1);
    if (len <= 0) {
        state.SkipWithError("cannot find this program");
        return;
    }
    self[len] = '\0';
    for (auto _ : state) {
        int fds[2];
        if (pipe(fds) != 0) {
            state.SkipWithError("pipe");
            return;
        }
        const std::string fd = std::to_string(fds[1]);
        const char* argv[] = {self, kChildFlag, window ? "window" : "headless", fd.c_str(), nullptr};
        pid_t pid = 0;
        if (windowRenderer) setenv("FLORIMO_WINDOW_RENDERER", windowRenderer, 1);
        const long long start = monotonicNanos();
        const int spawned = posix_spawn(&pid, self, nullptr, nullptr, const_cast<char**>(argv), environ);
        if (windowRenderer) unsetenv("FLORIMO_WINDOW_RENDERER");
        if (spawned != 0) {
            state.SkipWithError("cannot start the child");
            return;
        }
        close(fds[1]);
        char buffer[64] = {};
        const ssize_t got = read(fds[0], buffer, sizeof buffer - 1);
        close(fds[0]);
        int status = 0;
        waitpid(pid, &status, 0);
        long long done = 0;
        int welcome = 0;
        if (got <= 0 || std::sscanf(buffer, "%lld %d", &done, &welcome) != 2 || !welcome) {
            state.SkipWithError("the child drew no welcome screen");
            return;
        }
        state.SetIterationTime(double(done - start) / 1e9);
    }
}

// The program started once in this process, for the scene benchmarks.
void ensureLaunched() {
    static app::Program* program = [] {
        app::Program* p = makeProgram(false).release();
        if (p && p->start() == 0) engine::Director::shared()->drawFrame(kFrame);
        return p;
    }();
    (void)program;
}

engine::Scene* createScene(SceneType type) {
    switch (type) {
        case kSceneTypeMainMenu:
            return MainMenuScene::create();
        case kSceneTypeHome:
            return HomeLayerScene::create();
        default:
            return MainPlayScene::create();
    }
}

void prepareDestination(SceneType type) {
    // The cucumber: its pictures ship with the app.
    AppPreference::shareInstance()->currentOption = kPlantOptionVegetable1;
    AppManager::shareInstance()->setMainPlaySceneID(PlantType(0));
    engine::SpriteFrameCache::shared()->removeUnusedSpriteFrames();
    engine::TextureCache::shared()->removeUnusedTextures();
    (void)type;
}

void DestinationCreate(benchmark::State& state, SceneType type) {
    ensureLaunched();
    for (auto _ : state) {
        prepareDestination(type);
        const auto start = std::chrono::steady_clock::now();
        engine::Scene* scene = createScene(type);
        const auto end = std::chrono::steady_clock::now();
        if (!scene) {
            state.SkipWithError("the scene could not be built");
            return;
        }
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
        engine::AutoreleasePool::shared().drain();  // destroys the scene
    }
}

void DestinationFirstFrame(benchmark::State& state, SceneType type) {
    ensureLaunched();
    engine::Director* director = engine::Director::shared();
    for (auto _ : state) {
        // Start from the loading screen, as the hub does.
        AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
        director->drawFrame(kFrame);
        prepareDestination(type);
        const auto start = std::chrono::steady_clock::now();
        AppManager::shareInstance()->runSceneWithId(type, PlantType(0));
        director->drawFrame(kFrame);
        const auto end = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(end - start).count());
    }
}

}  // namespace

BENCHMARK_CAPTURE(StartupToFirstFrame, headless, false)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(20);
BENCHMARK_CAPTURE(StartupToFirstFrame, window, true)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(StartupToFirstFrame, window_gpu, true, "gpu")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(10);
BENCHMARK_CAPTURE(DestinationCreate, menu, kSceneTypeMainMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DestinationCreate, home, kSceneTypeHome)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DestinationCreate, play, kSceneTypeMainPlay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DestinationFirstFrame, menu, kSceneTypeMainMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DestinationFirstFrame, home, kSceneTypeHome)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(DestinationFirstFrame, play, kSceneTypeMainPlay)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0)
        return runChild(std::strcmp(argv[2], "window") == 0, std::atoi(argv[3]));
    if (!std::getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
