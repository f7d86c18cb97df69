// Many devices, one server: N fresh installs at once (the real getter, one per device, all in this
// process, a main thread pumping their messages as fast as it can) against a content server. Each
// device fetches every pack the server's index lists, one at a time, checked against the index and
// unpacked into a folder of its own (removed once unpacked, so the disk holds what is in flight).
//
//   pack_fleet SERVER [DEVICES]      (default 200 devices)
//
// Prints the install time per device (p50, p99, worst), the server's throughput over the run, and
// how many packs arrived whole (their digest as the index gives it, unpacked with their probe).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "bench_world.h"
#include "download/ImgZipGetter.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

struct Device final : LoadDelegateProtocol {
    std::string folder;  // below the storage folder, ending in "/"
    std::string base;    // the server's pack folder URL, ending in "/"
    std::vector<std::pair<std::string, ImgZipGetter::IndexedPack>> packs;
    std::size_t next = 0;
    engine::RefPtr<ImgZipGetter> getter;
    std::string storage;
    int whole = 0, failed = 0;
    uint64_t bytes = 0;
    Clock::time_point start;
    double seconds = -1;

    // The zip's place for a pack key ("sound/fruit1.zip" -> Sound/fruit1/temp.zip, as the game).
    std::string pathOf(const std::string& key) const {
        if (key.starts_with("sound/"))
            return folder + "Sound/" + key.substr(6, key.size() - 10) + "/temp.zip";
        return folder + "Images/" + key.substr(7);
    }
    void fetchNext() {
        if (next == packs.size()) {
            seconds = std::chrono::duration<double>(Clock::now() - start).count();
            return;
        }
        getter->download(base + packs[next].first, pathOf(packs[next].first), true);
    }
    void finishPack(bool ok) {
        const std::string key = packs[next].first;
        if (ok && getter->getLastDigest() == packs[next].second.sha256) {
            ++whole;
            bytes += packs[next].second.size;
        } else {
            ++failed;
        }
        std::error_code ec;
        fs::remove_all(storage + folder, ec);  // the disk holds only what is in flight
        ++next;
        fetchNext();
    }
    void onSuccess() override { finishPack(true); }
    void onError(LoadErrorCode) override { finishPack(false); }
};

double percentile(std::vector<double> values, double p) {
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, std::size_t(p * double(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fprintf(stderr, "usage: pack_fleet SERVER [DEVICES]\n");
        return 2;
    }
    const std::string server = argv[1];
    const int count = argc == 3 ? std::max(1, std::atoi(argv[2])) : 200;
    bench::BenchWorld world("vegetable1", nullptr, false, "florimo-bench-fleet", server);
    if (!world.error().empty()) {
        std::fprintf(stderr, "%s\n", world.error().c_str());
        return 1;
    }
    const std::string base = server + "/tv/ploven/";
    const std::string indexFile = std::string(FLORIMO_CONTENT_DIR) + "/server/tv/ploven/index.json";
    const std::optional<std::string> text = engine::FileUtils::shared()->readText(indexFile);
    const std::optional<ImgZipGetter::PackIndex> index =
        text ? ImgZipGetter::parseIndex(*text) : std::nullopt;
    if (!index || index->empty()) {
        std::fprintf(stderr, "pack_fleet: no index at %s\n", indexFile.c_str());
        return 1;
    }
    std::vector<std::unique_ptr<Device>> devices;
    for (int i = 0; i < count; ++i) {
        auto device = std::make_unique<Device>();
        device->folder = "device" + std::to_string(i) + "/";
        device->base = base;
        device->storage = world.storage();
        device->packs.assign(index->begin(), index->end());
        device->getter = ImgZipGetter::create();
        device->getter->setDelegate(device.get());
        device->getter->setIndexUrl(base + "index.json");
        devices.push_back(std::move(device));
    }
    const Clock::time_point start = Clock::now();
    for (auto& device : devices) {
        device->start = start;
        device->fetchNext();
    }
    auto allDone = [&] {
        return std::all_of(devices.begin(), devices.end(), [](const auto& d) { return d->seconds >= 0; });
    };
    while (!allDone() && Clock::now() - start < std::chrono::minutes(20))
        engine::Director::shared()->drawFrame(1.0f / 60);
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
    std::printf("%d devices x %zu packs (%.1f MB each) against %s\n", count, index->size(),
                double(bytes) / std::max(1, count) / 1e6, server.c_str());
    if (!times.empty())
        std::printf("install time: p50 %.2f s, p99 %.2f s, worst %.2f s\n", percentile(times, 0.5),
                    percentile(times, 0.99), percentile(times, 1.0));
    std::printf("server throughput: %.0f MB/s (%.2f GB in %.2f s)\n", double(bytes) / wall / 1e6,
                double(bytes) / 1e9, wall);
    std::printf("packs whole: %d of %zu; failed: %d; devices unfinished: %d\n", whole,
                std::size_t(count) * index->size(), failed, unfinished);
    return failed == 0 && unfinished == 0 ? 0 : 1;
}
