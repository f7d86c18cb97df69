// The remote control's five operations, the hand-back of control by an overlay, and which screen
// holds the remote.
#pragma once

namespace engine {
class Ref;
}

class ControlDelegate {
  public:
    virtual ~ControlDelegate() = default;
    virtual void toLetf() = 0;
    virtual void toRight() = 0;
    virtual void toUp() = 0;
    virtual void toDown() = 0;
    virtual void toConfirm() = 0;
};

enum class FocusDirection { Left, Right, Up, Down };

// A screen whose four arrows all move its focus: each arrow is the same move in its direction.
class FocusControlDelegate : public ControlDelegate {
  public:
    void toLetf() override { moveFocus(FocusDirection::Left); }
    void toRight() override { moveFocus(FocusDirection::Right); }
    void toUp() override { moveFocus(FocusDirection::Up); }
    void toDown() override { moveFocus(FocusDirection::Down); }

  protected:
    virtual void moveFocus(FocusDirection direction) = 0;
};

// A screen that answers the remote's Menu key (82) besides the five operations.
class MenuKeyDelegate {
  public:
    virtual ~MenuKeyDelegate() = default;
    virtual void toMenu() = 0;
};

class NormalDelegate {
  public:
    virtual ~NormalDelegate() = default;
    // An overlay has closed and hands the remote control back; `dictionary` is always null.
    virtual void normalDelegateCall(engine::Ref* dictionary) = 0;
};

// The body of every screen's controlBtResponse: the key code carried by a "controlNotity" object
// (an engine::Integer) mapped to the delegate's operation (the Menu key only for a delegate that is
// also a MenuKeyDelegate); anything else does nothing.
// True when a key was dispatched.
bool dispatchControlKey(ControlDelegate& delegate, engine::Ref* keyObject);
// The key code of a "controlNotity" object, or -1 when it carries none.
int controlKeyOf(engine::Ref* keyObject);

// A screen holds the remote while it observes "controlNotity": `target` is the observer's identity
// (the screen), `delegate` receives the keys. Listening twice changes nothing.
void listenToRemote(const void* target, ControlDelegate& delegate);
void stopListeningToRemote(const void* target);
bool isListeningToRemote(const void* target);
