// A clean game world per test: the program's world (app::World) on a headless renderer at a chosen
// size, the resources folder (the real kit or a small fixture), a temporary storage folder with its
// settings file, records of the sound and host calls, a log capture, and stepping helpers on the
// virtual clock. Header-only, so every test folder can include it.
//
//   class MyTest : public florimo_test::GameTest {};
//   TEST_F(MyTest, Something) { world().launch(); world().advance(2.4); ... }
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "commonClasses/Common/GameTypes.h"
#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "desktop/native_entry.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/settings.h"
#include "engine/sound_engine.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"
#include "host/bridge.h"
#include "host/desktop_host.h"
#include "support/temp_dir.h"
#include "world.h"

namespace florimo_test {

inline constexpr float kFrameSeconds = 1.0f / 60.0f;

// The remote's keys, short for tables of key paths.
inline constexpr int kUp = kControlKeyUp, kDown = kControlKeyDown, kLeft = kControlKeyLeft,
                     kRight = kControlKeyRight, kOk = kControlKeyConfirm;

// ---- Small files for fixture kits -------------------------------------------------------------

inline bool writeTextFile(const std::string& path, const std::string& text) {
    engine::FileUtils::createDirectories(engine::FileUtils::directoryOf(path));
    return engine::FileUtils::writeFileAtomically(path, text);
}

// A PNG of one colour.
inline bool writeTestPng(const std::string& path, int width, int height,
                         engine::Color4B color = {200, 120, 40, 255}) {
    engine::FileUtils::createDirectories(engine::FileUtils::directoryOf(path));
    engine::Image image;
    image.width = width;
    image.height = height;
    image.rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = color.r;
        image.rgba[i + 1] = color.g;
        image.rgba[i + 2] = color.b;
        image.rgba[i + 3] = color.a;
    }
    return engine::encodePngFile(path, image);
}

inline std::string xmlEscaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// A strings file: a property list whose root is a dictionary of string keys to string values.
inline bool writeStringsPlist(const std::string& path, const std::map<std::string, std::string>& strings) {
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n";
    for (const auto& [key, value] : strings)
        xml += "  <key>" + xmlEscaped(key) + "</key>\n  <string>" + xmlEscaped(value) + "</string>\n";
    xml += "</dict>\n</plist>\n";
    return writeTextFile(path, xml);
}

struct SheetFrame {
    std::string name;
    int width = 8;
    int height = 8;
};

// A sprite sheet: the frames side by side in one PNG beside the plist (same stem).
inline bool writeSheet(const std::string& plistPath, const std::vector<SheetFrame>& frames,
                       engine::Color4B color = {90, 160, 220, 255}) {
    int width = 0, height = 1;
    for (const SheetFrame& f : frames) {
        width += f.width;
        height = std::max(height, f.height);
    }
    const std::string stem = plistPath.substr(0, plistPath.rfind('.'));
    const std::string texture = stem + ".png";
    if (!writeTestPng(texture, std::max(width, 1), height, color)) return false;
    std::string xml =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n<dict>\n  <key>frames</key>\n  "
        "<dict>\n";
    int x = 0;
    for (const SheetFrame& f : frames) {
        const std::string w = std::to_string(f.width), h = std::to_string(f.height);
        xml += "    <key>" + xmlEscaped(f.name) + "</key>\n    <dict>\n";
        xml +=
            "      <key>frame</key><string>{{" + std::to_string(x) + ",0},{" + w + "," + h + "}}</string>\n";
        xml += "      <key>offset</key><string>{0,0}</string>\n";
        xml += "      <key>rotated</key><false/>\n";
        xml += "      <key>sourceSize</key><string>{" + w + "," + h + "}</string>\n    </dict>\n";
        x += f.width;
    }
    xml += "  </dict>\n  <key>metadata</key>\n  <dict>\n    <key>format</key><integer>2</integer>\n";
    xml += "    <key>textureFileName</key><string>" + xmlEscaped(texture.substr(texture.rfind('/') + 1)) +
           "</string>\n  </dict>\n</dict>\n</plist>\n";
    return writeTextFile(plistPath, xml);
}

inline const char* const kSeriesNames[] = {"vegetable1", "vegetable2", "fruit1", "fruit2", "flower1",
                                           "flower2",    "crops1",     "crops2", "quelite"};

