// A printf-style log, safe from any thread. Lines go to stderr and to every sink.
#pragma once

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An assertion record: logged, never aborts.
void logAssert(const char* file, const char* function, const char* message);

using LogSink = std::function<void(const std::string& line)>;
int addLogSink(LogSink sink);  // returns an id for removeLogSink
void removeLogSink(int id);
void setLogToStderr(bool on);

}  // namespace engine
