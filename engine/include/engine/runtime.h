// The engine for one run: its services brought up in order on a renderer, a resources folder and a
// settings file, and ended in reverse order when the runtime goes. The program, the test world and
// the bench world each own one; the services' shared() accessors reach them meanwhile.
#pragma once

#include <memory>
#include <string>

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace engine {

struct RuntimeOptions {
    // Kept by the runtime. Null: nothing is drawn, and `winSize` is the window's size.
    std::unique_ptr<Renderer> renderer;
    Size winSize;
    std::string resourceRoot;  // the packaged resources folder
    std::string settingsFile;  // the settings store's file ("" keeps nothing)
    // Pictures and sounds delivered in request order, each at the next frame (headless runs,
    // tests), rather than as the decoding threads finish them (a device).
    bool deterministic = true;
    bool headlessSound = true;  // the sound device on the silent driver
    // At the end the sound device is closed; a run that ends its process at once leaves the mixer
    // playing silence instead, so nothing waits for it to drain.
    bool soundLeftRunningAtEnd = false;
    bool fullRedraw = false;  // every frame drawn whole, not only what changed
};

class Runtime final {
  public:
    explicit Runtime(RuntimeOptions options);
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    Renderer* renderer() const { return options_.renderer.get(); }

    // The sound silenced and the scenes ended, before what they still call (the game, the host)
    // goes. Once; the destructor does it when nobody did.
    void endScenes();

  private:
    static void dropPictures();  // empties the texture and sprite-frame caches
    RuntimeOptions options_;
    bool scenesEnded_ = false;
    bool texturesWereDeterministic_ = false;
    bool soundWasDeterministic_ = false;
};

}  // namespace engine
