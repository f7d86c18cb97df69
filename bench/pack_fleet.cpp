// Many devices, one server: N fresh installs at once (the real getter, one per device, all in this
// process, a main thread pumping their messages as fast as it can) against a content server. Each
// device asks for every pack the server's index lists and lets its getter serve them, checked
// against the index and unpacked into a folder of its own.
//
//   pack_fleet SERVER [DEVICES] [--storage DIR]      (default 200 devices)
//
// The devices stand for machines of their own, each with its own disk: their folders are kept in
// memory (/dev/shm when there is one, else the temporary folder; --storage names another), and what
// a pack brought is removed once it is told, so the folders hold what is in flight. Each device's
// folder goes when its install is done. The removing is the bench's, not the devices': it runs on
// threads of its own, off the main thread that tells every device's results.
//
// Prints the install time per device (p50, p99, worst), the server's throughput over the run, and
// how many packs arrived whole (their digest as the index gives it, unpacked with their probe).
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "download/ImgZipGetter.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/zip_reader.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The zip's place for a pack key ("sound/fruit1.zip" -> Sound/fruit1/temp.zip, as the game).
std::string zipOf(const std::string& key) {
    if (key.starts_with("sound/")) return "Sound/" + key.substr(6, key.size() - 10) + "/temp.zip";
    return "Images/" + key.substr(7);
}

// What each pack brings into its zip's folder that no other pack there brings: removed once the pack
// is in. The rest (the licence, a character two plants share) stays until the device is done.
std::map<std::string, std::vector<std::string>> ownItems(const std::string& kit,
                                                         const ImgZipGetter::PackIndex& index) {
    std::map<std::string, std::set<std::string>> items;
    std::map<std::string, int> bringers;  // folder + item
    for (const auto& [key, listed] : index) {
        engine::ZipReader zip;
        if (!zip.open(kit + key) || !zip.goToFirstEntry()) continue;
        const std::string folder = engine::FileUtils::directoryOf(zipOf(key));
        do {
            std::string name;
            uint64_t size = 0;
            if (!zip.currentEntryInfo(name, size)) break;
            const std::string item = name.substr(0, name.find('/'));
            if (items[key].insert(item).second) ++bringers[folder + item];
        } while (zip.goToNextEntry() == engine::ZipReader::Next::Moved);
    }
    std::map<std::string, std::vector<std::string>> own;
    for (const auto& [key, names] : items) {
        const std::string folder = engine::FileUtils::directoryOf(zipOf(key));
        for (const std::string& item : names)
            if (bringers[folder + item] == 1) own[key].push_back(folder + item);
    }
    return own;
}

// Folders and files to remove, removed by a few threads as they come.
class Remover {
  public:
    explicit Remover(int threads) {
        for (int i = 0; i < threads; ++i) workers.emplace_back([this] { run(); });
    }
    ~Remover() {
        {
            std::lock_guard<std::mutex> lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        for (std::thread& t : workers) t.join();
    }
    void remove(std::string path) {
        {
            std::lock_guard<std::mutex> lock(mutex);
            paths.push_back(std::move(path));
        }
        changed.notify_one();
    }

  private:
    void run() {
        for (;;) {
            std::string path;
            {
                std::unique_lock<std::mutex> lock(mutex);
                changed.wait(lock, [&] { return stopping || !paths.empty(); });
                if (paths.empty()) return;
                path = std::move(paths.front());
                paths.pop_front();
            }
            std::error_code ec;
            fs::remove_all(path, ec);
        }
    }
    std::mutex mutex;
    std::condition_variable changed;
    std::deque<std::string> paths;
    bool stopping = false;
    std::vector<std::thread> workers;
};

struct Device final : LoadDelegateProtocol {
    std::string folder;  // below the storage folder, ending in "/"
    std::string base;    // the server's pack folder URL, ending in "/"
    const ImgZipGetter::PackIndex* index = nullptr;
    const std::map<std::string, std::vector<std::string>>* own = nullptr;
    Remover* remover = nullptr;
    engine::RefPtr<ImgZipGetter> getter;
    std::string storage;
    std::size_t told = 0;
    int whole = 0, failed = 0;
    uint64_t bytes = 0;
    Clock::time_point start;
    double seconds = -1;

