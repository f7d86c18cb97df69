// The storage folder's record of packs on any bytes: read, a pack recorded, read back. Whatever the
// file held, every pack read from it lies where its place says (never where the file says), and a
// pack the record says it took is in the record the next start reads.
#include <cstdlib>
#include <string_view>

#include "download/PackRecord.h"
#include "fuzz_support.h"

namespace {
constexpr PackPaths kPlaces[] = {
    {"images/vegetable1/carrot.zip", "Images/vegetable1/carrot.zip", "Images/vegetable1/carrot/carrot_1.png"},
    {"images/vegetable2/spinach.zip", "Images/vegetable2/spinach.zip",
     "Images/vegetable2/spinach/spinach_1.png"},
    {"sound/fruit1.zip", "Sound/fruit1/temp.zip", "Sound/fruit1/guo.mp3"},
};

void checkPlaces(const std::map<std::string, PackRequest>& packs) {
    for (const auto& [key, pack] : packs) {
        const PackPaths* place = nullptr;
        for (const PackPaths& p : kPlaces)
            if (key == p.key) place = &p;
        if (!place || pack.path != place->zip || pack.probe != place->probe || pack.sha256.size() != 64)
            std::abort();
    }
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string folder = florimo_fuzz::scratchDir();
    florimo_fuzz::writeBytes(folder + PackRecord::kFileName, data, size);
    checkPlaces(PackRecord::load(folder, kPlaces));
    const std::string key = kPlaces[0].key;
    const PackRequest carrot{"", kPlaces[0].zip, "胡萝卜", kPlaces[0].probe, std::string(64, 'a')};
    if (!PackRecord::remember(folder, key, carrot, kPlaces)) return 0;
    const auto again = PackRecord::load(folder, kPlaces);
    checkPlaces(again);
    const auto kept = again.find(key);
    if (kept == again.end() || kept->second.sha256 != carrot.sha256) std::abort();
    return 0;
}
