// The storage folder's record of packs on any bytes: read, a pack recorded, read back. Whatever the
// file held, a pack the record says it took is in the record the next start reads.
#include <cstdlib>

#include "download/PackRecord.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string folder = florimo_fuzz::scratchDir();
    florimo_fuzz::writeBytes(folder + PackRecord::kFileName, data, size);
    (void)PackRecord::load(folder);
    const std::string key = "images/vegetable1/carrot.zip";
    const PackRecordEntry carrot{std::string(64, 'a'), "Images/vegetable1/carrot.zip", "胡萝卜",
                                 "Images/vegetable1/carrot/carrot_1.png"};
    if (!PackRecord::remember(folder, key, carrot)) return 0;
    const auto again = PackRecord::load(folder);
    const auto kept = again.find(key);
    if (kept == again.end() || kept->second.sha256 != carrot.sha256 || kept->second.path != carrot.path)
        std::abort();
    return 0;
}
