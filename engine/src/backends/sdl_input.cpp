// The desktop's input through SDL's event queue, turned into the engine's events.
#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <map>

#include "engine/input.h"
#include "engine/log.h"

namespace engine {
namespace {

// The left stick counts as a direction beyond this deflection, and lets it go below the lower one,
// so a stick resting near the edge does not chatter.
constexpr int kStickPress = 16000;
// Between the two thresholds the stick keeps what it had: pushed to 16000 it presses, eased to
// 12000 it still holds, at 9999 it lets go.
constexpr int kStickRelease = 10000;

// Keys the engine has no use for become None, which translate() drops. These are keycodes, so a
// letter follows the keyboard's layout and not its place on the board.
InputEvent::Key translateKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return InputEvent::Key::Up;
        case SDLK_DOWN:
            return InputEvent::Key::Down;
        case SDLK_LEFT:
            return InputEvent::Key::Left;
        case SDLK_RIGHT:
            return InputEvent::Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return InputEvent::Key::Enter;
        case SDLK_ESCAPE:
            return InputEvent::Key::Escape;
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return InputEvent::Key::Backspace;
        case SDLK_F11:
            return InputEvent::Key::Fullscreen;
        case SDLK_g:
            return InputEvent::Key::Menu;
        default:
            return InputEvent::Key::None;
    }
}

// As with translateKey(), None marks a button without a meaning here, and the caller must filter
// it out.
InputEvent::Key translateButton(Uint8 button) {
    switch (button) {
        case SDL_CONTROLLER_BUTTON_DPAD_UP:
            return InputEvent::Key::Up;
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN:
            return InputEvent::Key::Down;
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT:
            return InputEvent::Key::Left;
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT:
            return InputEvent::Key::Right;
        case SDL_CONTROLLER_BUTTON_A:
            return InputEvent::Key::Enter;
        case SDL_CONTROLLER_BUTTON_B:
        case SDL_CONTROLLER_BUTTON_BACK:
            return InputEvent::Key::Backspace;
        case SDL_CONTROLLER_BUTTON_Y:
            return InputEvent::Key::Menu;
        default:
            return InputEvent::Key::None;
    }
}

// The open controllers by instance id, and the direction each one's left stick holds.
struct Controller {
    // Owned by the entry: opened in controllerAdded(), closed in controllerRemoved().
    SDL_GameController* device = nullptr;
    // Last raw axis values, -32768 to 32767, y growing downwards. An SDL axis event carries one
    // axis only, so the other must be remembered to compare the two.
    int x = 0, y = 0;
    // The direction last reported as pressed and not yet released; None when there is none.
    InputEvent::Key stick = InputEvent::Key::None;
};
std::map<SDL_JoystickID, Controller>& controllers() {
    static std::map<SDL_JoystickID, Controller> open;
    return open;
}

// The stick's direction: a held one while its axis stays past the release threshold on its side
// (and ahead of the other axis), else the larger axis past the press threshold.
InputEvent::Key stickDirection(const Controller& c) {
    using Key = InputEvent::Key;
    // Taken as int: the magnitude of -32768 does not fit the 16 bits the axis value came in.
    const int ax = std::abs(c.x), ay = std::abs(c.y);
    if (c.stick != Key::None) {
        const bool horizontal = c.stick == Key::Left || c.stick == Key::Right;
        const bool sameSide =
            horizontal ? (c.x < 0) == (c.stick == Key::Left) : (c.y < 0) == (c.stick == Key::Up);
        // The held direction wins a tie. Holding Right at x 12000, it stays with y at 5000; with y
        // at 13000 it is lost, and as neither axis reaches 16000 the result is None; with y at
        // 17000 it turns to Down.
        const int along = horizontal ? ax : ay, across = horizontal ? ay : ax;
        if (sameSide && along >= kStickRelease && along >= across) return c.stick;
    }
    if (std::max(ax, ay) < kStickPress) return Key::None;
    // With nothing held, an exact diagonal goes to the horizontal: x -20000 and y 20000 give Left.
    if (ax >= ay) return c.x < 0 ? Key::Left : Key::Right;
    return c.y < 0 ? Key::Up : Key::Down;
}

// Buttons and stick directions both end here, so a listener cannot tell the D-pad from the stick.
void controllerKey(SDL_JoystickID id, InputEvent::Key key, bool pressed, std::vector<InputEvent>& out) {
    InputEvent e;
    e.type = InputEvent::Type::ControllerKey;
    e.key = key;
    e.pressed = pressed;
    e.controller = id;
    out.push_back(e);
}

