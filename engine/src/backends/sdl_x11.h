// What SDL does not tell of an X11 desktop. Apart from the renderer: Xlib's macros clash with C++ names.
#pragma once

namespace engine {

// True when a window manager runs on the X display SDL uses and takes windows full screen for
// them (_NET_WM_STATE_FULLSCREEN); also true on any other video driver, where the desktop does.
// Without one, a window asked to go full screen keeps its size and shows only a corner.
bool desktopTakesWindowsFullScreen();

}  // namespace engine
