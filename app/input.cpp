/*
 * Translates window, mouse, keyboard and controller events into touches, remote key codes, Back,
 * and background or foreground changes. handle sorts events by type; touches, keys and Back go
 * through runOnMainThread, while background changes call the application directly. The mouse acts
 * as a single finger, with one open touch at most. Held controller arrows are registered in
 * repeat_, and update must be called regularly with the current time to send their repeats.
 */
#include "input.h"

#include "desktop/native_entry.h"
#include "engine/application.h"
#include "engine/director.h"

namespace app {
namespace {

// Returns 0 for a key without a remote code; callers test for that before sending.
int remoteCode(engine::InputEvent::Key key) {
    using Key = engine::InputEvent::Key;
    switch (key) {
        case Key::Up:
            return kKeyUp;
        case Key::Down:
            return kKeyDown;
        case Key::Left:
            return kKeyLeft;
        case Key::Right:
            return kKeyRight;
        case Key::Enter:
            return kKeyEnter;
        case Key::Menu:
            return kKeyMenu;
        default:
            return 0;
    }
}

}  // namespace

void Input::handle(const engine::InputEvent& event) {
    using Type = engine::InputEvent::Type;
    using Key = engine::InputEvent::Key;
    switch (event.type) {
        case Type::Quit:
            quit_ = true;
            break;
        case Type::MouseDown:
            // This flag keeps out moves made with no button held and a release whose press was
            // never seen.
            mouseDown_ = true;
            touchBegan(event.position);
            break;
        case Type::MouseMove:
            if (mouseDown_) touchMoved(event.position);
            break;
        case Type::MouseUp:
            if (mouseDown_) touchEnded(event.position);
            mouseDown_ = false;
            break;
        case Type::Key:
            // Unlike the controller path, this one neither checks pressed nor uses repeat_: one
            // Key event sends at most one code.
            if (event.key == Key::Escape || event.key == Key::Backspace) {
                back();
            } else if (const int code = remoteCode(event.key)) {
                remoteKey(code);
            }
            break;
        case Type::FocusLost:
        case Type::Minimized:
            enterBackground();
            break;
        case Type::FocusGained:
        case Type::Restored:
            enterForeground();
            break;
        case Type::ControllerKey:
            controllerKey(event);
            break;
        case Type::ControllerRemoved:
            repeat_.releaseAll();  // its held direction goes with it
            break;
        case Type::ControllerAdded:
        case Type::WindowChanged:
            break;
    }
}

// Arrows, A and Y as the remote's keys (held arrows repeat), B and Back as Back, on their press.
void Input::controllerKey(const engine::InputEvent& event) {
    using Key = engine::InputEvent::Key;
    const int code = remoteCode(event.key);
    const bool arrow =
        event.key == Key::Up || event.key == Key::Down || event.key == Key::Left || event.key == Key::Right;
    // A release sends nothing; for an arrow it ends the repeat that its press started.
    if (!event.pressed) {
        if (arrow) repeat_.release(code);
        return;
    }
    if (event.key == Key::Backspace) {
        back();
    } else if (code != 0) {
        remoteKey(code);
        // The first press has just been sent, so repeat_ supplies only the later ones, counted
        // from now_, the time of the last update.
        if (arrow) repeat_.press(code, now_);
    }
}

void Input::update(double now) {
    // Stored for controllerKey, whose events carry no time that it reads.
    now_ = now;
    // A result of 0 means no repeat is due; one update sends at most one.
    if (const int code = repeat_.due(now)) remoteKey(code);
}

void Input::touchBegan(const engine::Vec2& view) {
    dispatch(engine::TouchDispatcher::Phase::Began, view);
}
void Input::touchMoved(const engine::Vec2& view) {
    dispatch(engine::TouchDispatcher::Phase::Moved, view);
}
void Input::touchEnded(const engine::Vec2& view) {
    dispatch(engine::TouchDispatcher::Phase::Ended, view);
}

void Input::dispatch(engine::TouchDispatcher::Phase phase, const engine::Vec2& view) {
    using Phase = engine::TouchDispatcher::Phase;
    // Phase and position are captured by value, so they stay valid after the event is gone; this
    // Input must still exist when the lambda runs.
    engine::Director::shared()->runOnMainThread([this, phase, view] {
        engine::TouchDispatcher* touches = engine::Director::shared()->getTouchDispatcher();
        if (phase == Phase::Began) {
            // A touch still open (a lost button release) is cancelled, never left dangling.
            if (touch_) touches->dispatch(touch_.get(), Phase::Cancelled);
            touch_ = engine::Touch::create(0, view);
            touches->dispatch(touch_.get(), Phase::Began);
            return;
        }
        if (!touch_) return;
        // The local reference keeps the touch alive through its last dispatch, since touch_ is
        // cleared before the handlers run.
        engine::RefPtr<engine::Touch> touch = touch_;
        // A release at the point of the last move leaves the location untouched.
        if (!(touch->getLocationInView() == view)) touch->setLocationInView(view);
        if (phase == Phase::Ended || phase == Phase::Cancelled) touch_.reset();
        touches->dispatch(touch.get(), phase);
    });
}

void Input::remoteKey(int code) {
    engine::Director::shared()->runOnMainThread(
        [code] { Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, code); });
}

void Input::back() {
    engine::Director::shared()->runOnMainThread(
        [] { engine::Director::shared()->getKeypadDispatcher()->dispatchBack(); });
}

// Losing focus and being minimized can both be reported for one change: after FocusLost, a
// Minimized returns at once. The flag is set even when there is no application to tell.
void Input::enterBackground() {
    if (background_) return;
    background_ = true;
    if (engine::Application* application = engine::Application::shared())
        application->applicationDidEnterBackground();
}

void Input::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (engine::Application* application = engine::Application::shared())
        application->applicationWillEnterForeground();
}

}  // namespace app
