/*
 * Turns printf-style calls into lines of text and hands each line to stderr and to the registered
 * sinks. The public functions format first and then call emit, which takes the one lock and does
 * the output. All settings and sinks live in a single LogState guarded by that lock. The stderr
 * switches do not affect sinks, which receive plain messages and warnings alike.
 */
#include "engine/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {
namespace {

struct LogState {
    // Recursive so a sink may log or remove itself; held while sinks run so that once
    // removeLogSink returns, that sink is never called again from any thread.
    std::recursive_mutex mutex;
    // Pairs of id and sink in order of registration, which is also the order of calling.
    std::vector<std::pair<int, LogSink>> sinks;
    int nextId = 1;
    bool toStderr = true;
    bool warningsOnly = false;
};

LogState& state() {
    static LogState* s = new LogState;  // never destroyed: threads may log during exit
    return *s;
}

// Formats into the stack buffer first and goes to the heap for longer text. The first pass works
// on a copy because vsnprintf uses up its va_list and the second pass needs args untouched. A
// formatting error gives back the raw format string.
std::string formatLine(const char* format, va_list args) {
    va_list copy;
    va_copy(copy, args);
    char small[512];
    const int n = std::vsnprintf(small, sizeof small, format, copy);
    va_end(copy);
    if (n < 0) return format;
    // n leaves out the terminator: 511 characters still fit in small, while 512 take the second
    // pass with a 513-byte string.
    if (static_cast<size_t>(n) < sizeof small) return std::string(small, static_cast<size_t>(n));
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::vsnprintf(big.data(), big.size(), format, args);
    big.resize(static_cast<size_t>(n));
    return big;
}

void emit(const std::string& line, bool warning) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    if (s.toStderr && (warning || !s.warningsOnly)) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    // A copy, so sinks added or removed by a sink do not disturb this walk.
    std::vector<std::pair<int, LogSink>> sinks = s.sinks;
    for (auto& entry : sinks) entry.second(line);
}

void emitFormatted(bool warning, const char* format, va_list args) {
    std::string line = formatLine(format, args);
    while (!line.empty() && line.back() == '\n') line.pop_back();
    emit(line, warning);
}

}  // namespace

void log(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    emitFormatted(false, format, args);
    va_end(args);
}

void logWarning(const char* format, ...) {
    if (!format) return;
    va_list args;
    va_start(args, format);
    emitFormatted(true, format, args);
    va_end(args);
}

void logAssert(const char* file, const char* function, const char* message) {
    std::string line = "ASSERT ";
    line += file ? file : "?";
    line += ' ';
    line += function ? function : "?";
    line += ": ";
    line += message ? message : "";
    emit(line, true);
}

int addLogSink(LogSink sink) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    // Ids count upwards and are not handed out again after a removal, so an old id cannot remove a
    // newer sink.
    const int id = s.nextId++;
    s.sinks.emplace_back(id, std::move(sink));
    return id;
}

void removeLogSink(int id) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    std::erase_if(s.sinks, [id](const auto& entry) { return entry.first == id; });
}

void setLogToStderr(bool on) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.toStderr = on;
}

void setStderrWarningsOnly(bool on) {
    LogState& s = state();
    std::lock_guard<std::recursive_mutex> lock(s.mutex);
    s.warningsOnly = on;
}

}  // namespace engine
