#include "backends/sdl_x11.h"

#if defined(__EMSCRIPTEN__)
namespace engine {

// A page has no X display; the browser takes it full screen.
bool desktopTakesWindowsFullScreen() {
    return true;
}

}  // namespace engine
#else
#include <SDL.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <cstring>

namespace engine {
namespace {

// The window a window manager names on the root (_NET_SUPPORTING_WM_CHECK), and names again on
// itself, as the desktop's rules ask; 0 when none does (a stale one left by a manager that quit).
Window supportingWindow(Display* display) {
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return 0;
    auto windowNamedOn = [&](Window on) -> Window {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        Window named = 0;
        if (XGetWindowProperty(display, on, check, 0, 1, False, XA_WINDOW, &type, &format, &count, &after,
                               &data) == Success &&
            data && type == XA_WINDOW && format == 32 && count == 1)
            named = Window(reinterpret_cast<unsigned long*>(data)[0]);
        if (data) XFree(data);
        return named;
    };
    const Window wm = windowNamedOn(DefaultRootWindow(display));
    return wm != 0 && windowNamedOn(wm) == wm ? wm : 0;
}

bool supportsFullScreen(Display* display) {
    const Atom supported = XInternAtom(display, "_NET_SUPPORTED", True);
    const Atom fullscreen = XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", True);
    if (supported == None || fullscreen == None) return false;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool found = false;
    if (XGetWindowProperty(display, DefaultRootWindow(display), supported, 0, 4096, False, XA_ATOM, &type,
                           &format, &count, &after, &data) == Success &&
        data && type == XA_ATOM && format == 32) {
        const auto* atoms = reinterpret_cast<const unsigned long*>(data);
        for (unsigned long i = 0; i < count && !found; ++i) found = atoms[i] == fullscreen;
    }
    if (data) XFree(data);
    return found;
}

}  // namespace

bool desktopTakesWindowsFullScreen() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return true;
    // A connection of its own, for one question: SDL keeps its display to itself.
    Display* display = XOpenDisplay(nullptr);
    if (!display) return true;
    const bool takes = supportingWindow(display) != 0 && supportsFullScreen(display);
    XCloseDisplay(display);
    return takes;
}

}  // namespace engine
#endif
