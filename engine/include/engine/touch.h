// Touches and their targeted dispatch.
//
// Receivers have a priority (lower first) and a swallow flag. Among equal priorities the receiver
// registered last goes first, so an overlay added over a screen sees touches before the screen's own
// menus. A receiver that claims a touch when it begins gets its moves and its end; a swallowing claim
// hides the touch from the receivers after it. Registration changes during a dispatch are safe: a
// receiver removed is not called again; one added joins at the next touch.
#pragma once

#include <map>
#include <set>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Touch final : public Ref {
  public:
    static Touch* create(int id, const Vec2& locationInView);
    int getId() const { return id_; }
    // Window coordinates (origin top left) for a real touch. A touch made by the remote control has
    // the id -1 and carries engine coordinates (origin bottom left) here instead.
    Vec2 getLocationInView() const { return location_; }
    Vec2 getStartLocationInView() const { return start_; }
    Vec2 getPreviousLocationInView() const { return previous_; }
    Vec2 getLocation() const;               // engine (GL) coordinates: converted unless the id is -1
    void setLocationInView(const Vec2& p);  // a move: keeps start, shifts previous
    void setStartLocationInView(const Vec2& p) { start_ = p; }

  private:
    Touch() = default;
    int id_ = 0;
    Vec2 location_, start_, previous_;
};

class TouchDelegate {
  public:
    virtual ~TouchDelegate();                                // unregisters itself
    virtual bool touchBegan(Touch* touch) { return false; }  // true claims the touch
    virtual void touchMoved(Touch* touch) {}
    virtual void touchEnded(Touch* touch) {}
    virtual void touchCancelled(Touch* touch) {}
};

class TouchDispatcher {
  public:
    enum class Phase { Began, Moved, Ended, Cancelled };

    void addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows);  // once per delegate
    void removeDelegate(TouchDelegate* delegate);
    void removeAllDelegates();
    bool isRegistered(const TouchDelegate* delegate) const;
    void dispatch(Touch* touch, Phase phase);
    void setEnabled(bool e) { enabled_ = e; }

  private:
    struct Handler {
        TouchDelegate* delegate;
        int priority;
        bool swallows;
        unsigned long order;    // registration order
        std::set<int> claimed;  // touch ids claimed by this handler
    };
    std::vector<Handler> handlers_;  // sorted: priority ascending, later registration first
    unsigned long nextOrder_ = 0;
    bool enabled_ = true;
};

// Layers that enabled the Back key, while they are on stage.
class KeypadDispatcher {
  public:
    void add(class Layer* layer);
    void remove(class Layer* layer);
    void dispatchBack();  // every registered layer, in registration order; changes during it are safe
    void removeAll();
    bool isRegistered(const class Layer* layer) const;

  private:
    std::vector<class Layer*> layers_;
};

}  // namespace engine
