// The program's set-up on the real content kit for benchmarks: a plant's packs unpacked into a fresh
// storage folder as the downloader would, a headless 1280 x 720 renderer (or another size, or a
// window), the host, and the game launched on its welcome screen.
#pragma once

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "commonClasses/Common/GameLauncher.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/settings.h"
#include "engine/sound_engine.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "host/bridge.h"
#include "host/desktop_host.h"
#include "play/PlayLayer.h"
#include "support/play_records.h"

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
        renderer_ = screen.window ? engine::createWindowRenderer("Florimo", screen.width, screen.height)
                                  : engine::createHeadlessRenderer(screen.width, screen.height);
        if (!renderer_) {
            error_ = "no renderer (a window needs a display)";
            return;
        }
        engine::Director* director = engine::Director::shared();
        director->setRenderer(renderer_.get());
        director->setAnimationInterval(1.0 / 60);
        engine::FileUtils::shared()->setResourceRoot(kit + "/packaged");
        wasDeterministic_ = engine::TextureCache::shared()->isDeterministic();
        engine::TextureCache::shared()->setDeterministic(deterministic);
        engine::Settings::shared()->setFilePath(storage_ + "settings.xml");
        engine::Settings::shared()->reload();
        engine::SoundEngine::shared()->init(true);
        host::DesktopHost::Options options;
        options.storageDir = storage_;
        host_ = std::make_unique<host::DesktopHost>(options);
        host_->install(host::Bridge::shared());
        launchFlorimoGame(server);
        director->drawFrame(1.0f / 60);
    }

    ~BenchWorld() {
        resetFlorimoGameForTesting();
        engine::Director* director = engine::Director::shared();
        director->reset();
        host_.reset();
        host::Bridge::shared().unregisterAll();
        engine::SoundEngine::shared()->stopAllEffects();
        engine::SoundEngine::shared()->stopBackgroundMusic(true);
        engine::TextureCache::shared()->waitForPending();
        engine::SpriteFrameCache::shared()->removeAllSpriteFrames();
        engine::TextureCache::shared()->removeAllTextures();
        engine::TextureCache::shared()->setDeterministic(wasDeterministic_);
        director->setRenderer(nullptr);
        std::error_code ec;
        std::filesystem::remove_all(storage_, ec);
    }
    BenchWorld(const BenchWorld&) = delete;
    BenchWorld& operator=(const BenchWorld&) = delete;

    // Empty when the world is ready.
    const std::string& error() const { return error_; }
    void fail(const std::string& why) { error_ = why; }
    const std::string& storage() const { return storage_; }  // ends with "/"
    engine::Renderer& renderer() const { return *renderer_; }

    // The play layer of the running scene, or null.
    static PlayLayer* playLayer() {
        engine::Scene* scene = engine::Director::shared()->getRunningScene();
        if (!scene || scene->getChildren().empty()) return nullptr;
        return dynamic_cast<PlayLayer*>(scene->getChildren().front().get());
    }

  private:
    std::string storage_;
    std::string error_;
    bool wasDeterministic_ = false;
    std::unique_ptr<engine::Renderer> renderer_;
    std::unique_ptr<host::DesktopHost> host_;
};

}  // namespace bench
