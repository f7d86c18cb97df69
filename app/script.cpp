/*
 * Turns the text of an input script into a list of checked commands and plays that list against a
 * ScriptTarget. Parsing stops at the first bad line, and the player relies on the counts and
 * ranges checked there without testing them again. Playback is driven from outside: the caller
 * hands the clock to advance(), which lets step() work on the current command until it is done or
 * needs another frame. The start times kept in the runner belong to the current command alone.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>
#include <string_view>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace app {
namespace {

// Clock steps are float sums of 1/60; a wait of exactly N frames must not need an extra one.
constexpr double kTimeEpsilon = 1e-4;
// An hour: longer waits are typing mistakes, and the virtual clock would spin for ages.
constexpr double kMaxSeconds = 3600;
// Far beyond any screen, well inside a float.
constexpr double kMaxCoordinate = 100000;
// These three bytes may precede UTF-8 text; left in, they would stick to the first word and make
// it an unknown command.
constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

struct Syntax {
    ScriptCommand::Kind kind;
    // Numeric words after the command name. Shot has 0 because its one argument is a file name,
    // checked on a path of its own.
    std::size_t numbers;
    const char* usage;
};

const std::map<std::string, Syntax>& commandTable() {
    static const std::map<std::string, Syntax> table = {
        {"wait", {ScriptCommand::Kind::Wait, 1, "wait SECONDS"}},
        {"tap", {ScriptCommand::Kind::Tap, 2, "tap X Y"}},
        {"drag", {ScriptCommand::Kind::Drag, 5, "drag X1 Y1 X2 Y2 SECONDS"}},
        // Two points or more: the count given is the least.
        {"trace", {ScriptCommand::Kind::Trace, 5, "trace SECONDS X1 Y1 X2 Y2 ..."}},
        {"key", {ScriptCommand::Kind::Key, 1, "key CODE"}},
        {"back", {ScriptCommand::Kind::Back, 0, "back"}},
        {"shot", {ScriptCommand::Kind::Shot, 0, "shot FILE.png"}},
        {"downloads", {ScriptCommand::Kind::Downloads, 1, "downloads SECONDS"}},
        {"quit", {ScriptCommand::Kind::Quit, 0, "quit"}},
    };
    return table;
}

// Plain decimal numbers only ("1", "-2.5", "3e2"): no hex, no inf or nan.
bool parseNumber(const std::string& word, double& out) {
    if (word.find_first_not_of("0123456789+-.eE") != std::string::npos) return false;
    char* end = nullptr;
    out = std::strtod(word.c_str(), &end);
    // The end pointer must reach the terminator, so "1-2" fails after the 1. "1e999" overflows to
    // infinity and is refused by isfinite. An empty word would pass the terminator test, hence its
    // own check.
    return !word.empty() && end && *end == '\0' && std::isfinite(out);
}

bool endsWithPng(const std::string& file) {
    if (file.size() <= 4) return false;
    std::string tail = file.substr(file.size() - 4);
    // tolower is undefined for negative values, which a plain char can hold for non-ASCII bytes,
    // so the cast comes first.
    for (char& c : tail) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return tail == ".png";
}

// A '#' at the start of a word begins a comment.
std::string withoutComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // `shot a#1.png` keeps its '#', while `tap 5 5 # left` is cut after the coordinates.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) {
            return line.substr(0, i);
        }
    }
    return line;
}

// Empty when the words make a valid command; otherwise what is wrong.
std::string parseCommand(const std::vector<std::string>& words, ScriptCommand& command) {
    // Needs at least one word; parseScript skips blank and comment-only lines before calling.
    const auto it = commandTable().find(words[0]);
    if (it == commandTable().end()) return "unknown command '" + words[0] + "'";
    const Syntax& syntax = it->second;
    command.kind = syntax.kind;
    const std::string usage = std::string("expected '") + syntax.usage + "'";

    if (syntax.kind == ScriptCommand::Kind::Shot) {
        if (words.size() != 2) return usage;
        if (!endsWithPng(words[1])) return "screenshot file '" + words[1] + "' must end in .png";
        command.file = words[1];
        return "";
    }
    // A trace is its name, the seconds and then pairs, so its word count is even: two points make
    // 6 words, three make 8, and 7 means an x without its y.
    const bool pointList = syntax.kind == ScriptCommand::Kind::Trace;
    if (pointList ? words.size() < syntax.numbers + 1 || words.size() % 2 != 0
                  : words.size() != syntax.numbers + 1)
        return usage;
    for (std::size_t i = 1; i < words.size(); ++i) {
        double v = 0;
        if (!parseNumber(words[i], v)) return "bad number '" + words[i] + "', " + usage;
        command.numbers.push_back(v);
    }
    switch (syntax.kind) {
        case ScriptCommand::Kind::Wait:
        case ScriptCommand::Kind::Drag:
        case ScriptCommand::Kind::Downloads:
            // These three keep their seconds as the last number. A trace keeps them first, so it
            // is checked separately below.
            if (command.numbers.back() < 0) return "a duration cannot be negative";
            if (command.numbers.back() > kMaxSeconds) return "a duration is at most 3600 seconds";
            break;
        case ScriptCommand::Kind::Key:
            // The 1e9 bound also keeps the later cast to int in step() within range.
            if (command.numbers[0] != std::floor(command.numbers[0]) || std::fabs(command.numbers[0]) > 1e9)
                return "a key code is a whole number";
            break;
        default:
            break;
    }
    if (syntax.kind == ScriptCommand::Kind::Trace) {
        if (command.numbers[0] < 0) return "a duration cannot be negative";
        if (command.numbers[0] > kMaxSeconds) return "a duration is at most 3600 seconds";
        for (std::size_t i = 1; i < command.numbers.size(); ++i)
            if (std::fabs(command.numbers[i]) > kMaxCoordinate) return "a coordinate is at most 100000";
    }
    if (syntax.kind == ScriptCommand::Kind::Tap || syntax.kind == ScriptCommand::Kind::Drag) {
        // The integer division leaves out a drag's trailing seconds: 5 numbers give 2 * 2 = 4
        // coordinates, and a tap's 2 give 2.
        for (std::size_t i = 0; i < 2 * (command.numbers.size() / 2); ++i)
            if (std::fabs(command.numbers[i]) > kMaxCoordinate) return "a coordinate is at most 100000";
    }
    return "";
}

engine::Vec2 lerp(const engine::Vec2& a, const engine::Vec2& b, double f) {
    const auto t = static_cast<float>(f);
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
}

}  // namespace

bool parseScript(const std::string& name, const std::string& text, Script& out, std::string& error) {
    // Drops whatever an earlier parse left. After a failure, `out` still holds the commands read
    // before the bad line.
    out = Script{};
    out.name = name;
    const std::string_view body = std::string_view(text).starts_with(kByteOrderMark)
                                      ? std::string_view(text).substr(kByteOrderMark.size())
                                      : std::string_view(text);
    std::istringstream lines{std::string(body)};
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank lines are skipped, so the numbers in messages match the file.
        ++number;
        if (line.find('\0') != std::string::npos) {
            error = name + ":" + std::to_string(number) + ": a NUL byte in the line";
            return false;
        }
        std::istringstream in(withoutComment(line));
        std::vector<std::string> words;
        for (std::string w; in >> w;) words.push_back(w);
        if (words.empty()) continue;
        ScriptCommand command;
        command.line = number;
        if (std::string problem = parseCommand(words, command); !problem.empty()) {
            error = name + ":" + std::to_string(number) + ": " + problem;
            return false;
        }
        out.commands.push_back(std::move(command));
    }
    return true;
}

bool loadScript(const std::string& path, Script& out, std::string& error) {
    auto text = engine::FileUtils::shared()->readText(path);
    if (!text) {
        error = "florimo: cannot read the script " + path;
        return false;
    }
    return parseScript(path, *text, out, error);
}

ScriptRunner::ScriptRunner(Script script, ScriptTarget& target, DesignToView toView)
    : script_(std::move(script)), target_(target), toView_(std::move(toView)) {}

// Commands that finish at once, such as key or back, run one after another within a single call. A
// command that needs more time ends the loop and is resumed by the next call. Once the state is
// Finished or Quit, further calls change nothing.
ScriptRunner::State ScriptRunner::advance(double now) {
    while (state_ == State::Running) {
        if (index_ >= script_.commands.size()) {
            state_ = State::Finished;
            break;
        }
        if (!step(script_.commands[index_], now)) break;
        ++index_;
        // Makes step() take fresh start times for the next command, which begins at this call's
        // `now`, not at the exact moment the last one was due to end.
        started_ = false;
    }
    return state_;
}

// One touch through `count` points (two or more), point k reached at k / (count - 1) of `seconds`.
bool ScriptRunner::stepPath(double seconds, bool first, double now, std::size_t count,
                            const std::function<engine::Vec2(std::size_t)>& point) {
    if (first) {
        target_.touchBegan(point(0));
        return false;
    }
    const double elapsed = now - startedAt_;
    // Ends on the exact last point, however far the clock overshot. With 0 seconds this branch is
    // taken on the second call, so the division below never sees a zero.
    if (elapsed + kTimeEpsilon >= seconds) {
        target_.touchMoved(point(count - 1));
        target_.touchEnded(point(count - 1));
        return true;
    }
    // Position measured in segments: three points over 2 s, at 1.5 s elapsed, give 1.5 / 2 * 2 =
    // 1.5, so k is 1 and the touch is halfway from point 1 to point 2.
    const double along = elapsed / seconds * double(count - 1);
    // The cap keeps k + 1 a valid index; `count` is at least 2, so the subtraction cannot wrap.
    const auto k = std::min(std::size_t(along), count - 2);
    target_.touchMoved(lerp(point(k), point(k + 1), along - double(k)));
    return false;
}

bool ScriptRunner::step(const ScriptCommand& c, double now) {
    using Kind = ScriptCommand::Kind;
    const bool first = !started_;
    if (first) {
        started_ = true;
        startedAt_ = now;
        startedAtReal_ = std::chrono::steady_clock::now();
    }
    switch (c.kind) {
        case Kind::Wait:
            // A wait of 0 is over in the call that starts it, and the next command follows in the
            // same frame.
            return now + kTimeEpsilon >= startedAt_ + c.numbers[0];
        case Kind::Tap: {
            // Converted again at the release, so both ends of the tap use the mapping in force at
            // that moment.
            const engine::Vec2 p = toView_({float(c.numbers[0]), float(c.numbers[1])});
            if (first) {
                target_.touchBegan(p);
                return false;  // the touch ends one frame later
            }
            target_.touchEnded(p);
            return true;
        }
        // A drag is a trace through its two ends.
        case Kind::Drag:
            return stepPath(c.numbers[4], first, now, 2, [&](std::size_t k) {
                return toView_({float(c.numbers[2 * k]), float(c.numbers[1 + 2 * k])});
            });
        case Kind::Trace:
            return stepPath(c.numbers[0], first, now, (c.numbers.size() - 1) / 2, [&](std::size_t k) {
                return toView_({float(c.numbers[1 + 2 * k]), float(c.numbers[2 + 2 * k])});
            });
        case Kind::Key:
            target_.remoteKey(static_cast<int>(c.numbers[0]));
            return true;
        case Kind::Back:
            target_.back();
            return true;
        case Kind::Shot:
            target_.screenshot(c.file);
            return true;
        case Kind::Downloads: {
            // Measured on the steady clock because downloads take real time, whatever pace `now`
            // runs at.
            const std::chrono::duration<double> waited = std::chrono::steady_clock::now() - startedAtReal_;
            if (!target_.downloading()) {
                // How long the packs took, for whoever times a road (the benches).
                if (!first) engine::log("script:%d: the packs were in after %.3f s", c.line, waited.count());
                return true;
            }
            // Running out of time is logged but does not stop the script; the next command starts
            // anyway.
            if (waited.count() < c.numbers[0]) return false;
            engine::log("script:%d: packs still downloading after %g s; going on", c.line, c.numbers[0]);
            return true;
        }
        case Kind::Quit:
            // Returning false stops the loop in advance() with the index still on this command,
            // and the new state keeps it from running again.
            state_ = State::Quit;
            return false;
    }
    return true;
}

}  // namespace app
