/*
 * Feeds app::Input with hand-made events and with those of a virtual SDL controller, and checks
 * what reaches the game. Remote keys arrive as "controlNotity" notifications gathered in keys_,
 * Back as a call on the layer, and focus changes as calls on the application. Input::handle takes
 * the events and Input::update moves the clock that held keys repeat by, but keys are delivered in
 * Director::drawFrame, so a test draws a frame before it looks at them. The director and the
 * notification center are shared, so the fixture resets or leaves them around each test.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/application.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/notification_center.h"
#include "engine/value.h"
#include "input.h"
#include "key_repeat.h"

namespace {

using Event = engine::InputEvent;

Event key(Event::Key k) {
    Event e;
    e.type = Event::Type::Key;
    e.key = k;
    return e;
}

// pressed set to false is the letting go, which ends a hold. Every event comes from controller 0.
Event pad(Event::Key k, bool pressed) {
    Event e;
    e.type = Event::Type::ControllerKey;
    e.key = k;
    e.pressed = pressed;
    e.controller = 0;
    return e;
}

Event of(Event::Type type) {
    Event e;
    e.type = type;
    return e;
}

class BackLayer final : public engine::Layer {
  public:
    static BackLayer* create() { return engine::createWithInit<BackLayer>(); }
    void keyBackClicked() override { ++backs; }
    int backs = 0;

  private:
    // The constructor is private, so layers are made through create(); the engine's template needs
    // this friendship to reach it.
    friend BackLayer* engine::createWithInit<BackLayer>();
    BackLayer() = default;
};

// Nothing hands this object to Input: constructing it is enough for the calls to arrive, which is
// why the focus test can first send events without one.
class CountingApplication final : public engine::Application {
  public:
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
    std::vector<std::string> calls;
};

class WindowInput : public ::testing::Test {
  protected:
    void SetUp() override {
        // The shared director may still hold a scene from an earlier test.
        director_->reset();
        layer_ = BackLayer::create();
        layer_->setKeypadEnabled(true);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer_);
        director_->runWithScene(scene);
        // One frame runs with the scene before the observer joins, so keys_ holds just what the
        // test's own frames deliver.
        director_->drawFrame(1.0f / 60);
        engine::NotificationCenter::shared()->addObserver(this, "controlNotity", [this](engine::Ref* object) {
            auto* code = dynamic_cast<engine::Integer*>(object);
            // A payload that is not an Integer is kept as -1, so it shows up in the comparison
            // instead of vanishing.
            keys_.push_back(code ? code->getValue() : -1);
        });
    }
    void TearDown() override {
        // The callback captures this fixture, while the center lives on; left in place, it would
        // be called after the fixture is gone.
        engine::NotificationCenter::shared()->removeAllObservers(this);
        director_->reset();
    }

    engine::Director* director_ = engine::Director::shared();
    BackLayer* layer_ = nullptr;
    std::vector<int> keys_;
};

TEST_F(WindowInput, ArrowsEnterAndGAreRemoteKeysEscapeAndBackspaceAreBack) {
    app::Input input;
    for (Event::Key k :
         {Event::Key::Up, Event::Key::Down, Event::Key::Left, Event::Key::Right, Event::Key::Enter,
          Event::Key::Menu, Event::Key::Escape, Event::Key::Backspace, Event::Key::None}) {
        input.handle(key(k));
    }
    EXPECT_TRUE(keys_.empty()) << "keys must wait for the next frame, on the main thread";
    director_->drawFrame(1.0f / 60);
    // Nine keys go in and six codes come out, in order: Up 19, Down 20, Left 21, Right 22, Enter
    // 23, Menu 82. Escape and Backspace become the two backs, and None gives nothing.
    EXPECT_EQ(keys_, (std::vector<int>{19, 20, 21, 22, 23, 82}));
    EXPECT_EQ(layer_->backs, 2);
    EXPECT_FALSE(input.quitRequested());
    input.handle(of(Event::Type::Quit));
    EXPECT_TRUE(input.quitRequested());
}

TEST_F(WindowInput, FocusAndMinimisingReachTheApplicationOncePerChange) {
    app::Input input;
    input.handle(of(Event::Type::FocusLost));  // without an application: nothing to tell, no crash
    input.handle(of(Event::Type::FocusGained));
    CountingApplication application;
    // FocusLost gives "background", and Minimized adds nothing as it is already there. Restored
    // gives "foreground", and FocusGained again adds nothing. The last two events are one change
    // each: six events, four calls.
    for (Event::Type t : {Event::Type::FocusLost, Event::Type::Minimized, Event::Type::Restored,
                          Event::Type::FocusGained, Event::Type::Minimized, Event::Type::FocusGained}) {
        input.handle(of(t));
    }
    EXPECT_EQ(application.calls,
              (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

// A held arrow of the controller repeats as a remote's does: once at the press, again after the
// delay, then at a steady pace (one at a time after a stall), until it is let go or another arrow
// takes over. OK and Back never repeat.
TEST_F(WindowInput, AHeldControllerArrowRepeatsLikeARemoteUntilLetGo) {
    constexpr double d = app::KeyRepeat::kDelay, i = app::KeyRepeat::kInterval;
    app::Input input;
    // Events carry no time of their own, so the clock is set before the press; the delay then
    // counts from 10.
    input.update(10);
    input.handle(pad(Event::Key::Up, true));
    // Each row is a time and all the keys seen so far, since keys_ is not cleared between the
    // steps.
    std::vector<std::pair<double, std::vector<int>>> steps = {
        {10 + d - 0.01, {19}},          // the press alone before the delay
        {10 + d, {19, 19}},             // the first repeat
        {10 + d + i - 0.01, {19, 19}},  // not yet the next
        {10 + d + i, {19, 19, 19}},     // the next
        {20, {19, 19, 19, 19}},         // a stalled frame gives one, not a burst
    };
    for (const auto& [t, expected] : steps) {
        input.update(t);
        director_->drawFrame(1.0f / 60);
        EXPECT_EQ(keys_, expected) << "at " << t;
    }
    keys_.clear();
    input.handle(pad(Event::Key::Right, true));  // takes over from Up
    input.handle(pad(Event::Key::Up, false));    // letting go of the replaced one changes nothing
    // One delay after Right was pressed at 20, so it repeats once. It is let go before the clock
    // moves to 30, so no third 22 follows.
    input.update(20 + d);
    input.handle(pad(Event::Key::Right, false));
    input.update(30);
    input.handle(pad(Event::Key::Enter, true));
    input.handle(pad(Event::Key::Menu, true));
    input.update(40);
    input.handle(pad(Event::Key::Backspace, true));
    input.update(50);
    // One frame delivers all that was queued since the clear, in order. Enter and Menu were held
    // across two updates and Backspace across one, yet each counts once.
    director_->drawFrame(1.0f / 60);
    EXPECT_EQ(keys_, (std::vector<int>{22, 22, 23, 82}));
    EXPECT_EQ(layer_->backs, 1);
}

// SDL's virtual controller, plugged in and out while the game runs.
class VirtualPad {
  public:
    bool attach() {
        // The braces zero every field, so those not set below do not hold leftover values.
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;  // buttons in the controller's own order
        desc.name = "Florimo test pad";
        index_ = SDL_JoystickAttachVirtualEx(&desc);
        if (index_ < 0) return false;
        joystick_ = SDL_JoystickOpen(index_);
        return joystick_ != nullptr;
    }
    // SDL applies values set on a virtual joystick at its next joystick update, so a test has to
    // pump events after each change.
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down); }
    void axis(SDL_GameControllerAxis a, int value) {
        SDL_JoystickSetVirtualAxis(joystick_, a, Sint16(value));
    }
    // Closes the joystick before detaching the device and resets both members, so the destructor
    // may call it again after a test has unplugged the pad.
    void detach() {
        if (joystick_) SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        if (index_ >= 0) SDL_JoystickDetachVirtual(index_);
        index_ = -1;
    }
    ~VirtualPad() { detach(); }

  private:
    int index_ = -1;
    SDL_Joystick* joystick_ = nullptr;
};

TEST_F(WindowInput, AControllerPluggedInWhileTheGameRunsIsTheRemote) {
    ASSERT_TRUE(engine::enableControllers());
    app::Input input;
    std::vector<Event> events;
    // events holds the latest batch alone, so saw answers for the last pump and not for earlier
    // ones. The same events go on to input.
    const auto pump = [&] {
        events.clear();
        engine::pollInputEvents(events);
        for (const Event& e : events) input.handle(e);
    };
    const auto saw = [&](Event::Type type, Event::Key key = Event::Key::None, bool pressed = true) {
        for (const Event& e : events)
            if (e.type == type && e.key == key && e.pressed == pressed) return true;
        return false;
    };
    // Takes away what was already waiting, so the next batch belongs to the attached pad.
    pump();
    VirtualPad pad;
    ASSERT_TRUE(pad.attach()) << SDL_GetError();
    pump();
    EXPECT_TRUE(saw(Event::Type::ControllerAdded));

    // D-pad, A, B, Back and Y, each pressed and let go (X does nothing).
    for (SDL_GameControllerButton b :
         {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, SDL_CONTROLLER_BUTTON_A, SDL_CONTROLLER_BUTTON_B,
          SDL_CONTROLLER_BUTTON_BACK, SDL_CONTROLLER_BUTTON_X, SDL_CONTROLLER_BUTTON_Y}) {
        // Press and release are pumped apart, so that each is seen as a change of its own.
        pad.button(b, true);
        pump();
        pad.button(b, false);
        pump();
    }
    // The left stick: past the press threshold, resting a little inside it (still held), let go.
    struct StickCase {
        SDL_GameControllerAxis axis;
        int value;
        Event::Key key;
        bool pressed;
    } stick[] = {
        {SDL_CONTROLLER_AXIS_LEFTY, -30000, Event::Key::Up, true},
        {SDL_CONTROLLER_AXIS_LEFTY, -12000, Event::Key::None, true},  // no event: still Up
        {SDL_CONTROLLER_AXIS_LEFTY, -2000, Event::Key::Up, false},
        {SDL_CONTROLLER_AXIS_LEFTX, 25000, Event::Key::Right, true},
        {SDL_CONTROLLER_AXIS_LEFTX, 0, Event::Key::Right, false},
    };
    for (const StickCase& c : stick) {
        pad.axis(c.axis, c.value);
        pump();
        SCOPED_TRACE(c.value);
        // Key None marks the row where nothing may change; what is checked is that Up was not let
        // go.
        if (c.key == Event::Key::None) {
            EXPECT_FALSE(saw(Event::Type::ControllerKey, Event::Key::Up, false));
        } else {
            EXPECT_TRUE(saw(Event::Type::ControllerKey, c.key, c.pressed));
        }
    }
    // Unplugged with the D-pad held down: its repeats stop.
    pad.button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true);
    pump();
    pad.detach();
    pump();
    EXPECT_TRUE(saw(Event::Type::ControllerRemoved));
    // Far beyond the repeat delay: if the unplugged pad's Down still counted as held, a second 20
    // would appear below.
    input.update(1000);
    director_->drawFrame(1.0f / 60);
    // Right 22, A 23 and Y 82 come from the buttons, 19 and 22 from the stick, and 20 from the
    // last D-pad press. B and Back make the two backs, and X leaves no trace.
    EXPECT_EQ(keys_, (std::vector<int>{22, 23, 82, 19, 22, 20}));
    EXPECT_EQ(layer_->backs, 2);
}

}  // namespace
