// The pack downloader, measured as the game uses it (a main thread at 60 frames a second pumping
// the workers' messages). Modes, each a whole process so it can be timed beside its yardstick by
// bench/pack_compare.sh:
//
//   pack_fetch fetch URL FILE        one transfer into FILE (no unpacking)      vs  curl -s -o FILE URL;
//                                    prints its seconds from the request to the transfer's end
//                                    and to the result on the main thread
//   pack_fetch unzip ZIP FOLDER      unpacking ZIP into FOLDER (the zip kept)  vs  unzip -q -o ZIP -d FOLDER
//   pack_fetch frames SERVER         the worst main-thread frame on the home screen while the voice
//                                    packs download and unpack (prints its figures); frames-system-toasts
//                                    the same with toasts drawn outside the game, as on a phone
//   pack_fetch install SERVER        a fresh install entering the plant menu: seconds until every
//                                    pack is on the device (prints its figures); install-headless
//                                    the same with frames back to back, as the headless program
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/DataCenter.h"
#include "download/ImgZipGetter.h"
#include "engine/director.h"
#include "engine/log.h"
#include "host/bridge.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;
constexpr double kFrame = 1.0 / 60;

struct Outcome : LoadDelegateProtocol {
    bool done = false, failed = false;
    void onError(LoadErrorCode) override { done = failed = true; }
    void onSuccess() override { done = true; }
};

// Frames at 60 a second (as in a window), or back to back (`paced` false: as the headless program's
// virtual clock), until `finished` says so; every frame's duration in milliseconds.
template <class Finished>
std::vector<double> runFrames(Finished finished, double limitSeconds, bool paced = true) {
    std::vector<double> frames;
    const Clock::time_point start = Clock::now();
    Clock::time_point next = start;
    while (!finished() && Clock::now() - start < std::chrono::duration<double>(limitSeconds)) {
        const Clock::time_point before = Clock::now();
        engine::Director::shared()->drawFrame(float(kFrame));
        frames.push_back(std::chrono::duration<double, std::milli>(Clock::now() - before).count());
        next += std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrame));
        // Done at the end of the frame that finished it, not after the wait for the next one.
        if (paced && !finished()) std::this_thread::sleep_until(next);
    }
    return frames;
}

int fetch(const std::string& url, const std::string& file) {
    engine::setLogToStderr(false);
    const std::string folder = fs::absolute(file).parent_path().string() + "/";
    host::Bridge::shared().registerStaticMethod(
        host::kHostClass, "getSdPath", host::kSigVoidToString,
        [folder](const std::vector<host::Value>&) -> host::Value { return folder; });
    // The file is far larger than any pack, so the throughput is not start-up.
    ImgZipGetter::Limits limits = ImgZipGetter::getLimits();
    limits.maxPackBytes = uint64_t(1) << 34;
    ImgZipGetter::setLimits(limits);
    Outcome outcome;
    engine::RefPtr<ImgZipGetter> getter(ImgZipGetter::create());
    getter->setDelegate(&outcome);
    // Timed from the request, without the start-up of a process that links the whole game: to the
    // end of the transfer on its worker (its "CURLE_OK" line), and to the result on the main thread,
    // which the pump hands over a frame at a time.
    const Clock::time_point start = Clock::now();
    std::atomic<double> transferred{0};
    const int sink = engine::addLogSink([&](const std::string& line) {
        if (line == "CURLE_OK") transferred = std::chrono::duration<double>(Clock::now() - start).count();
    });
    getter->download(url, fs::path(file).filename().string(), false);
    runFrames([&] { return outcome.done; }, 600);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    engine::removeLogSink(sink);
    if (!outcome.done || outcome.failed) return 1;
    std::printf("%.4f %.4f\n", transferred.load(), seconds);
    return 0;
}

int unzip(const std::string& zip, const std::string& folder) {
    engine::setLogToStderr(false);
    fs::create_directories(folder);
    // The unpacking removes the zip it read: it reads a second name of the same file.
    const std::string copy = folder + "/" + fs::path(zip).filename().string();
    fs::remove(copy);
    if (::link(zip.c_str(), copy.c_str()) != 0) fs::copy_file(zip, copy);
    ImgZipGetter::UnzipArgs args;
    args.zipPath = copy;
    args.targetFolder = folder + "/";
    // One zip of every pack's entries: beyond the limits of a single pack.
    args.limits.maxEntries = 1 << 20;
    args.limits.maxUnpackedBytes = uint64_t(1) << 34;
    return ImgZipGetter::uncompress(args) ? 0 : 1;
}

