// The desktop's input through SDL's event queue, turned into the engine's events.
#include <SDL.h>

#include "engine/director.h"
#include "engine/input.h"

namespace engine {
namespace {

// Maps several SDL keys to one engine key where they mean the same, such as both Enter keys. None
// marks a key the engine has no use for, and translate() drops it.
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
        // The Back button of an Android device arrives as this key.
        case SDLK_AC_BACK:
            return InputEvent::Key::Backspace;
        default:
            return InputEvent::Key::None;
    }
}

// Appends the engine's event for `event`, if it has one.
void translate(const SDL_Event& event, std::vector<InputEvent>& out) {
    InputEvent e;
    switch (event.type) {
        case SDL_QUIT:
            e.type = InputEvent::Type::Quit;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Other buttons return before anything is appended, so they produce neither a press
            // nor a release.
            if (event.button.button != SDL_BUTTON_LEFT) return;
            e.type =
                event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown : InputEvent::Type::MouseUp;
            // Window coordinates as SDL gives them, with the origin at the top left; nothing is
            // converted here.
            e.position = Vec2(float(event.button.x), float(event.button.y));
            break;
        case SDL_MOUSEMOTION:
            // Only drags matter: a touch moves while it is down.
            if (!(event.motion.state & SDL_BUTTON_LMASK)) return;
            e.type = InputEvent::Type::MouseMove;
            e.position = Vec2(float(event.motion.x), float(event.motion.y));
            break;
        case SDL_KEYDOWN:
            // A held key is reported once, at the press; the system's repeats are dropped.
            if (event.key.repeat) return;
            e.type = InputEvent::Type::Key;
            e.key = translateKey(event.key.keysym.sym);
            if (e.key == InputEvent::Key::None) return;
            break;
        case SDL_WINDOWEVENT:
            // A break in here leaves just the inner switch and goes on to the append at the end. A
            // case with nothing to report must return instead, or an event with no type set here
            // would be appended.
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
                case SDL_WINDOWEVENT_EXPOSED:
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    // What the window shows may be gone: the next frame is drawn and shown whole.
                    Director::shared()->redrawWhole();
                    // Acted on directly, so no event is queued for it.
                    return;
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

// Empties SDL's queue in order of arrival. Events are added after what `out` already holds, so a
// caller that reuses the vector has to clear it. SDL wants this called on the thread that set up
// video.
void pollInputEvents(std::vector<InputEvent>& out) {
    SDL_Event event;
    while (SDL_PollEvent(&event)) translate(event, out);
}

}  // namespace engine
