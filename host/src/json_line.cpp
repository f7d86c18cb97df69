#include "host/json_line.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/log.h"
#include "host/utf.h"

namespace host {

std::string jsonString(const std::string& text) {
    std::string out;
    out.reserve(text.size() + 2);
    out += '"';
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x80) {
            char32_t code = 0;
            const std::size_t n = decodeUtf8(text, i, code);
            if (n == 0) {
                out += "\xEF\xBF\xBD";
                ++i;
            } else {
                out.append(text, i, n);
                i += n;
            }
            continue;
        }
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\b':
                out += "\\b";
                break;
            case '\f':
                out += "\\f";
                break;
            default:
                if (c < 0x20 || c == 0x7F) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
        ++i;
    }
    out += '"';
    return out;
}

std::string jsonSeconds(double seconds) {
    if (!std::isfinite(seconds)) return "0";
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.4f", seconds);
    std::string s = buffer;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") return "0";
    return s;
}

bool appendLine(const std::string& path, const std::string& line) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) {
        engine::log("cannot append to %s: %s", path.c_str(), std::strerror(errno));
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