void printFrames(const char* what, std::vector<double> frames) {
    if (frames.empty()) return;
    std::sort(frames.begin(), frames.end());
    std::printf("%s: %zu frames, median %.2f ms, p99 %.2f ms, worst %.2f ms\n", what, frames.size(),
                frames[frames.size() / 2], frames[frames.size() * 99 / 100], frames.back());
}

// `systemToasts`: toasts cost the game nothing, as on a phone where the system draws them (the
// desktop host draws its own on the main thread, the fonts loaded on the first).
int frames(const std::string& server, bool systemToasts) {
    bench::BenchWorld world("vegetable1", nullptr, false, "florimo-bench-frames", server);
    if (!world.error().empty()) {
        std::fprintf(stderr, "%s\n", world.error().c_str());
        return 1;
    }
    if (systemToasts)
        host::Bridge::shared().registerStaticMethod(
            host::kHostClass, "showTost", host::kSigStringToInt,
            [](const std::vector<host::Value>&) -> host::Value { return 0; });
    const char* toasts = systemToasts ? "toasts drawn by the system" : "toasts drawn by the desktop host";
    // The home screen, settled.
    runFrames([] { return false; }, 3.5);
    printFrames("home screen, idle", runFrames([] { return false; }, 3.0));
    DataCenter* data = DataCenter::shareInstance();
    data->downLoadSound(5, 1);
    data->downLoadSound(5, 2);
    const std::size_t packs = data->getQueuedAddresses().size();
    data->startDownLoad();
    const Clock::time_point start = Clock::now();
    const std::vector<double> busy = runFrames([&] { return !data->getIsLoading(); }, 300);
    std::printf("%zu voice packs fetched and unpacked in %.2f s\n", packs,
                std::chrono::duration<double>(Clock::now() - start).count());
    printFrames((std::string("home screen, downloading and unpacking, ") + toasts).c_str(), busy);
    return 0;
}

int install(const std::string& server, bool paced) {
    bench::BenchWorld world("vegetable1", nullptr, false, "florimo-bench-install", server);
    if (!world.error().empty()) {
        std::fprintf(stderr, "%s\n", world.error().c_str());
        return 1;
    }
    const Clock::time_point start = Clock::now();
    AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
    DataCenter* data = DataCenter::shareInstance();
    const std::vector<double> busy =
        runFrames([&] { return engine::Director::shared()->getFrameCount() > 5 && !data->getIsLoading(); },
                  1200, paced);
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    int pictures = 0, voices = 0;
    for (int tag = 10; tag <= 14; ++tag)
        for (int k = 0; k < MenuLayer::getCountOfPlant(tag); ++k)
            pictures += fs::exists(world.storage() +
                                   MenuLayer::getLoadImageName(tag, k, MenuLayer::getTypeOfPlant(tag, 0)));
    for (const char* series :
         {"vegetable2", "fruit1", "fruit2", "flower1", "flower2", "crops1", "crops2", "quelite"})
        voices += fs::exists(world.storage() + "Sound/" + series + "/guo.mp3");
    std::printf(
        "fresh install (%s): %d plant pictures (66 with the 3 packaged) and %d voice packs present after "
        "%.3f s\n",
        paced ? "frames at 60 a second, as in a window" : "frames back to back, as headless", pictures,
        voices, seconds);
    printFrames("plant menu, filling the storage", busy);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "fetch" && argc == 4) return fetch(argv[2], argv[3]);
    if (mode == "unzip" && argc == 4) return unzip(argv[2], argv[3]);
    if (mode == "frames" && argc == 3) return frames(argv[2], false);
    if (mode == "frames-system-toasts" && argc == 3) return frames(argv[2], true);
    if (mode == "install" && argc == 3) return install(argv[2], true);
    if (mode == "install-headless" && argc == 3) return install(argv[2], false);
    std::fprintf(
        stderr,
        "usage: pack_fetch fetch URL FILE | unzip ZIP FOLDER | frames[-system-toasts] SERVER | install "
        "SERVER\n");
    return 2;
}