    void begin() {
        start = Clock::now();
        // The first in the index is served first: the end of the queue goes first.
        for (auto pack = index->rbegin(); pack != index->rend(); ++pack)
            getter->queue().ask({base + pack->first, folder + zipOf(pack->first), pack->first, "", ""});
        getter->serve();
    }
    void packEnded(const PackRequest& pack, bool ok) {
        const std::string key = pack.address.substr(base.size());
        auto listed = index->find(key);
        if (ok && listed != index->end() && pack.sha256 == listed->second.sha256) {
            ++whole;
            bytes += listed->second.size;
        } else {
            ++failed;
        }
        if (auto items = own->find(key); items != own->end())
            for (const std::string& item : items->second) remover->remove(storage + folder + item);
        if (++told < index->size()) {
            if (!ok) getter->serve();  // a failure halts the queue: the device goes on
            return;
        }
        seconds = std::chrono::duration<double>(Clock::now() - start).count();
        remover->remove(storage + folder);
    }
    void onUnpacked(const PackRequest& pack) override { packEnded(pack, true); }
    void onPackError(const PackRequest& pack, LoadErrorCode) override { packEnded(pack, false); }
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string storageRoot =
        fs::is_directory("/dev/shm") && ::access("/dev/shm", W_OK) == 0 ? "/dev/shm" : "";
    for (std::size_t i = 0; i + 1 < args.size(); ++i)
        if (args[i] == "--storage") {
            storageRoot = args[i + 1];
            args.erase(args.begin() + std::ptrdiff_t(i), args.begin() + std::ptrdiff_t(i) + 2);
            break;
        }
    if (args.empty() || args.size() > 2) {
        std::fprintf(stderr, "usage: pack_fleet SERVER [DEVICES] [--storage DIR]\n");
        return 2;
    }
    // The world's storage folder is made in the temporary folder.
    if (!storageRoot.empty()) ::setenv("TMPDIR", storageRoot.c_str(), 1);
    const std::string server = args[0];
    const int count = args.size() == 2 ? std::max(1, std::atoi(args[1].c_str())) : 200;
    bench::BenchWorld world("vegetable1", nullptr, false, "florimo-bench-fleet", server);
    if (!world.error().empty()) {
        std::fprintf(stderr, "%s\n", world.error().c_str());
        return 1;
    }
    const std::string base = server + "/tv/ploven/";
    const std::string kit = std::string(FLORIMO_CONTENT_DIR) + "/server/tv/ploven/";
    const std::optional<std::string> text = engine::FileUtils::shared()->readText(kit + "index.json");
    const std::optional<ImgZipGetter::PackIndex> index =
        text ? ImgZipGetter::parseIndex(*text) : std::nullopt;
    if (!index || index->empty()) {
        std::fprintf(stderr, "pack_fleet: no index at %sindex.json\n", kit.c_str());
        return 1;
    }
    const std::map<std::string, std::vector<std::string>> own = ownItems(kit, *index);
    // As many as there are cores: the devices end within a second of each other, and what the last
    // ones hold is removed before the bench can end.
    Remover remover(int(std::max(4u, std::thread::hardware_concurrency())));
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < count; ++i) {
        auto device = std::make_unique<Device>();
        device->folder = "device" + std::to_string(i) + "/";
        device->base = base;
        device->storage = world.storage();
        device->index = &*index;
        device->own = &own;
        device->remover = &remover;
        device->getter = ImgZipGetter::create();
        device->getter->setDelegate(device.get());
        device->getter->setIndexUrl(base + "index.json");
        devices.push_back(std::move(device));
    }
    const Clock::time_point start = Clock::now();
    for (auto& device : devices) device->begin();
    auto allDone = [&] {
        return std::all_of(devices.begin(), devices.end(), [](const auto& d) { return d->seconds >= 0; });
    };
    // Frames every few milliseconds: the results are told soon enough for the install times, and
    // the main thread does not take a core from the devices drawing frames no one sees.
    constexpr auto kFrame = std::chrono::milliseconds(4);
    for (Clock::time_point frame = start; !allDone() && Clock::now() - start < std::chrono::minutes(20);) {
        engine::Director::shared()->drawFrame(1.0f / 60);
        frame += kFrame;
        std::this_thread::sleep_until(frame);
    }
    const double wall = std::chrono::duration<double>(Clock::now() - start).count();

    std::vector<double> times;
    int whole = 0, failed = 0, unfinished = 0;
    uint64_t bytes = 0;
    for (auto& device : devices) {
        if (device->seconds < 0)
            ++unfinished;
        else
            times.push_back(device->seconds);
        whole += device->whole;
        failed += device->failed;
        bytes += device->bytes;
        device->getter->setDelegate(nullptr);
    }
    std::printf("%d devices x %zu packs (%.1f MB each, %zu transfers at once) against %s, storage in %s\n",
                count, index->size(), double(bytes) / std::max(1, count) / 1e6, ImgZipGetter::kWorkers,
                server.c_str(), world.storage().c_str());
    if (!times.empty())
        std::printf("install time: p50 %.2f s, p99 %.2f s, worst %.2f s\n", percentile(times, 0.5),
                    percentile(times, 0.99), percentile(times, 1.0));
    std::printf("server throughput: %.0f MB/s (%.2f GB in %.2f s)\n", double(bytes) / wall / 1e6,
                double(bytes) / 1e9, wall);
    std::printf("packs whole: %d of %zu; failed: %d; devices unfinished: %d\n", whole,
                std::size_t(count) * index->size(), failed, unfinished);
    return failed == 0 && unfinished == 0 ? 0 : 1;
}
