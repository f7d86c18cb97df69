// Timed input scripts: parsed whole before the program starts, then played one frame at a time.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"

namespace app {

struct ScriptCommand {
    enum class Kind { Wait, Tap, Drag, Trace, Key, Back, Shot, Downloads, Quit };
    Kind kind = Kind::Quit;
    // wait: seconds; tap: x y; drag: x1 y1 x2 y2 seconds; trace: seconds x1 y1 x2 y2 ...; key: code;
    // downloads: real seconds at most
    std::vector<double> numbers;
    std::string file;  // shot
    int line = 0;
};

struct Script {
    std::string name;  // shown in error messages
    std::vector<ScriptCommand> commands;
};

// False with "NAME:LINE: message" in `error` at the first bad line.
bool parseScript(const std::string& name, const std::string& text, Script& out, std::string& error);
bool loadScript(const std::string& path, Script& out, std::string& error);

// What a script does to the program.
class ScriptTarget {
  public:
    virtual ~ScriptTarget() = default;
    // Window pixels, origin top left.
    virtual void touchBegan(const engine::Vec2& view) = 0;
    virtual void touchMoved(const engine::Vec2& view) = 0;
    virtual void touchEnded(const engine::Vec2& view) = 0;
    virtual void remoteKey(int code) = 0;
    virtual void back() = 0;
    virtual void screenshot(const std::string& file) = 0;
    // A pack is being fetched or unpacked (the downloads run in real time, not on the script clock).
    virtual bool downloading() const { return false; }
};

// Plays a script. advance() is called once between every two frames with the script clock.
class ScriptRunner final {
  public:
    enum class State { Running, Finished, Quit };
    using DesignToView = std::function<engine::Vec2(const engine::Vec2& design)>;

    ScriptRunner(Script script, ScriptTarget& target, DesignToView toView);
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    State advance(double now);
    State state() const { return state_; }
    // The script is at a `downloads` wait.
    bool waitingForDownloads() const {
        return state_ == State::Running && index_ < script_.commands.size() &&
               script_.commands[index_].kind == ScriptCommand::Kind::Downloads;
    }

  private:
    // Runs the current command; true when it is done and the next one may start now.
    bool step(const ScriptCommand& command, double now);
    bool stepPath(double seconds, bool first, double now, std::size_t count,
                  const std::function<engine::Vec2(std::size_t)>& point);

    Script script_;
    ScriptTarget& target_;
    DesignToView toView_;
    std::size_t index_ = 0;
    bool started_ = false;  // the current command has begun (wait, tap, drag)
    double startedAt_ = 0;
    std::chrono::steady_clock::time_point startedAtReal_;  // downloads
    State state_ = State::Running;
};

}  // namespace app
