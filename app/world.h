// The program's world: the engine runtime and the desktop host on the bridge, with the game
// between them at the end. The program, the test world and the bench world each own one.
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
    std::function<void()> onExit;  // the host was asked to end the program
};

class World final {
  public:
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