// The few packaged files the shell itself reads: the welcome picture, the loading sheet and a
// strings pair per series whose texts name their series and language ("fruit1 zh wiki_title1").
inline void writeMiniKit(const std::string& root) {
    writeTestPng(root + "/Images/common/welcome/welcome.png", 32, 18, {250, 220, 120, 255});
    std::vector<SheetFrame> loading;
    for (int i = 1; i <= 5; ++i) loading.push_back({"loading_" + std::to_string(i) + ".png", 12, 12});
    writeSheet(root + "/Images/common/loading/loading.plist", loading);
    for (const char* series : kSeriesNames) {
        for (const char* lang : {"zh", "en"}) {
            std::map<std::string, std::string> strings;
            for (int n = 1; n <= 8; ++n) {
                for (const char* key : {"wiki_content", "guid_content", "en_wiki_content", "wiki_title"}) {
                    const std::string k = key + std::to_string(n);
                    strings[k] = std::string(series) + " " + lang + " " + k;
                }
            }
            writeStringsPlist(root + "/language/" + series + "XML/Localizable_" + lang + ".xml", strings);
        }
    }
}

// The generated content kit of the build, when it has been made.
inline std::string realContentDir() {
    return std::string(FLORIMO_CONTENT_DIR) + "/packaged";
}
inline bool hasRealContent() {
    return std::filesystem::exists(realContentDir() + "/Images/common/welcome/welcome.png");
}
// For the tests that need the kit: its packaged resources and its server tree. Without them such a
// test fails, naming what is missing; it never passes untested.
inline ::testing::AssertionResult contentKitBuilt() {
    const std::string server = std::string(FLORIMO_CONTENT_DIR) + "/server/tv/ploven/";
    for (const std::string& path : {realContentDir() + "/Images/common/welcome/welcome.png",
                                    server + "images/crops1/corn.zip", server + "sound/vegetable2.zip"}) {
        if (!std::filesystem::exists(path))
            return ::testing::AssertionFailure()
                   << "the content kit is not built: no " << path
                   << " (the build's content target makes it; ./test builds it)";
    }
    return ::testing::AssertionSuccess();
}

// ---- The world --------------------------------------------------------------------------------

struct WorldOptions {
    WorldOptions() = default;
    WorldOptions(int w, int h, std::string resourcesDir = "")
        : width(w), height(h), resources(std::move(resourcesDir)) {}

    int width = 1280;
    int height = 720;
    // The packaged resources folder; empty: a fresh fixture folder with writeMiniKit in it.
    std::string resources;
    // The content server. By default a port where nothing listens, so a test that builds the plant
    // menu never fetches from a server someone happens to run on the usual port.
    std::string server = "http://127.0.0.1:1";
};

