// The engine's zip reader over any file: its directory, every entry's name and contents.
#include <vector>

#include "engine/zip_reader.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string path = florimo_fuzz::scratchDir() + "pack.zip";
    florimo_fuzz::writeBytes(path, data, size);
    engine::ZipReader zip;
    if (!zip.open(path)) return 0;
    unsigned long count = 0;
    zip.readGlobalInfo(count);
    // A lying directory must not make the walk endless: never more steps than it could hold.
    std::string firstName;
    if (zip.goToFirstEntry()) {
        std::vector<uint8_t> buffer(4096);
        for (std::size_t steps = 0; steps <= size / 22 + 1; ++steps) {
            std::string name;
            uint64_t entrySize = 0;
            if (zip.currentEntryInfo(name, entrySize) && zip.openCurrentEntry()) {
                if (firstName.empty()) firstName = name;
                // Bounded reading: a bomb is stopped after a few MiB.
                for (int total = 0, n;
                     total < (8 << 20) &&
                     (n = zip.readCurrentEntry(buffer.data(), unsigned(buffer.size()))) > 0;)
                    total += n;
                zip.closeCurrentEntry();
            }
            if (zip.goToNextEntry() != engine::ZipReader::Next::Moved) break;
        }
    }
    zip.close();
    if (!firstName.empty()) (void)engine::ZipReader::readEntry(path, firstName);
    return 0;
}
