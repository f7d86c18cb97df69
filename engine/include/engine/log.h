// A printf-style log, safe from any thread. Lines go to stderr and to every sink; a warning is a
// line like any other, which stderr may be set to show alone.
#pragma once

#include <functional>
#include <string>

namespace engine {

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Something went wrong that a user should hear of (a fallback, a failed transfer).
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
// An assertion record: logged, never aborts.
void logAssert(const char* file, const char* function, const char* message);

using LogSink = std::function<void(const std::string& line)>;
int addLogSink(LogSink sink);  // returns an id for removeLogSink
void removeLogSink(int id);
void setLogToStderr(bool on);
// On stderr only warnings and assertion records (sinks still get every line).
void setStderrWarningsOnly(bool on);

}  // namespace engine
