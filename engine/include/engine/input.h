// Input and window events of the desktop, apart from drawing: the window's backend reports them in
// window coordinates (origin top left).
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace engine {

struct InputEvent {
    enum class Type {
        Quit,
        MouseDown,
        MouseMove,
        MouseUp,
        Key,
        FocusLost,
        FocusGained,
        Minimized,
        Restored,
        WindowChanged,  // resized, full screen on or off, or uncovered: to be shown whole again
        ControllerKey,  // a game controller's button or stick direction went down (`pressed`) or up
        ControllerAdded,
        ControllerRemoved,
    };
    enum class Key { None, Up, Down, Left, Right, Enter, Escape, Backspace, Fullscreen, Menu };
    Type type = Type::Quit;
    Vec2 position;
    Key key = Key::None;
    bool pressed = true;  // ControllerKey: down or up (keyboard keys report only their press)
    int controller = -1;  // Controller*: the device's instance id
};

// Appends the events that arrived since the last call; left clicks and drags, the keys above (F11
// as Fullscreen, G as Menu), focus, minimising and resizing, and game controllers: the D-pad or the
// left stick as the arrows, A as Enter, B and Back as Backspace, Y as Menu. Call it only while a window is
// open.
void pollInputEvents(std::vector<InputEvent>& out);

// Starts listening to game controllers: those connected now and later are opened as they arrive
// (ControllerAdded). False, with a log line, when the platform has no controller support.
bool enableControllers();

}  // namespace engine
