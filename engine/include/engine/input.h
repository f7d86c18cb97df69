// Input and window events of the desktop, apart from drawing: the window's backend reports them in
// window coordinates (origin top left).
#pragma once

#include <vector>

#include "engine/geometry.h"

namespace engine {

struct InputEvent {
    enum class Type { Quit, MouseDown, MouseMove, MouseUp, Key, FocusLost, FocusGained, Minimized, Restored };
    enum class Key { None, Up, Down, Left, Right, Enter, Escape, Backspace };
    Type type = Type::Quit;
    Vec2 position;
    Key key = Key::None;
};

// Appends the events that arrived since the last call; left clicks and drags, the keys above,
// focus and minimising. Call it only while a window is open.
void pollInputEvents(std::vector<InputEvent>& out);

}  // namespace engine
