// The program's records: sound.jsonl, host.jsonl, scenes.jsonl and log.txt, one line per event,
// flushed as written so a crash keeps everything up to it.
#pragma once

#include <cstdio>
#include <mutex>
#include <string>
#include <typeinfo>
#include <vector>

namespace engine {
class Scene;
struct SoundCall;
}  // namespace engine
namespace host {
struct CallRecord;
}

namespace app {

class Recorder final {
  public:
    Recorder() = default;
    ~Recorder();
    Recorder(const Recorder&) = delete;
    Recorder& operator=(const Recorder&) = delete;

    // Keeps log lines from now on, so those logged before open() reach log.txt too.
    void captureLog();
    // Creates the folder and the four files; false with a message when it cannot.
    bool open(const std::string& dir, std::string& error);
    void close();
    bool isOpen() const { return sound_ != nullptr; }

    void sound(const engine::SoundCall& call);
    void hostCall(const host::CallRecord& call);
    void sceneStarted(double time, const std::string& layerName);
    void logLine(const std::string& line);

  private:
    void closeFiles();
    static void writeLine(std::FILE* file, const std::string& line);

    std::FILE* sound_ = nullptr;
    std::FILE* host_ = nullptr;
    std::FILE* scenes_ = nullptr;
    std::mutex logMutex_;  // log lines come from any thread
    std::FILE* log_ = nullptr;
    std::vector<std::string> earlyLog_;
    int sink_ = 0;
};

// The class name (without namespace) of the scene's first child layer, else of its first child,
// else of the scene itself.
std::string sceneRecordName(const engine::Scene* scene);
// A demangled class name without its namespace.
std::string className(const std::type_info& type);

}  // namespace app
