/*
 * Runs callbacks once per frame or at intervals for targets identified by address. Registrations
 * go through add() into one list, and update(dt) walks a copy of it, first the per-frame callbacks
 * and then the keyed timers. Callbacks may therefore schedule and unschedule freely: removal also
 * sets a flag on the timer, which the copy shares and update checks before each call. Pausing is
 * kept per target, not per timer, in a separate list of addresses.
 */
#include "engine/scheduler.h"

#include <algorithm>

#include "engine/log.h"

namespace engine {
namespace {

// Frame times are sums of floats: 138 frames of 1/60 s must reach a 2.3 s interval.
constexpr double kEpsilon = 1e-5;

// A target with nothing scheduled is not remembered as paused: its address may be reused.
template <class Timers>
void forgetIfIdle(const Timers& timers, std::vector<const void*>& paused, const void* target) {
    if (std::none_of(timers.begin(), timers.end(), [target](const auto& t) { return t->target == target; }))
        std::erase(paused, target);
}

}  // namespace

// Shared between the list and the copy that update walks, so it can outlive its removal from the
// list.
struct Scheduler::Timer {
    const void* target = nullptr;
    WeakRef<Ref> owner;  // set when the target is an engine object
    // Tells a target that never had an owner from one whose owner has died, since the weak
    // reference gives null for both.
    bool owned = false;
    std::string key;
    Callback callback;
    bool perFrame = false;  // an update(dt) registration rather than a keyed timer
    double interval = 0;
    // Added to the first interval only.
    double delay = 0;
    // Calls after the first one: 2 means three calls in all.
    unsigned repeat = kRepeatForever;
    unsigned calls = 0;
    double elapsed = 0;  // since scheduling or since the last call
    // The only sign to an update in progress that the timer has left the list.
    bool cancelled = false;
};

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, const void* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    add(std::move(callback), target, {}, key, false, interval, repeat, delay, paused);
}

void Scheduler::schedule(Callback callback, Ref* target, const std::string& key, float interval,
                         unsigned repeat, float delay, bool paused) {
    add(std::move(callback), target, WeakRef<Ref>(target), key, false, interval, repeat, delay, paused);
}

void Scheduler::add(Callback callback, const void* target, WeakRef<Ref> owner, const std::string& key,
                    bool perFrame, float interval, unsigned repeat, float delay, bool paused) {
    if (!callback) {
        if (!perFrame) log("Scheduler: \"%s\" scheduled without a callback", key.c_str());
        return;
    }
    for (const auto& timer : timers_) {
        if (timer->cancelled || timer->perFrame != perFrame || timer->target != target) continue;
        // One per-frame registration per target; the first callback stays.
        if (perFrame) return;
        if (timer->key == key) {
            // Only the interval changes; the callback, repeat count and elapsed time stay. With
            // 0.8 s elapsed, going from 2 s to 0.5 s makes a running timer due at the next update.
            timer->interval = std::max(0.0f, interval);
            return;
        }
    }
    auto timer = std::make_shared<Timer>();
    timer->target = target;
    // Has to be read before the move on the next line empties owner.
    timer->owned = owner.get() != nullptr;
    timer->owner = std::move(owner);
    timer->key = key;
    timer->callback = std::move(callback);
    timer->perFrame = perFrame;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timers_.push_back(std::move(timer));
    // Pauses the target's other timers too, as the state is per target. Registering with paused
    // false does not resume a target that is already paused.
    if (paused && !isTargetPaused(target)) paused_.push_back(target);
}

// More than a test: once the owner has died, everything registered for its address is dropped, so
// that a new object at the same address does not inherit it. This may erase from timers_ during
// update, which is why update walks a copy.
bool Scheduler::gone(const Timer& timer) {
    if (!timer.owned || timer.owner.get()) return false;
    unscheduleAllForTarget(timer.target);
    return true;
}

void Scheduler::unschedule(const std::string& key, const void* target) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if (!(*it)->perFrame && (*it)->target == target && (*it)->key == key) {
            (*it)->cancelled = true;
            // Erasing invalidates the iterator, so the loop must end here. One match is enough,
            // because add() keeps a single timer per key and target.
            timers_.erase(it);
            forgetIfIdle(timers_, paused_, target);
            break;
        }
    }
}

