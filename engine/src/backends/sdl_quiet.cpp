#include "backends/sdl_quiet.h"

#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>

#include "engine/log.h"

namespace engine {
namespace {

// The line a library wrote, without its final newline.
std::string formatted(const char* format, va_list args) {
    char line[1024];
    std::vsnprintf(line, sizeof line, format, args);
    std::string text = line;
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// ALSA's error handler type: snd_lib_error_handler_t.
using AlsaHandler = void (*)(const char* file, int line, const char* function, int err, const char* fmt, ...);
using SetAlsaHandler = int (*)(AlsaHandler);

extern "C" void alsaToLog(const char* file, int line, const char* function, int err, const char* format,
                          ...) {
    va_list args;
    va_start(args, format);
    const std::string text = formatted(format, args);
    va_end(args);
    log("Sound: ALSA: %s (%s:%d %s)", text.c_str(), file ? file : "?", line, function ? function : "?");
}

using WaylandHandler = void (*)(const char* format, va_list args);
using SetWaylandHandler = void (*)(WaylandHandler);

extern "C" void waylandToLog(const char* format, va_list args) {
    log("Renderer: Wayland: %s", formatted(format, args).c_str());
}

// The library SDL loads (or links), opened once more for one call; it stays loaded, as SDL keeps it.
template <typename Setter, typename Handler>
void handOver(const char* library, const char* setter, Handler handler) {
#if defined(__EMSCRIPTEN__)
    // A page has neither library, nor anything to open one with.
    (void)library;
    (void)setter;
    (void)handler;
#else
    void* handle = dlopen(library, RTLD_NOW | RTLD_LOCAL);
    if (!handle) return;  // not on this machine: nothing of it will speak
    if (auto set = reinterpret_cast<Setter>(dlsym(handle, setter))) set(handler);
#endif
}

}  // namespace

void quietAlsa() {
    static std::once_flag once;
    std::call_once(
        once, [] { handOver<SetAlsaHandler>("libasound.so.2", "snd_lib_error_set_handler", &alsaToLog); });
}

void quietWayland() {
    static std::once_flag once;
    std::call_once(once, [] {
        handOver<SetWaylandHandler>("libwayland-client.so.0", "wl_log_set_handler_client", &waylandToLog);
    });
}

void ignoreForeignRuntimeDir() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (!dir) return;
    struct stat st {};
    const bool ours = *dir == '/' && stat(dir, &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid();
    if (ours) return;
    log("florimo: XDG_RUNTIME_DIR %s is not a folder of this user; left unused", dir);
    unsetenv("XDG_RUNTIME_DIR");
}

}  // namespace engine
