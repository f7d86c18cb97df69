// What every fuzz target shares: quiet logs and one scratch folder of its own for the files it reads.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/log.h"

namespace florimo_fuzz {

// A folder made once per process and removed when it ends normally, so replays in the test suite
// leave nothing behind; a killed fuzzer leaves it to the system's /tmp cleaning. The name lives in a
// plain buffer because the exit handler may run after static strings are destroyed.
inline char scratchName[32] = "/tmp/florimo-fuzz-XXXXXX";

inline void removeScratchDir() {
    std::error_code ec;
    std::filesystem::remove_all(scratchName, ec);
}

inline const std::string& scratchDir() {
    static const std::string dir = [] {
        if (!mkdtemp(scratchName)) return std::string("/tmp/");
        std::atexit(removeScratchDir);
        return std::string(scratchName) + "/";
    }();
    return dir;
}

inline void writeBytes(const std::string& path, const uint8_t* data, std::size_t size) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
}

inline std::string asText(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// Log lines are part of the behaviour (they are built from the input), but not worth printing.
inline void quietLogs() {
    engine::setLogToStderr(false);
}

}  // namespace florimo_fuzz