// Takes a device index, which SDL uses for opening only; every later event names the controller by
// its instance id, hence the map's key.
void controllerAdded(int deviceIndex, std::vector<InputEvent>& out) {
    SDL_GameController* device = SDL_GameControllerOpen(deviceIndex);
    if (!device) {
        logWarning("Input: cannot open game controller %d (%s)", deviceIndex, SDL_GetError());
        return;
    }
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(device));
    // Leaves an existing entry untouched, so a repeated announcement loses neither its handle nor
    // the held direction.
    auto [it, added] = controllers().try_emplace(id);
    if (!added) {  // reported twice (present at start and announced): one handle is enough
        // SDL counts the opens of a device, so this gives back the second one and the first handle
        // stays valid.
        SDL_GameControllerClose(device);
        return;
    }
    it->second.device = device;
    const char* name = SDL_GameControllerName(device);
    log("Input: game controller connected: %s", name ? name : "(no name)");
    InputEvent e;
    e.type = InputEvent::Type::ControllerAdded;
    e.controller = id;
    out.push_back(e);
}

// A controller that could not be opened has no entry and goes unreported. For the others the
// release comes before ControllerRemoved, while listeners still know the id.
void controllerRemoved(SDL_JoystickID id, std::vector<InputEvent>& out) {
    auto it = controllers().find(id);
    if (it == controllers().end()) return;
    // A direction held while it went is let go.
    if (it->second.stick != InputEvent::Key::None) controllerKey(id, it->second.stick, false, out);
    SDL_GameControllerClose(it->second.device);
    controllers().erase(it);
    log("Input: game controller disconnected");
    InputEvent e;
    e.type = InputEvent::Type::ControllerRemoved;
    e.controller = id;
    out.push_back(e);
}

// Turns a stream of axis positions into presses and releases: each event updates one coordinate,
// and something is sent only when the resulting direction changes.
void stickMoved(const SDL_ControllerAxisEvent& axis, std::vector<InputEvent>& out) {
    auto it = controllers().find(axis.which);
    if (it == controllers().end()) return;
    Controller& c = it->second;
    if (axis.axis == SDL_CONTROLLER_AXIS_LEFTX) {
        c.x = axis.value;
    } else if (axis.axis == SDL_CONTROLLER_AXIS_LEFTY) {
        c.y = axis.value;
    } else {
        // The right stick and the triggers have no meaning here.
        return;
    }
    const InputEvent::Key now = stickDirection(c);
    if (now == c.stick) return;
    // Release before press: going from Left to Up sends Left let go, then Up pressed, so one stick
    // never holds two directions at once.
    if (c.stick != InputEvent::Key::None) controllerKey(axis.which, c.stick, false, out);
    c.stick = now;
    if (now != InputEvent::Key::None) controllerKey(axis.which, now, true, out);
}

// Appends the engine's event for `event`, if it has one.
void translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    // Cases that break have filled this in for the push at the end; those that return either have
    // no event to give or let a helper append its own.
    InputEvent e;
    switch (event.type) {
        case SDL_QUIT:
            e.type = InputEvent::Type::Quit;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (event.button.button != SDL_BUTTON_LEFT) return;
            e.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            // Window coordinates from the top left, not the picture's pixels.
            e.position = Vec2(float(event.button.x), float(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Only drags matter: a touch moves while it is down.
            if (!(event.motion.state & SDL_BUTTON_LMASK)) return;
            e.type = InputEvent::Type::MouseMove;
            e.position = Vec2(float(event.motion.x), float(event.motion.y));
            break;
        case SDL_KEYDOWN:
            // A key held down counts once; the system's auto-repeat is dropped. Key releases are
            // not reported at all, unlike a controller's.
            if (event.key.repeat) return;
            e.type = InputEvent::Type::Key;
            e.key = translateKey(event.key.keysym.sym);
            if (e.key == InputEvent::Key::None) return;
            break;
        case SDL_CONTROLLERDEVICEADDED:
            controllerAdded(event.cdevice.which, out);
            return;
        case SDL_CONTROLLERDEVICEREMOVED:
            controllerRemoved(event.cdevice.which, out);
            return;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Unmapped buttons stop here, since controllerKey() would send None as it is.
            if (const InputEvent::Key key = translateButton(event.cbutton.button);
                key != InputEvent::Key::None)
                controllerKey(event.cbutton.which, key, event.type == SDL_CONTROLLERBUTTONDOWN, out);
            return;
        case SDL_CONTROLLERAXISMOTION:
            stickMoved(event.caxis, out);
            return;
        case SDL_WINDOWEVENT:
            switch (event.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    e.type = InputEvent::Type::FocusLost;
                    break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    e.type = InputEvent::Type::FocusGained;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    e.type = InputEvent::Type::Minimized;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    e.type = InputEvent::Type::Restored;
                    break;
                // SIZE_CHANGED comes for resizes by the user and by the program alike; EXPOSED
                // asks for the contents to be drawn again.
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_EXPOSED:
                    e.type = InputEvent::Type::WindowChanged;
                    break;
                default:
                    return;
            }
            break;
        default:
            return;
    }
    out.push_back(e);
}

}  // namespace

// Empties SDL's queue, appending in arrival order; `out` is not cleared first, so that is left to
// the caller. Controllers are opened and closed along the way.
void pollInputEvents(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

// Controllers already plugged in need no search: SDL announces them as added once the subsystem
// starts, and the next poll opens them.
bool enableControllers() {
    // SDL counts initialisations, so a repeated call must not add another.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER)) return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) {
        logWarning("Input: no game controller support (%s)", SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace engine
