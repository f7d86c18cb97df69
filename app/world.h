// The program's world: the engine runtime and the desktop host on the bridge, with the game
// between them, set up with what the program gives it and ended with the world. The program, the
// test world and the bench world each own one and launch the game in it.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/runtime.h"

namespace host {
class DesktopHost;
}

namespace app {

struct WorldOptions {
    engine::RuntimeOptions engine;
    std::string storage;           // the host's storage folder (downloads, settings)
    std::string server;            // the content server the game fetches its packs from
    std::function<void()> onExit;  // the host was asked to end the program
};

class World final {
  public:
    // A fresh game is set up with the options' server; launchFlorimoGame starts it.
    explicit World(WorldOptions options);
    // Recorders off, scenes ended, the game ended (its downloads still reach the host), the host
    // off the bridge, then the engine.
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    engine::Runtime& runtime() { return runtime_; }
    host::DesktopHost& host() { return *host_; }

  private:
    engine::Runtime runtime_;
    std::unique_ptr<host::DesktopHost> host_;
};

}  // namespace app
