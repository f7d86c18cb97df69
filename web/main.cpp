// Florimo in a web page: the desktop program with the browser's frame loop. Its options come from
// the page (the query string, see page-module.js); its picture is the headless renderer's memory
// picture, copied into the page's canvas whenever a frame changed it; mouse, touch and keys arrive
// from the page through the entry points below, in the canvas's pixels.
#include <emscripten.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "program.h"

namespace {

// Headless runs play their virtual clock as fast as the page allows: as many frames as fit in this
// much of each turn of the page's loop, so the page stays responsive and fetches keep arriving.
constexpr double kHeadlessSliceMs = 12;

std::unique_ptr<app::Program> program;
bool running = false;
double startedAt = 0;
unsigned long shownFrames = ~0ul;
std::vector<uint8_t> rgba;  // the picture as the canvas takes it
double frameMs = 0;         // time spent in the game's frames, for the benches
unsigned long frameCount = 0;

void show() {
    engine::Renderer* renderer = engine::Director::shared()->getRenderer();
    if (!renderer) return;
    int pitch = 0;
    unsigned long frames = 0;
    const uint8_t* picture = renderer->memoryPicture(pitch, frames);
    if (!picture || frames == shownFrames) return;
    shownFrames = frames;
    const engine::Size size = renderer->pixelSize();
    const int w = int(size.width), h = int(size.height);
    rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        const uint8_t* in = picture + std::size_t(y) * std::size_t(pitch);
        uint8_t* out = rgba.data() + std::size_t(y) * std::size_t(w) * 4;
        for (int x = 0; x < w; ++x, in += 4, out += 4) {
            out[0] = in[2];
            out[1] = in[1];
            out[2] = in[0];
            out[3] = 255;
        }
    }
    EM_ASM({ Module.florimoShow($0, $1, $2); }, rgba.data(), w, h);
}

void end() {
    running = false;
    emscripten_cancel_main_loop();
    const int code = program->finish();
    EM_ASM({ Module.florimoEnded($0); }, code);
}

// The welcome screen needs only the first package; past it the game may ask for any packaged file.
constexpr double kFirstPackageSeconds = 2.0;

void frame() {
    if (!running) return;
    const bool restPending = EM_ASM_INT({ return Module.florimo.restPending ? 1 : 0; });
    if (restPending && engine::Director::shared()->getTotalTime() >= kFirstPackageSeconds) return;
    bool more = true;
    if (program->isHeadless()) {
        const double until = emscripten_get_now() + kHeadlessSliceMs;
        do {
            const double before = emscripten_get_now();
            more = program->headlessFrame();
            frameMs += emscripten_get_now() - before;
            ++frameCount;
            // While the script waits for packs, one frame a turn: the fetches land between turns.
        } while (more && !program->waitingForDownloads() && emscripten_get_now() < until);
    } else {
        const double before = emscripten_get_now();
        more = program->windowFrame((before - startedAt) / 1000);
        frameMs += emscripten_get_now() - before;
        ++frameCount;
    }
    show();
    EM_ASM({ Module.florimoAfterFrame(); });
    if (!more) end();
}

}  // namespace

extern "C" {

void florimo_audio_helpers();  // web/library.js

// A touch in the canvas's pixels (origin top left): phase 0 began, 1 moved, 2 ended.
EMSCRIPTEN_KEEPALIVE void florimo_touch(int phase, float x, float y) {
    if (!running) return;
    const engine::Vec2 view{x, y};
    if (phase == 0) program->input().touchBegan(view);
    if (phase == 1) program->input().touchMoved(view);
    if (phase == 2) program->input().touchEnded(view);
}

// The remote: 19 to 22 the arrows, 23 OK; 4 is Back.
EMSCRIPTEN_KEEPALIVE void florimo_key(int code) {
    if (!running) return;
    if (code == 4)
        program->input().back();
    else
        program->input().remoteKey(code);
}

// The download overlay's figure: the percent of the pack being fetched, -1 when none is.
EMSCRIPTEN_KEEPALIVE int florimo_download_percent() {
    if (!running || !florimoDownloading()) return -1;
    return DataCenter::shareInstance()->getPercent();
}

// Ends the run as the script's "quit" would (a test that played the page by hand).
EMSCRIPTEN_KEEPALIVE void florimo_quit() {
    if (running) end();
}

// The game's frames so far and the milliseconds they took (bench/web_compare.py).
EMSCRIPTEN_KEEPALIVE double florimo_frame_ms() {
    return frameMs;
}
EMSCRIPTEN_KEEPALIVE unsigned long florimo_frames() {
    return frameCount;
}

// The tab went to the background or came back.
EMSCRIPTEN_KEEPALIVE void florimo_visible(int visible) {
    if (!running) return;
    if (visible)
        program->input().enterForeground();
    else
        program->input().enterBackground();
}
}

int main(int argc, char** argv) {
    app::Options options;
    std::string error;
    switch (app::parseOptions(argc, argv, options, error)) {
        case app::ParseResult::Help:
            std::fputs(app::helpText().c_str(), stdout);
            EM_ASM({ Module.florimoEnded(0); });
            return 0;
        case app::ParseResult::Error:
            std::fprintf(stderr, "%s\n", error.c_str());
            EM_ASM({ Module.florimoEnded(2); });
            return 2;
        case app::ParseResult::Run:
            break;
    }
    options.canvas = true;
    florimo_audio_helpers();
    // Every log line in the browser's console too, as log.txt has it.
    engine::setLogToStderr(false);
    engine::addLogSink(
        [](const std::string& line) { EM_ASM({ console.log(UTF8ToString($0)); }, line.c_str()); });
    program = std::make_unique<app::Program>(std::move(options));
    if (const int failed = program->start()) {
        EM_ASM({ Module.florimoEnded($0); }, failed);
        return failed;
    }
    running = true;
    startedAt = emscripten_get_now();
    emscripten_set_main_loop(frame, 0, 0);
    // Headless, the virtual clock does not wait for the screen: the next turn comes as soon as the
    // browser has run what is due (a fetch's answer), not at its next paint.
    if (program->isHeadless()) emscripten_set_main_loop_timing(EM_TIMING_SETIMMEDIATE, 0);
    return 0;
}
