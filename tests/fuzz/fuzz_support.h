// What every fuzz target shares: quiet logs and one scratch folder of its own for the files it reads.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <fstream>
#include <string>

#include "engine/log.h"

namespace florimo_fuzz {

// A folder made once per process (and left for the system's /tmp cleaning: a fuzzer may be killed
// at any moment).
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string pattern = "/tmp/florimo-fuzz-XXXXXX";
        if (!mkdtemp(pattern.data())) return std::string("/tmp/");
        return pattern + "/";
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
