// Timed actions run on nodes: move, scale, delay, sequence, repeat, callback, frame animation.
//
// A timed step that ends inside a frame hands the rest of the frame's time to the next step, so a
// sequence loses no time at its joins: a 0.2 s scale followed by a callback calls back at 0.2 s.
// Running an action object again restarts it from the node's current values; one object may run
// many times, but on one node at a time.
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/animation.h"
#include "engine/geometry.h"
#include "engine/node.h"
#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class Node;
class Animation;
class SpriteFrame;

class Action : public Ref {
  public:
    // Called when the action starts (again) on a target; captures the target's start values.
    virtual void startWithTarget(Node* target);
    virtual void stop();  // the target stops running it
    virtual bool isDone() const = 0;
    // Advances the action by dt seconds (top level, once per frame).
    virtual void step(float dt) = 0;
    Node* getTarget() const { return target_.get(); }  // null once stopped or once the node is gone
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    unsigned runCount() const { return runs_; }  // starts so far: tells a restart from a run going on

  protected:
    WeakRef<Node> target_;  // the target owns its running actions, never the other way round
    int tag_ = -1;
    unsigned runs_ = 0;
};

// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override { advance(dt); }
    // Advances by dt; returns the part of dt left over once the action completes (0 while running).
    virtual float advance(float dt);
    // Progress 0..1 applied to the target.
    virtual void update(float progress) {}

  protected:
    float duration_ = 0;
    double elapsed_ = 0;
    bool done_ = false;
};

class MoveTo final : public FiniteTimeAction {
  public:
    static MoveTo* create(float duration, const Vec2& destination);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    Vec2 start_, end_;
};

class ScaleTo final : public FiniteTimeAction {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;

  private:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class DelayTime final : public FiniteTimeAction {
  public:
    static DelayTime* create(float duration);
};

// Calls back once. The target running the action is passed in; the action keeps no reference to it.
class CallFunc final : public FiniteTimeAction {
  public:
    static CallFunc* create(std::function<void()> callback);
    static CallFunc* create(std::function<void(Node* target)> callback);
    float advance(float dt) override;

  private:
    std::function<void(Node*)> callback_;
};

// The one stepping loop of the composite actions: its steps in order, `times` passes over
// (kForever: without end), each step started when it is reached, from the target's values then,
// and the time one step leaves over handed to the next, across passes too.
class StepLoop {
  public:
    static constexpr unsigned kForever = ~0u;
    StepLoop() = default;
    StepLoop(std::vector<RefPtr<FiniteTimeAction>> steps, unsigned times)
        : steps_(std::move(steps)), times_(times) {}
    void restart();  // back to the first step of the first pass
    void stop();     // stops the step under way
    // Advances by dt on `owner`'s target; returns what is left of dt once the last pass ends (0
    // while running). Without end, a pass of no duration runs once a frame.
    float advance(Action& owner, float dt);
    bool isDone() const { return done_; }

  private:
    float passDuration() const;
    std::vector<RefPtr<FiniteTimeAction>> steps_;
    unsigned times_ = 1;
    unsigned pass_ = 0;
    std::size_t current_ = 0;
    bool started_ = false;
    bool done_ = false;
};

// A timed action made of others, stepped by one StepLoop.
class Composite : public FiniteTimeAction {
  public:
    void startWithTarget(Node* target) override;
    void stop() override;
    float advance(float dt) override;

  protected:
    StepLoop loop_;
};

class Sequence final : public Composite {
  public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
};

// Runs the inner action `times` times, restarting it after each pass.
class Repeat final : public Composite {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
};

class RepeatForever final : public Action {
  public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    bool isDone() const override { return false; }
    void step(float dt) override;

  private:
    StepLoop loop_;
};

// Plays the frames of an animation on a sprite, one every delay-per-unit seconds. When the
// animation restores the original frame, the frame shown at the start comes back at the end;
// otherwise the last frame stays. A frame the sprite cannot show is skipped with a log line.
class Animate final : public FiniteTimeAction {
  public:
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Animation* getAnimation() const { return animation_; }

  private:
    RefPtr<Animation> animation_;
    RefPtr<SpriteFrame> originalFrame_;  // while running
    int shownIndex_ = -1;
};

}  // namespace engine