class GameWorld {
  public:
    explicit GameWorld(WorldOptions options = {}) : options_(std::move(options)) {
        temp_ = makeTempDir();
        storage_ = temp_ + "/storage/";
        resources_ = options_.resources;
        if (resources_.empty()) {
            resources_ = temp_ + "/resources";
            writeMiniKit(resources_);
        }
        logSink_ = engine::addLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(logMutex_);
            log_.push_back(line);
        });
        engine::setLogToStderr(std::getenv("FLORIMO_TEST_LOG") != nullptr);
        engine::FileUtils::createDirectories(storage_);
        startProgram();
    }

    ~GameWorld() {
        world_.reset();
        engine::removeLogSink(logSink_);
        std::error_code ignored;
        std::filesystem::remove_all(temp_, ignored);
    }

    GameWorld(const GameWorld&) = delete;
    GameWorld& operator=(const GameWorld&) = delete;

    const std::string& resources() const { return resources_; }
    const std::string& storage() const { return storage_; }  // ends with "/"
    const std::string& tempDir() const { return temp_; }
    host::DesktopHost& host() { return world_->host(); }
    engine::Renderer* renderer() { return world_->runtime().renderer(); }
    float ratioX() const { return float(options_.width) / 1280.0f; }
    float ratioY() const { return float(options_.height) / 720.0f; }

    // The app as the program starts it, then one frame so the welcome scene is running.
    void launch() {
        launchFlorimoGame();
        frame();
    }

    // A new run of the program on the same storage: the game forgets everything it held, the
    // settings are read again from their file. `server`: another content server for this run.
    void restartProgram(const std::string& server = "") {
        world_.reset();
        if (!server.empty()) options_.server = server;
        startProgram();
    }

    void frame(float dt = kFrameSeconds) { engine::Director::shared()->drawFrame(dt); }
    // Frames of 1/60 s covering `seconds` on the virtual clock.
    void advance(double seconds) {
        const long frames = std::lround(seconds * 60.0);
        for (long i = 0; i < frames; ++i) frame();
    }
    // Frames with a pause between them until `done`, for work on other threads that runs in real
    // time (transfers, unpacking); false when `realSeconds` pass first.
    bool framesInRealTime(const std::function<bool()>& done, double realSeconds,
                          std::chrono::microseconds pause = std::chrono::milliseconds(1)) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(realSeconds);
        while (!done()) {
            if (std::chrono::steady_clock::now() >= deadline) return false;
            frame();
            std::this_thread::sleep_for(pause);
        }
        return true;
    }

    // A finger in design coordinates (1280 x 720, origin bottom left): began, one frame, ended.
    void tap(float x, float y) {
        engine::RefPtr<engine::Touch> touch = makeTouch(x, y);
        engine::TouchDispatcher* touches = engine::Director::shared()->getTouchDispatcher();
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
        frame();
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
        frame();
    }
    engine::RefPtr<engine::Touch> makeTouch(float x, float y) {
        const engine::Size win = engine::Director::shared()->getWinSize();
        return engine::RefPtr<engine::Touch>(
            engine::Touch::create(++touchId_, {x * ratioX(), win.height - y * ratioY()}));
    }

    void back() { engine::Director::shared()->getKeypadDispatcher()->dispatchBack(); }
    // A remote key through the native entry point, as the host delivers it.
    void remoteKey(int code) { Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, code); }

    engine::Scene* scene() const { return engine::Director::shared()->getRunningScene(); }
    // The scene's full-screen layer: its first child.
    engine::Node* layer() const {
        engine::Scene* s = scene();
        return (s && !s->getChildren().empty()) ? s->getChildren().front() : nullptr;
    }
    template <class T>
    T* layerAs() const {
        return dynamic_cast<T*>(layer());
    }

    const std::vector<engine::SoundCall>& sounds() const { return sounds_; }
    void clearSounds() { sounds_.clear(); }
    // The operations of the sound record, in order, with their paths ("playEffect Sound/x.mp3").
    std::vector<std::string> soundLog() const {
        std::vector<std::string> out;
        for (const auto& c : sounds_) out.push_back(c.path.empty() ? c.op : c.op + " " + c.path);
        return out;
    }
    // The operations alone ("stopAllEffects").
    std::vector<std::string> soundOps() const {
        std::vector<std::string> out;
        for (const auto& c : sounds_) out.push_back(c.op);
        return out;
    }

    std::vector<std::string> logLines() const {
        std::lock_guard<std::mutex> lock(logMutex_);
        return log_;
    }
    bool logged(const std::string& fragment) const {
        std::lock_guard<std::mutex> lock(logMutex_);
        return std::any_of(log_.begin(), log_.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }
    void clearLog() {
        std::lock_guard<std::mutex> lock(logMutex_);
        log_.clear();
    }

    // Host calls recorded by the bridge ("showTost", "sendUmengEvent", ...).
    const std::vector<host::CallRecord>& hostCalls() const { return hostCalls_; }
    std::vector<std::string> hostCallsNamed(const std::string& method) const {
        std::vector<std::string> args;
        for (const auto& c : hostCalls_)
            if (c.method == method) args.push_back(c.argument);
        return args;
    }
    void clearHostCalls() { hostCalls_.clear(); }
    bool exited() const { return exited_; }

  private:
    // The world as the program sets it up, headless and deterministic, recording its calls.
    void startProgram() {
        app::WorldOptions world;
        world.engine.renderer = engine::createHeadlessRenderer(options_.width, options_.height);
        world.engine.winSize = engine::Size(float(options_.width), float(options_.height));
        world.engine.resourceRoot = resources_;
        world.engine.settingsFile = storage_ + "settings.xml";
        world.storage = storage_;
        world.server = options_.server;
        exited_ = false;
        world.onExit = [this] { exited_ = true; };
        world_ = std::make_unique<app::World>(std::move(world));
        engine::SoundEngine::shared()->setRecorder(
            [this](const engine::SoundCall& call) { sounds_.push_back(call); });
        host::Bridge::shared().setRecorder([this](const host::CallRecord& c) { hostCalls_.push_back(c); });
    }

    WorldOptions options_;
    std::string temp_, storage_, resources_;
    std::unique_ptr<app::World> world_;
    std::vector<engine::SoundCall> sounds_;
    std::vector<host::CallRecord> hostCalls_;
    mutable std::mutex logMutex_;
    std::vector<std::string> log_;
    int logSink_ = -1;
    int touchId_ = 0;
    bool exited_ = false;
};

// The base of game tests: a fresh world per test. Override worldOptions() for another size or kit.
class GameTest : public ::testing::Test {
  protected:
    virtual WorldOptions worldOptions() const { return {}; }
    void SetUp() override { world_ = std::make_unique<GameWorld>(worldOptions()); }
    void TearDown() override { world_.reset(); }
    GameWorld& world() { return *world_; }
    // Remote keys in order, each through the native entry point.
    void keys(const std::vector<int>& codes) {
        for (int code : codes) world().remoteKey(code);
    }

    std::unique_ptr<GameWorld> world_;
};

}  // namespace florimo_test
