// The program's world on the real content kit for benchmarks: a plant's packs unpacked into a fresh
// storage folder as the downloader would, a headless 1280 x 720 renderer (or another size, or a
// window), and the game launched on its welcome screen.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "play/PlayLayer.h"
#include "support/play_records.h"
#include "world.h"

namespace bench {

// A measured span in milliseconds.
inline double millis(std::chrono::steady_clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

// What a world draws into: a memory surface, or a window (which needs a display).
struct BenchScreen {
    int width = 1280, height = 720;
    bool window = false;
};

class BenchWorld final {
  public:
    static constexpr int kWidth = 1280, kHeight = 720;

    // `pack`: the plant's picture pack on the content server (its series' voice pack comes with it),
    // or null for a packaged plant. `deterministic`: every picture delivered at the next frame (the
    // test mode) rather than as the decoding thread finishes it (a device).
    // `server`: the content server the game fetches from.
    using Screen = BenchScreen;

    BenchWorld(const std::string& series, const char* pack, bool deterministic, const std::string& name,
               const std::string& server = "http://127.0.0.1:8765", Screen screen = {}) {
        namespace fs = std::filesystem;
        engine::setLogToStderr(false);
        storage_ = (fs::temp_directory_path() / name).string() + "/";
        std::error_code ec;
        fs::remove_all(storage_, ec);
        fs::create_directories(storage_);
        const std::string kit = FLORIMO_CONTENT_DIR;
        if (!fs::exists(kit + "/packaged/Images/common/welcome/welcome.png")) {
            error_ = "the content kit is not built";
            return;
        }
        if (pack &&
            (!florimo_test::unpackInto(kit + "/server/tv/ploven/images/" + series + "/" + pack + ".zip",
                                       storage_ + "Images/" + series + "/") ||
             !florimo_test::unpackInto(kit + "/server/tv/ploven/sound/" + series + ".zip",
                                       storage_ + "Sound/" + series + "/"))) {
            error_ = "the server packs of the content kit are not built";
            return;
        }
        app::WorldOptions world;
        world.engine.renderer = screen.window
                                    ? engine::createWindowRenderer("Florimo", screen.width, screen.height)
                                    : engine::createHeadlessRenderer(screen.width, screen.height);
        if (!world.engine.renderer) {
            error_ = "no renderer (a window needs a display)";
            return;
        }
        world.engine.resourceRoot = kit + "/packaged";
        world.engine.settingsFile = storage_ + "settings.xml";
        world.engine.deterministic = deterministic;
        world.storage = storage_;
        world.server = server;
        world_ = std::make_unique<app::World>(std::move(world));
        launchFlorimoGame();
        engine::Director::shared()->drawFrame(1.0f / 60);
    }

    ~BenchWorld() {
        world_.reset();
        std::error_code ec;
        std::filesystem::remove_all(storage_, ec);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // Empty when the world is ready.
    const std::string& error() const { return error_; }
    void fail(const std::string& why) { error_ = why; }
    const std::string& storage() const { return storage_; }  // ends with "/"
    engine::Renderer& renderer() const { return *world_->runtime().renderer(); }

    // The play layer of the running scene, or null.
    static PlayLayer* playLayer() {
        engine::Scene* scene = engine::Director::shared()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<PlayLayer*>(scene->getChildren().front().get());
    }

  private:
    std::string storage_;
    std::string error_;
    std::unique_ptr<app::World> world_;
};

}  // namespace bench
