// The script reader on any text, and every command it accepts played against a target that only
// checks what it is given.
#include <cmath>
#include <cstdlib>

#include "fuzz_support.h"
#include "script.h"

namespace {

void checkPoint(const engine::Vec2& p) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) std::abort();
}

class Target final : public app::ScriptTarget {
  public:
    void touchBegan(const engine::Vec2& p) override { checkPoint(p); }
    void touchMoved(const engine::Vec2& p) override { checkPoint(p); }
    void touchEnded(const engine::Vec2& p) override { checkPoint(p); }
    void remoteKey(int) override {}
    void back() override {}
    void screenshot(const std::string& file) override {
        if (file.empty()) std::abort();
    }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    app::Script script;
    std::string error;
    if (!app::parseScript("fuzz.txt", florimo_fuzz::asText(data, size), script, error)) {
        if (error.rfind("fuzz.txt:", 0) != 0) std::abort();  // errors name the line
        return 0;
    }
    Target target;
    app::ScriptRunner runner(std::move(script), target, [](const engine::Vec2& d) {
        return engine::Vec2{d.x * 0.5f, 720 - d.y};
    });
    // An hour of script time at most, a frame at a time: waits are bounded.
    double now = 0;
    for (int frame = 0; frame < 60 * 3600 + 10 && runner.advance(now) == app::ScriptRunner::State::Running;
         ++frame)
        now += 1.0 / 60;
    return 0;
}
