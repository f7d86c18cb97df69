// What the nodes on stage are run by: the scheduler (timers and updates), the action manager, the
// touch and Back-key dispatchers, and the stage's size (the window's, in pixels). The director
// drives them a frame at a time and hands them out; the scene graph reaches them here, never
// through the frame loop above it.
#pragma once

#include "engine/action_manager.h"
#include "engine/geometry.h"
#include "engine/scheduler.h"
#include "engine/touch.h"

namespace engine {

class Stage final {
  public:
    static Stage& shared();

    Scheduler* getScheduler() { return &scheduler_; }
    ActionManager* getActionManager() { return &actions_; }
    TouchDispatcher* getTouchDispatcher() { return &touches_; }
    KeypadDispatcher* getKeypadDispatcher() { return &keypad_; }

    Size getSize() const { return size_; }
    void setSize(const Size& size) { size_ = size; }
    Vec2 convertToGL(const Vec2& viewPoint) const { return {viewPoint.x, size_.height - viewPoint.y}; }

    // Nothing scheduled, no action, no receiver of touches or Back (touches enabled again); the size
    // stays.
    void clear();

    Stage(const Stage&) = delete;
    Stage& operator=(const Stage&) = delete;

  private:
    Stage() = default;
    Size size_{1280, 720};
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    KeypadDispatcher keypad_;
};

}  // namespace engine