bool Scheduler::isScheduled(const std::string& key, const void* target) const {
    return std::any_of(timers_.begin(), timers_.end(), [&](const auto& t) {
        return !t->cancelled && !t->perFrame && t->target == target && t->key == key;
    });
}

void Scheduler::scheduleUpdate(Callback callback, const void* target, bool paused) {
    add(std::move(callback), target, {}, "", true, 0, kRepeatForever, 0, paused);
}

void Scheduler::scheduleUpdate(Callback callback, Ref* target, bool paused) {
    add(std::move(callback), target, WeakRef<Ref>(target), "", true, 0, kRepeatForever, 0, paused);
}

void Scheduler::unscheduleUpdate(const void* target) {
    for (auto it = timers_.begin(); it != timers_.end(); ++it) {
        if ((*it)->perFrame && (*it)->target == target) {
            (*it)->cancelled = true;
            timers_.erase(it);
            forgetIfIdle(timers_, paused_, target);
            break;
        }
    }
}

void Scheduler::unscheduleAllForTarget(const void* target) {
    std::erase_if(timers_, [target](const auto& t) {
        if (t->target != target) return false;
        t->cancelled = true;
        return true;
    });
    std::erase(paused_, target);
}

void Scheduler::pauseTarget(const void* target) {
    if (isTargetPaused(target)) return;
    // Only targets with something scheduled are remembered; a new registration says paused itself.
    if (std::any_of(timers_.begin(), timers_.end(), [target](const auto& t) { return t->target == target; }))
        paused_.push_back(target);
}

// Time spent paused does not count: elapsed stood still and goes on from its old value.
void Scheduler::resumeTarget(const void* target) {
    std::erase(paused_, target);
}

bool Scheduler::isTargetPaused(const void* target) const {
    return std::find(paused_.begin(), paused_.end(), target) != paused_.end();
}

void Scheduler::update(float dt) {
    dt = std::max(0.0f, dt);
    // Registrations made during this frame start counting at the next one.
    const std::vector<std::shared_ptr<Timer>> snapshot = timers_;
    for (const auto& timer : snapshot) {
        // Checked anew before each call, because an earlier callback in the same frame may have
        // cancelled or paused this one.
        if (!timer->perFrame || timer->cancelled || isTargetPaused(timer->target) || gone(*timer)) continue;
        timer->callback(dt);
    }
    for (const auto& timer : snapshot) {
        if (timer->perFrame || timer->cancelled || isTargetPaused(timer->target) || gone(*timer)) continue;
        timer->elapsed += dt;
        // With delay 1 and interval 0.5, the first call comes at 1.5 s and later ones 0.5 s apart.
        const double due = timer->calls == 0 ? timer->delay + timer->interval : timer->interval;
        if (timer->elapsed < due - kEpsilon) continue;
        const float elapsed = static_cast<float>(timer->elapsed);
        // The overshoot is not carried over, and a timer fires at most once per update. At 0.1 s
        // per frame, an interval of 0.25 s fires every 0.3 s, and the callback is told 0.3.
        timer->elapsed = 0;
        ++timer->calls;
        // With repeat 2, the third call makes 3 > 2 and is the last.
        const bool last = timer->repeat != kRepeatForever && timer->calls > timer->repeat;
        // Removed before the call, so that the callback can schedule the same key again and get a
        // new timer instead of a changed interval on this one.
        if (last) {
            timer->cancelled = true;
            std::erase(timers_, timer);
            forgetIfIdle(timers_, paused_, timer->target);
        }
        // The snapshot keeps the timer, and so its callback, alive even if this call unschedules it.
        timer->callback(elapsed);
    }
}

void Scheduler::unscheduleAll() {
    // Flags come first, so that an update in progress skips the rest of its copy.
    for (const auto& timer : timers_) timer->cancelled = true;
    timers_.clear();
    paused_.clear();
}

}  // namespace engine
