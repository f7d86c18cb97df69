/*
 * Ties the engine runtime, the desktop host and the game together through the shared bridge, and
 * takes them apart again in a fixed order.
 */
#include "world.h"

#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/director.h"
#include "host/bridge.h"
#include "host/desktop_host.h"

namespace app {

World::World(WorldOptions options) : runtime_(std::move(options.engine)) {
    host::Bridge& bridge = host::Bridge::shared();
    // The bridge is shared, so registrations left on it are cleared before this host installs its
    // own.
    bridge.unregisterAll();
    host::DesktopHost::Options hostOptions;
    hostOptions.storageDir = std::move(options.storage);
    hostOptions.onExit = std::move(options.onExit);
    host_ = std::make_unique<host::DesktopHost>(std::move(hostOptions));
    host_->install(bridge);
    bridge.setClock([] { return engine::Director::shared()->getTotalTime(); });
    engine::Director::shared()->setOverlayNode(host_->overlay());
    setUpFlorimoGame(options.server);
}

World::~World() {
    host::Bridge& bridge = host::Bridge::shared();
    bridge.setRecorder(nullptr);
    bridge.setClock(nullptr);
    runtime_.endScenes();
    endFlorimoGame();
    // runtime_ is destroyed after this body, so it outlives the host.
    host_.reset();
    bridge.unregisterAll();
}

}  // namespace app
