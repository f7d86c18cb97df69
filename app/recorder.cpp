/*
 * Writes program events as JSON lines and log messages as plain text, and works out the class
 * names used for scenes. Log lines pass from the sink to logLine(), which buffers them until
 * open() replays them into the file. The log file and that buffer share one mutex; the three JSON
 * files have no lock, so their events must not race with each other or with open() and close().
 */
#include "recorder.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sound_engine.h"
#include "host/bridge.h"
#include "host/json_line.h"

namespace app {
namespace {

// Bounds the memory used while no log file is open; once the buffer is full, later lines are
// dropped and the first ones kept.
constexpr std::size_t kEarlyLogLimit = 10000;

// The name is appended as is, so dir must be empty or end in a slash. If several files fail, error
// holds the last failure.
std::FILE* openRecord(const std::string& dir, const char* name, std::string& error) {
    const std::string path = dir + name;
    std::FILE* file = std::fopen(path.c_str(), "w");
    if (!file) error = "florimo: cannot write " + path;
    return file;
}

}  // namespace

Recorder::~Recorder() {
    close();
}

void Recorder::captureLog() {
    if (sink_) return;
    // The callback holds this, so the sink must be removed before the recorder dies; the
    // destructor does that through close().
    sink_ = engine::addLogSink([this](const std::string& line) { logLine(line); });
}

bool Recorder::open(const std::string& dir, std::string& error) {
    std::string folder = dir;
    if (!folder.empty() && folder.back() != '/') folder += '/';
    if (!engine::FileUtils::createDirectories(folder)) {
        error = "florimo: cannot create the record folder " + dir;
        return false;
    }
    closeFiles();
    sound_ = openRecord(folder, "sound.jsonl", error);
    host_ = openRecord(folder, "host.jsonl", error);
    scenes_ = openRecord(folder, "scenes.jsonl", error);
    std::FILE* log = openRecord(folder, "log.txt", error);
    // All four files or none. Until this check passes the log stays in a local variable, so
    // logLine() goes on buffering.
    if (!sound_ || !host_ || !scenes_ || !log) {
        if (log) std::fclose(log);
        closeFiles();
        return false;
    }
    // Held through the replay so that a line from another thread cannot land among the early ones.
    // closeFiles() takes the same non-recursive mutex, so it has to run before this lock.
    std::lock_guard<std::mutex> lock(logMutex_);
    log_ = log;
    for (const std::string& line : earlyLog_) writeLine(log_, line);
    earlyLog_.clear();
    return true;
}

void Recorder::close() {
    if (sink_) {
        engine::removeLogSink(sink_);
        sink_ = 0;
    }
    closeFiles();
    std::lock_guard<std::mutex> lock(logMutex_);
    earlyLog_.clear();
}

void Recorder::closeFiles() {
    for (std::FILE** f : {&sound_, &host_, &scenes_}) {
        if (*f) std::fclose(*f);
        *f = nullptr;
    }
    std::lock_guard<std::mutex> lock(logMutex_);
    if (log_) std::fclose(log_);
    log_ = nullptr;
}

void Recorder::writeLine(std::FILE* file, const std::string& line) {
    // Lets events arrive before open() or after close(); they are simply skipped.
    if (!file) return;
    std::fwrite(line.data(), 1, line.size(), file);
    std::fputc('\n', file);
    std::fflush(file);
}

void Recorder::sound(const engine::SoundCall& call) {
    writeLine(sound_, "{\"t\":" + host::jsonSeconds(call.time) + ",\"op\":" + host::jsonString(call.op) +
                          ",\"path\":" + host::jsonString(call.path) + ",\"handle\":" +
                          std::to_string(call.handle) + ",\"loop\":" + (call.loop ? "true" : "false") + "}");
}

void Recorder::hostCall(const host::CallRecord& call) {
    writeLine(host_, "{\"t\":" + host::jsonSeconds(call.time) + ",\"method\":" +
                         host::jsonString(call.method) + ",\"arg\":" + host::jsonString(call.argument) +
                         ",\"result\":" + host::jsonString(call.result) + "}");
}

void Recorder::sceneStarted(double time, const std::string& layerName) {
    writeLine(scenes_,
              "{\"t\":" + host::jsonSeconds(time) + ",\"scene\":" + host::jsonString(layerName) + "}");
}

void Recorder::logLine(const std::string& line) {
    std::lock_guard<std::mutex> lock(logMutex_);
    if (log_) {
        writeLine(log_, line);
    } else if (earlyLog_.size() < kEarlyLogLimit) {
        earlyLog_.push_back(line);
    }
}

std::string className(const std::type_info& type) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> demangled(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : type.name();
    // Drop the namespace of the class itself, not of template arguments.
    const std::size_t end = name.find('<');
    // Searching back from the '<' spares the arguments: "app::Foo<ns::Bar>" has '<' at 8 and "::"
    // at 3, so five characters go and "Foo<ns::Bar>" remains.
    const std::size_t colons = name.rfind("::", end == std::string::npos ? std::string::npos : end);
    if (colons != std::string::npos && (end == std::string::npos || colons < end)) name.erase(0, colons + 2);
    return name;
}

std::string sceneRecordName(const engine::Scene* scene) {
    if (!scene) return "";
    const engine::Node* first = nullptr;
    for (const engine::Node* child : scene->getChildren()) {
        // Only a fallback: the search goes on, so a layer further down the list still wins over
        // this child.
        if (!first) first = child;
        if (dynamic_cast<const engine::Layer*>(child)) return className(typeid(*child));
    }
    return first ? className(typeid(*first)) : className(typeid(*scene));
}

}  // namespace app
