// The server's index of packs on any bytes: refused, or every pack it keeps has a size and a digest of
// 64 lower-case hex digits, the form a pack's own digest is compared in.
#include <algorithm>
#include <cstdlib>

#include "download/ImgZipGetter.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::optional<ImgZipGetter::PackIndex> index =
        ImgZipGetter::parseIndex(florimo_fuzz::asText(data, size));
    if (!index) return 0;
    for (const auto& [key, pack] : *index) {
        const bool lowerHex =
            pack.sha256.size() == 64 && std::all_of(pack.sha256.begin(), pack.sha256.end(), [](char c) {
                return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
            });
        if (!lowerHex) std::abort();
    }
    return 0;
}
