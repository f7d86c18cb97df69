/*
 * Runs one game from command line to exit code. runProgram parses the options and hands them to a
 * Program, whose start() sets up input, folders, renderer, world and records in a fixed order,
 * since makeRenderer may still turn a window run into a headless one that the later steps must
 * know of. After that one of two loops calls headlessFrame or windowFrame until it returns false.
 * Ends asked for elsewhere, by a signal, the game's exit or a failed screenshot, only leave a mark
 * that the frame functions read. finish() then tears the world down and picks the exit code.
 */
#include "program.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <thread>
#include <vector>

#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/sound_engine.h"
#include "host/bridge.h"
#include "world.h"

namespace app {
namespace {

// The coordinate space of scripts, whatever the real surface measures; designToView converts.
constexpr float kDesignWidth = 1280, kDesignHeight = 720;
// The fixed step of a headless frame, used however long the frame really takes.
constexpr double kFrameSeconds = 1.0 / 60;
// The longest step a window frame may hand to the game: after a stall of 2 s it moves on by 0.1 s
// instead of leaping.
constexpr double kMaxFrameSeconds = 0.1;
// Used for the built-in road without --record only; a script given by the user saves beside its
// records or in the current folder.
constexpr const char* kDemoShotFolder = "out/demo/";
// The road played headless when no script is given: app/demo_road.script, embedded by the build.
constexpr const char* kBuiltInRoad =
#include "demo_road.inc"
    ;

// Empty stays empty: adding a slash would turn "the current folder" into the root folder.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Relative file names are looked up in the resources folder: the storage folder must not be one.
std::string absoluteFolder(const std::string& dir) {
    std::error_code ec;
    const std::filesystem::path absolute = std::filesystem::absolute(dir, ec);
    if (ec) {
        engine::logWarning("florimo: cannot make the storage folder %s absolute (%s)", dir.c_str(),
                           ec.message().c_str());
        // The relative folder is kept, still with its final slash, which later code relies on when
        // it appends file names.
        return withSlash(dir);
    }
    return withSlash(absolute.lexically_normal().string());
}

// "" when every pack the --open plant needs is stored; else what is missing, as the user reads it.
std::string missingPacksMessage(const Options& options) {
    // Asked for after the storage folder is settled, as the message names it in its final,
    // absolute form.
    const std::vector<std::string> missing = florimoMissingPacks(options.openSeries, options.openIndex);
    if (missing.empty()) return "";
    std::string message = "florimo: --open " + options.openSeries + " " + std::to_string(options.openIndex) +
                          " needs packs that are not in the storage folder " + options.storage + ":";
    for (const std::string& pack : missing) message += " " + pack;
    return message + " (the plant menu fetches them" +
           (options.server.empty() ? std::string() : " from the content server " + options.server) + ")";
}

// SIGINT and SIGTERM end the frame loop; the program then shuts down as after "quit".
volatile std::sig_atomic_t stopSignal = 0;

// A signal handler may do very little, so it only stores the number and resets the handler.
// Logging and shutting down are left to the frame loop, which sees the mark through stopRequested.
extern "C" void onStopSignal(int signal) {
    stopSignal = signal;
    std::signal(signal, SIG_DFL);  // a second one ends the program at once
}

// After the renderer and the sound device are up, so these handlers replace the backend's own.
void catchStopSignals() {
    // runProgram can be called again in the same process, as the launcher's native entry allows; a
    // signal left over from the last run would end the new one at its first frame.
    stopSignal = 0;
    std::signal(SIGINT, onStopSignal);
    std::signal(SIGTERM, onStopSignal);
}

bool stopRequested() {
    if (stopSignal == 0) return false;
    engine::log("florimo: %s received, ending", stopSignal == SIGINT ? "SIGINT" : "SIGTERM");
    return true;
}

}  // namespace

Program::Program(Options options) : options_(std::move(options)) {}

// Covers the runs where start() fails and finish() is not reached. After finish() it does nothing,
// as shutDown works only once.
Program::~Program() {
    shutDown();
}

// Returns 0 when the frames may begin, else 2 with the reason on stderr. On failure, whatever was
// already built is left for the destructor to take down.
int Program::start() {
    // The game's log goes to the records; the terminal hears only of what went wrong.
    engine::setStderrWarningsOnly(!options_.verbose);
    // Called before any setup, so that the messages of the steps below come after it, although the
    // records folder is opened only once the world stands.
    if (!options_.record.empty()) recorder_.captureLog();
    std::string error;
    std::string resources;
    // The script is read first: if it is bad, || stops there and no storage folder is created.
    if (!loadInput(error) || !setUpFolders(resources, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 2;
    }
    std::unique_ptr<engine::Renderer> renderer = makeRenderer(resources);  // may fall back to headless
    // Waits until the renderer is made, since only then is it known whether a run without a
    // display has become headless and needs the road.
    if (options_.headless && options_.script.empty()) loadBuiltInRoad();
    setUpWorld(resources, std::move(renderer));
    // seed is an optional, so --seed 0 really seeds with 0. Without one, headless runs repeat
    // themselves with 1 and window runs differ by the time.
    engine::seedRandom(
        options_.seed.value_or(options_.headless ? 1u : static_cast<uint32_t>(std::time(nullptr))));
    if (!options_.record.empty()) {
        if (!recorder_.open(options_.record, error)) {
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        }
        engine::SoundEngine::shared()->setRecorder(
            [this](const engine::SoundCall& c) { recorder_.sound(c); });
        host::Bridge::shared().setRecorder([this](const host::CallRecord& c) { recorder_.hostCall(c); });
    }
    // Set before the game is launched, so that its very first scene is reported too. Scene names
    // go to the log in any case, to the records only when they are open.
    engine::Director::shared()->setSceneStartedListener([this](engine::Scene* scene) {
        const std::string name = sceneRecordName(scene);
        engine::log("scene started: %s", name.c_str());
        if (recorder_.isOpen()) recorder_.sceneStarted(engine::Director::shared()->getTotalTime(), name);
    });

    launchFlorimoGame();
    // For this run only: the settings file keeps what the home screen's button chose.
    if (!options_.language.empty()) setFlorimoLanguage(options_.language);
    if (!options_.openSeries.empty()) {
        // The plant menu would fetch them first; straight onto the play screen they would be blanks.
        if (const std::string missing = missingPacksMessage(options_); !missing.empty()) {
            std::fprintf(stderr, "%s\n", missing.c_str());
            return 2;
        }
        // Validated when the options were read; a plant menu pick does the same.
        openFlorimoPlant(options_.openSeries, options_.openIndex);
    }
    // A window run without a script gets no runner. A headless run needs one, because
    // headlessFrame ends at once without it. script_ is moved from here and not used again.
    if (!options_.script.empty() || options_.headless) {
        runner_ = std::make_unique<ScriptRunner>(std::move(script_), *this,
                                                 [this](const engine::Vec2& d) { return designToView(d); });
    }
    return 0;
}

int Program::run() {
    // start() has already printed the reason; the destructor cleans up when runProgram returns.
    if (const int failed = start()) return failed;
    catchStopSignals();
    if (options_.headless) {
        runHeadless();
    } else {
        runWindow();
    }
    return finish();
}

// Exit codes: 0 for a normal end, 1 when a screenshot failed on the way; 2 comes from start() or
// from bad options. The default signal handling returns only after the shutdown, so a first Ctrl+C
// during it does not cut it short.
int Program::finish() {
    shutDown();
    std::signal(SIGINT, SIG_DFL);
    std::signal(SIGTERM, SIG_DFL);
    if (!failure_.empty()) {
        std::fprintf(stderr, "%s\n", failure_.c_str());
        return 1;
    }
    return 0;
}

bool Program::loadInput(std::string& error) {
    if (options_.script.empty()) return true;
    // Without --record the folder is empty, so relative screenshot names land in the current
    // folder.
    shotFolder_ = options_.record.empty() ? "" : withSlash(options_.record);
    return loadScript(options_.script, script_, error);
}

void Program::loadBuiltInRoad() {
    shotFolder_ = options_.record.empty() ? kDemoShotFolder : withSlash(options_.record);
    std::string error;
    // A road that does not parse is only warned about; it does not stop the start.
    if (!parseScript("<built-in road>", kBuiltInRoad, script_, error))
        engine::logWarning("florimo: %s", error.c_str());
}

bool Program::setUpFolders(std::string& resources, std::string& error) {
    engine::FileUtils* files = engine::FileUtils::shared();
    files->setResourceRoot(options_.resources.empty() ? defaultResourcesDir() : options_.resources);
    // Read back from the file utilities, so that the checks below and the later steps use the same
    // root that file lookups do.
    resources = files->getResourceRoot();
    std::error_code ec;
    if (!std::filesystem::is_directory(resources, ec)) {
        error = "florimo: the resources folder " + resources +
                " does not exist (give the packaged content with --resources DIR)";
        return false;
    }
    if (const std::string missing = missingResourceMark(resources); !missing.empty()) {
        error = "florimo: " + resources + " is not a resources folder: it has no " + missing +
                " (give the packaged content with --resources DIR)";
        return false;
    }
    // From here on options_.storage is final and ends in "/"; setUpWorld appends "settings.xml" to
    // it directly.
    options_.storage = absoluteFolder(options_.storage.empty() ? defaultStorageDir() : options_.storage);
    // The outcome is not looked at here, because the writability test that follows also catches a
    // folder that could not be created.
    engine::FileUtils::createDirectories(options_.storage);
    if (!engine::FileUtils::isDirectoryWritable(options_.storage)) {
        error = "florimo: cannot write into the storage folder " + options_.storage +
                " (choose a writable one with --storage DIR)";
        return false;
    }
    return true;
}

std::unique_ptr<engine::Renderer> Program::makeRenderer(const std::string& resources) {
    std::unique_ptr<engine::Renderer> renderer;
    if (!options_.headless && !options_.canvas) {
        engine::WindowSpec window;
        window.title = "Florimo";
#ifdef FLORIMO_APP_ID
        window.appId = FLORIMO_APP_ID;
#endif
        window.width = options_.width;
        window.height = options_.height;
        window.fullscreen = options_.fullscreen;
        // Declared outside the if because window.icon only points to it: it has to live until
        // createWindowRenderer has returned.
        engine::Image icon;
        const std::string iconFile = windowIconFile(resources);
        if (!iconFile.empty() && engine::decodePngFile(iconFile, icon)) {
            window.icon = &icon;
        } else {
            engine::log("florimo: no window icon (%s)", iconFile.empty() ? "none found" : iconFile.c_str());
        }
        renderer = engine::createWindowRenderer(window);
        if (!renderer) {
            engine::logWarning("florimo: no display, running headless");
            // More than a choice of renderer: the virtual clock, the silent sound, the fixed seed
            // and the built-in road all follow from this flag.
            options_.headless = true;
        } else {
            engine::enableControllers();
        }
    }
    // A canvas run also gets this renderer but keeps headless false, so it is not deterministic
    // and its sound is not the headless one.
    if (!renderer) renderer = engine::createHeadlessRenderer(options_.width, options_.height);
    return renderer;
}

void Program::setUpWorld(const std::string& resources, std::unique_ptr<engine::Renderer> renderer) {
    WorldOptions world;
    world.engine.renderer = std::move(renderer);
    world.engine.resourceRoot = resources;
    world.engine.settingsFile = options_.storage + "settings.xml";
    world.engine.deterministic = options_.headless;
    world.engine.fullRedraw = options_.fullRedraw;
    world.engine.headlessSound = options_.headless;
    // Headless, the run ends as soon as its script says so: nothing is heard, nothing drains.
    world.engine.soundLeftRunningAtEnd = options_.headless;
    world.storage = options_.storage;
    std::string warning;
    const ContentSource source =
        contentSource(options_, resources, options_.storage + "settings.xml", warning);
    if (!warning.empty()) engine::logWarning("%s", warning.c_str());
    engine::log("florimo: the packs come from %s (%s)", source.base.c_str(), source.from.c_str());
    world.server = source.base;
    // Only sets a mark. The current frame is finished first and the world is destroyed later by
    // shutDown, not from inside its own callback.
    world.onExit = [this] { exitRequested_ = true; };
    world_ = std::make_unique<World>(std::move(world));
}

// Scales each axis and turns y over, since the design origin is bottom left and the view's is top
// left. On a 1920x1080 surface (640, 180) becomes x = 640 * 1920 / 1280 = 960 and y = 1080 - 180 *
// 1080 / 720 = 810.
engine::Vec2 Program::designToView(const engine::Vec2& design) const {
    const engine::Size win = engine::Director::shared()->getWinSize();
    return {design.x * win.width / kDesignWidth, win.height - design.y * win.height / kDesignHeight};
}

void Program::screenshot(const std::string& file) {
    // Only relative names go into the shot folder; a name with a leading slash is used as it is.
    const std::string path = (!file.empty() && file.front() == '/') ? file : shotFolder_ + file;
    const std::string folder = engine::FileUtils::directoryOf(path);
    if (!folder.empty()) engine::FileUtils::createDirectories(folder);
    if (engine::Director::shared()->saveScreenshot(path)) {
        engine::log("screenshot: %s", path.c_str());
    } else {
        // The run was asked for this picture: it ends here, failed.
        engine::logWarning("florimo: screenshot %s failed", path.c_str());
        // The first failure is kept, as it is the one that ends the loop and is printed by
        // finish().
        if (failure_.empty()) failure_ = "florimo: the screenshot " + path + " could not be written";
    }
}

bool Program::downloading() const {
    return florimoDownloading();
}

// One step of the virtual clock; false ends the run. The script is advanced first, on the
// director's time before this step, so its input is there when the frame is drawn. A script that
// has merely run out ends a headless run, unlike a window run.
bool Program::headlessFrame() {
    engine::Director* director = engine::Director::shared();
    const ScriptRunner::State state =
        runner_ ? runner_->advance(director->getTotalTime()) : ScriptRunner::State::Finished;
    // The last one delivers what the script's end queued.
    director->drawFrame(static_cast<float>(kFrameSeconds));
    return state == ScriptRunner::State::Running && !director->hasEnded() && !exitRequested_ &&
           failure_.empty() && !stopRequested();
}

// now is in seconds since runWindow began. Returns false to close the program; a quit or signal
// that is already pending ends it without drawing another frame.
bool Program::windowFrame(double now) {
    engine::Director* director = engine::Director::shared();
    if (input_.quitRequested() || stopRequested()) return false;
    // Before drawFrame, so that a key repeat due now is delivered in this frame and not in the
    // next.
    input_.update(now);
    // With the last frame at 2.0 and now at 2.5 the game steps 0.1 s, while the script below gets
    // the unclamped 2.5 and keeps to real time.
    const double dt = std::clamp(now - lastFrameAt_, 0.0, kMaxFrameSeconds);
    lastFrameAt_ = now;
    ScriptRunner::State state = ScriptRunner::State::Finished;
    // A script that has run out is not advanced again and leaves state at Finished, which keeps
    // the window open for the player; only its quit command closes it.
    if (runner_ && runner_->state() == ScriptRunner::State::Running) state = runner_->advance(now);
    director->drawFrame(static_cast<float>(dt));
    return state != ScriptRunner::State::Quit && !director->hasEnded() && !exitRequested_ && failure_.empty();
}

void Program::runHeadless() {
    while (headlessFrame()) {
    }
}

// Each turn collects the waiting events, passes them on, runs a frame and sleeps for the rest of
// the interval. The steady clock keeps frame times from jumping when the system time is set.
void Program::runWindow() {
    using Clock = std::chrono::steady_clock;
    engine::Director* director = engine::Director::shared();
    const auto interval = std::chrono::duration<double>(director->getAnimationInterval());
    const Clock::time_point start = Clock::now();
    std::vector<engine::InputEvent> events;
    for (;;) {
        events.clear();
        engine::pollInputEvents(events);
        for (const engine::InputEvent& e : events) windowEvent(e);
        const Clock::time_point now = Clock::now();
        if (!windowFrame(std::chrono::duration<double>(now - start).count())) break;
        // Counted from the frame's start, so drawing time is part of the interval: at 1/60 s, 6 ms
        // of work leave about 10.7 ms of sleep. A frame that overran does not sleep, and the lost
        // time is not made up.
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(interval));
    }
}

// What belongs to the window is handled here; the rest is the game's input.
void Program::windowEvent(engine::InputEvent e) {
    using Type = engine::InputEvent::Type;
    engine::Director* director = engine::Director::shared();
    engine::Renderer* renderer = director->getRenderer();
    if (e.type == Type::Key && e.key == engine::InputEvent::Key::Fullscreen) {
        // The renderer's own state is asked rather than options_.fullscreen, which describes only
        // the start.
        const bool on = !renderer->isFullscreen();
        if (renderer->setFullscreen(on)) engine::log("florimo: full screen %s", on ? "on" : "off");
        director->redrawWhole();
        return;
    }
    if (e.type == Type::WindowChanged) director->redrawWhole();
    // The mouse arrives in window coordinates; the game's picture is fitted into the window. A press
    // on a bar beside the picture is no touch; a finger that slides off the picture stays on its edge.
    if (e.type == Type::MouseDown || e.type == Type::MouseMove || e.type == Type::MouseUp) {
        // From here the position is in picture pixels; e is a copy, so the caller's event list
        // stays as it was.
        e.position = renderer->windowToPixels(e.position);
        const engine::Size size = renderer->pixelSize();
        const bool onPicture =
            e.position.x >= 0 && e.position.y >= 0 && e.position.x < size.width && e.position.y < size.height;
        // Decided at the press and kept until the release: a drag that begins on a bar sends
        // nothing to the game, even once it crosses the picture.
        if (e.type == Type::MouseDown) pressOnBar_ = !onPicture;
        if (pressOnBar_) {
            if (e.type == Type::MouseUp) pressOnBar_ = false;
            return;
        }
        // On a picture 1280 wide a finger dragged to x = 1300 is held at 1279. The inner max keeps
        // the upper bound from falling below 0 for an empty surface, where std::clamp would be
        // undefined.
        e.position.x = std::clamp(e.position.x, 0.0f, std::max(0.0f, size.width - 1));
        e.position.y = std::clamp(e.position.y, 0.0f, std::max(0.0f, size.height - 1));
    }
    input_.handle(e);
}

void Program::shutDown() {
    // No world means there is nothing to take down: either start() stopped before setUpWorld or
    // this has run already.
    if (!world_) return;
    world_.reset();  // before the records close: a download's workers still log and report
    recorder_.close();
}

// Shared by the command line and the Java launcher, so it returns the code instead of calling
// exit. Help goes to stdout with 0, a bad option to stderr with 2.
int runProgram(int argc, const char* const* argv) {
    Options options;
    std::string error;
    switch (parseOptions(argc, argv, options, error)) {
        case ParseResult::Help:
            std::fputs(helpText().c_str(), stdout);
            return 0;
        case ParseResult::Error:
            std::fprintf(stderr, "%s\n", error.c_str());
            return 2;
        case ParseResult::Run:
            break;
    }
    Program program(std::move(options));
    return program.run();
}

}  // namespace app
