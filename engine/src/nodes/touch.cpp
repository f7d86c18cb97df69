/*
 * Routes touches and the back key to the objects registered for them. In its Began phase a touch
 * is offered to the delegates in priority order; those that accept claim its id, and later phases
 * reach only claimants until Ended or Cancelled drops the claim. Both dispatchers hold raw
 * pointers and walk a snapshot, checking before each call that the receiver is still registered,
 * because a callback may add or remove receivers.
 */
#include "engine/touch.h"

#include <algorithm>

#include "engine/layer.h"
#include "engine/log.h"
#include "nodes/stage.h"

namespace engine {

// --- Touch ----------------------------------------------------------------------------------

Touch* Touch::create(int id, const Vec2& locationInView) {
    auto* touch = new Touch();
    touch->id_ = id;
    touch->location_ = touch->start_ = touch->previous_ = locationInView;
    return autoreleased(touch);
}

Vec2 Touch::getLocation() const {
    if (id_ == -1) return location_;  // the remote control speaks engine coordinates already
    return Stage::shared().convertToGL(location_);
}

// The old location must go to previous_ before it is overwritten; start_ keeps the point given to
// create. Created at (10,10), then moved to (12,15) and (20,15), a touch has previous_ (12,15) and
// start_ (10,10).
void Touch::setLocationInView(const Vec2& p) {
    previous_ = location_;
    location_ = p;
}

// --- TouchDelegate --------------------------------------------------------------------------

TouchDelegate::~TouchDelegate() {
    // The handler list holds bare pointers, so a delegate takes itself out before its memory goes.
    Stage::shared().getTouchDispatcher()->removeDelegate(this);
}

// --- TouchDispatcher ------------------------------------------------------------------------

void TouchDispatcher::addTargetedDelegate(TouchDelegate* delegate, int priority, bool swallows) {
    if (!delegate) {
        log("TouchDispatcher: a null touch receiver is not registered");
        return;
    }
    if (isRegistered(delegate)) {
        log("TouchDispatcher: a touch receiver registered twice keeps its first registration");
        return;
    }
    // Before every handler of the same or a higher priority: the latest registration goes first.
    auto pos = std::find_if(handlers_.begin(), handlers_.end(),
                            [priority](const Handler& h) { return h.priority >= priority; });
    // Priorities ascend: into 0, 0, 5 a new 5 goes between the second 0 and the old 5. The order
    // number identifies this registration, so a delegate removed and added again during a dispatch
    // counts as new.
    handlers_.insert(pos, Handler{delegate, priority, swallows, nextOrder_++, {}});
}

void TouchDispatcher::removeDelegate(TouchDelegate* delegate) {
    std::erase_if(handlers_, [delegate](const Handler& h) { return h.delegate == delegate; });
}

void TouchDispatcher::removeAllDelegates() {
    handlers_.clear();
}

bool TouchDispatcher::isRegistered(const TouchDelegate* delegate) const {
    return std::any_of(handlers_.begin(), handlers_.end(),
                       [delegate](const Handler& h) { return h.delegate == delegate; });
}

void TouchDispatcher::dispatch(Touch* touch, Phase phase) {
    if (!enabled_ || !touch) return;
    RefPtr<Touch> keepTouch(touch);
    const int id = touch->getId();
    struct Turn {
        unsigned long order;
        bool swallows;
    };
    // Handlers registered during this touch join at the next one; removed ones are skipped below.
    std::vector<Turn> turns;
    turns.reserve(handlers_.size());
    for (const Handler& h : handlers_) turns.push_back({h.order, h.swallows});
    // The result points into handlers_ and holds only until a callback changes that vector.
    auto find = [this](unsigned long order) -> Handler* {
        auto it = std::find_if(handlers_.begin(), handlers_.end(),
                               [order](const Handler& h) { return h.order == order; });
        return it == handlers_.end() ? nullptr : &*it;
    };
    for (const Turn& turn : turns) {
        Handler* handler = find(turn.order);
        if (!handler) continue;
        TouchDelegate* delegate = handler->delegate;
        // Layers may be removed (and destroyed) by their own callback; keep them alive through it.
        RefPtr<Ref> keep(dynamic_cast<Ref*>(delegate));
        if (phase == Phase::Began) {
            if (!delegate->touchBegan(touch)) continue;
            // Looked up afresh, since touchBegan may have changed the vector. A delegate that
            // unregistered itself there but returned true claims nothing, yet can still swallow
            // the touch.
            if ((handler = find(turn.order))) handler->claimed.insert(id);
            if (turn.swallows) break;
            continue;
        }
        if (!handler->claimed.count(id)) continue;
        // Erased before the callback, after which handler may no longer be valid.
        if (phase == Phase::Ended || phase == Phase::Cancelled) handler->claimed.erase(id);
        switch (phase) {
            case Phase::Moved:
                delegate->touchMoved(touch);
                break;
            case Phase::Ended:
                delegate->touchEnded(touch);
                break;
            case Phase::Cancelled:
                delegate->touchCancelled(touch);
                break;
            case Phase::Began:
                break;
        }
        // With A not swallowing, then B swallowing, then C, all willing, A and B claim the touch
        // and C is not asked; Moved reaches A and B and stops here.
        if (turn.swallows) break;
    }
}

// --- KeypadDispatcher -----------------------------------------------------------------------

void KeypadDispatcher::add(Layer* layer) {
    if (layer && !isRegistered(layer)) layers_.push_back(layer);
}

void KeypadDispatcher::remove(Layer* layer) {
    std::erase(layers_, layer);
}

void KeypadDispatcher::removeAll() {
    layers_.clear();
}

bool KeypadDispatcher::isRegistered(const Layer* layer) const {
    return std::find(layers_.begin(), layers_.end(), layer) != layers_.end();
}

void KeypadDispatcher::dispatchBack() {
    const std::vector<Layer*> layers = layers_;
    for (Layer* layer : layers) {
        // Compares addresses only, so it must come before the RefPtr touches the layer.
        if (!isRegistered(layer)) continue;  // removed by an earlier receiver
        RefPtr<Layer> keep(layer);
        layer->keyBackClicked();
    }
}

}  // namespace engine
