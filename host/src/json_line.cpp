#include "host/json_line.h"

#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include <nlohmann/json.hpp>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace host {

std::string jsonString(const std::string& text) {
    // Indent -1 keeps the output on one line, and newlines in the text are escaped. Non-ASCII text
    // stays as UTF-8, and invalid bytes are replaced instead of throwing.
    return nlohmann::json(text).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string jsonSeconds(double seconds) {
    // JSON has no way to write infinity or NaN.
    if (!std::isfinite(seconds)) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", seconds);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    // 3 is printed as "3.0000", trimmed to "3." and then to "3"; the point keeps the zeros of 100
    // from being stripped.
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") return "0";
    return s;
}

bool appendLine(const std::string& path, const std::string& line) {
    // Never through a link, never onto a pipe: anything but a regular file there is replaced.
    const int fd = engine::FileUtils::openStoredFileForAppend(path);
    if (fd < 0) {
        engine::log("cannot append to %s", path.c_str());
        return false;
    }
    std::string data = line;
    data += '\n';
    // One write call, so a line is never interleaved with another writer's.
    const ssize_t n = ::write(fd, data.data(), data.size());
    const int savedErrno = errno;
    ::close(fd);
    if (n != static_cast<ssize_t>(data.size())) {
        engine::log("cannot append to %s: %s", path.c_str(),
                    n < 0 ? std::strerror(savedErrno) : "short write");
        return false;
    }
    return true;
}

}  // namespace host
