// Window events and script input turned into engine touches, remote keys and Back, delivered on the
// main thread at the start of the next frame.
#pragma once

#include "engine/input.h"
#include "engine/ref.h"
#include "engine/touch.h"
#include "key_repeat.h"

namespace app {

// The remote's key codes sent through the native key entry point.
enum RemoteKey : int {
    kKeyUp = 19,
    kKeyDown = 20,
    kKeyLeft = 21,
    kKeyRight = 22,
    kKeyEnter = 23,
    kKeyMenu = 82
};

class Input final {
  public:
    Input() = default;
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    // A window event: mouse as touch id 0, keys, focus and minimising, game controllers.
    void handle(const engine::InputEvent& event);
    // The clock of held controller directions (seconds, any start): sends the repeats due.
    void update(double now);
    bool quitRequested() const { return quit_; }

    // Window pixels, origin top left.
    void touchBegan(const engine::Vec2& view);
    void touchMoved(const engine::Vec2& view);
    void touchEnded(const engine::Vec2& view);
    void remoteKey(int code);  // through the native key entry point
    void back();

    // Background/foreground changes reach the application once per change.
    void enterBackground();
    void enterForeground();

  private:
    void controllerKey(const engine::InputEvent& event);
    void dispatch(engine::TouchDispatcher::Phase phase, const engine::Vec2& view);

    engine::RefPtr<engine::Touch> touch_;  // the touch in progress (main thread only)
    bool mouseDown_ = false;
    bool background_ = false;
    bool quit_ = false;
    KeyRepeat repeat_;
    double now_ = 0;
};

}  // namespace app
