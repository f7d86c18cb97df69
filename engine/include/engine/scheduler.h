// Timers and per-frame updates. Targets are keys (nodes, services); callbacks of a paused target
// wait. A target that is an engine object is held weakly: once it is gone its calls are dropped,
// never made. Unscheduling from inside a callback, even the running one, is safe.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/ref.h"

namespace engine {

class Scheduler {
  public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffe;

    Scheduler();
    ~Scheduler();

    // The first call comes `delay` + `interval` after now (interval 0: every frame); `repeat` more
    // calls follow, or kRepeatForever. Scheduling an existing (target, key) only updates its interval.
    void schedule(Callback callback, const void* target, const std::string& key, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void schedule(Callback callback, Ref* target, const std::string& key, float interval,
                  unsigned repeat = kRepeatForever, float delay = 0, bool paused = false);
    void unschedule(const std::string& key, const void* target);
    bool isScheduled(const std::string& key, const void* target) const;
    void scheduleUpdate(Callback callback, const void* target, bool paused = false);
    void scheduleUpdate(Callback callback, Ref* target, bool paused = false);
    void unscheduleUpdate(const void* target);
    void unscheduleAllForTarget(const void* target);
    void pauseTarget(const void* target);
    void resumeTarget(const void* target);
    bool isTargetPaused(const void* target) const;

    // One frame: per-frame updates first, then timers, in the order they were scheduled.
    void update(float dt);
    void unscheduleAll();

  private:
    struct Timer;
    void add(Callback callback, const void* target, WeakRef<Ref> owner, const std::string& key, bool perFrame,
             float interval, unsigned repeat, float delay, bool paused);
    bool gone(const Timer& timer);  // its owner has died: cancelled
    std::vector<std::shared_ptr<Timer>> timers_;
    std::vector<const void*> paused_;
};

}  // namespace engine
