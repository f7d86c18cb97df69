/*
 * Implements the actions that change a node over time. The unit of work is advance(dt), which uses
 * up what time it needs and returns the rest, so that Sequence and the repeating actions can hand
 * it to the next step within the same frame. Timed actions turn elapsed time into a progress up to
 * 1 and apply it in update(). startWithTarget resets the running state, which lets one object be
 * run again, and stop() drops the target, which containers check after each inner advance to
 * notice that a callback stopped them.
 */
#include "engine/actions.h"

#include <algorithm>
#include <cmath>

#include "engine/animation.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

namespace engine {
namespace {

// Frame times are sums of floats: 12 frames of 1/60 s must complete a 0.2 s action.
constexpr double kEpsilon = 1e-5;
// Once a RepeatForever step reaches this bound, the time still left in that frame is dropped.
constexpr int kMaxPassesPerStep = 1000;

}  // namespace

// --- Action ---------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
}

void Action::stop() {
    target_.reset();
}

// --- FiniteTimeAction -----------------------------------------------------------------------

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    firstStep_ = true;
    done_ = false;
}

bool FiniteTimeAction::isDone() const {
    return done_;
}

// A finished or stopped action returns dt untouched. A negative dt counts as no time.
float FiniteTimeAction::advance(float dt) {
    if (done_ || !getTarget()) return dt;
    firstStep_ = false;
    elapsed_ += std::max(0.0f, dt);
    // No duration means done at the first advance, with all of dt left over. Otherwise 0.18 s
    // elapsed of 0.2 s plus a dt of 0.05 s leaves 0.03 s; the clamp covers an end reached slightly
    // early through kEpsilon.
    if (duration_ <= 0 || elapsed_ >= duration_ - kEpsilon) {
        const float leftover = static_cast<float>(std::max(0.0, elapsed_ - duration_));
        done_ = true;
        update(1);
        return leftover;
    }
    update(static_cast<float>(elapsed_ / duration_));
    return 0;
}

// --- MoveTo, ScaleTo, DelayTime -------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& destination) {
    auto* action = new MoveTo();
    action->duration_ = std::max(0.0f, duration);
    action->end_ = destination;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Read at each start, not at creation, so the move begins wherever earlier actions left the
    // node. A second pass under Repeat therefore starts at the destination and stays there.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    Node* target = getTarget();
    if (!target) return;
    // The end is set exactly, free of rounding. Before it, a move from x 10 to 30 at progress 0.25
    // gives 15.
    if (progress >= 1)
        target->setPosition(end_);
    else
        target->setPosition(start_ + (end_ - start_) * progress);
}

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    auto* action = new ScaleTo();
    action->duration_ = std::max(0.0f, duration);
    action->endX_ = scaleX;
    action->endY_ = scaleY;
    return autoreleased(action);
}

void ScaleTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    if (!target) return;
    // Like MoveTo, it scales from what the node has when the action starts.
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float progress) {
    Node* target = getTarget();
    if (!target) return;
    if (progress >= 1) {
        target->setScaleX(endX_);
        target->setScaleY(endY_);
        return;
    }
    target->setScaleX(startX_ + (endX_ - startX_) * progress);
    target->setScaleY(startY_ + (endY_ - startY_) * progress);
}

DelayTime* DelayTime::create(float duration) {
    auto* action = new DelayTime();
    action->duration_ = std::max(0.0f, duration);
    return autoreleased(action);
}

// --- CallFunc -------------------------------------------------------------------------------

CallFunc* CallFunc::create(std::function<void()> callback) {
    auto* action = new CallFunc();
    // An empty callback is not wrapped: the lambda would look callable and then throw when it
    // called the empty function.
    if (callback) action->callback_ = [callback = std::move(callback)](Node*) { callback(); };
    return autoreleased(action);
}

CallFunc* CallFunc::create(std::function<void(Node* target)> callback) {
    auto* action = new CallFunc();
    action->callback_ = std::move(callback);
    return autoreleased(action);
}

float CallFunc::advance(float dt) {
    if (done_ || !getTarget()) return dt;
    Node* target = getTarget();
    // Set before the call, so that a callback which starts this action again does not have its
    // fresh state marked done afterwards.
    done_ = true;
    // A copy: the callback may stop or release this action while it runs.
    if (auto callback = callback_) callback(target);
    // A call takes no time, so the next step of a Sequence runs in the same frame.
    return dt;
}

// --- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("Sequence: a null step is left out");
            continue;
        }
        sequence->actions_.push_back(action);
        // The sum is what an enclosing action sees as this one's length; advance itself ends when
        // the steps run out.
        sequence->duration_ += action->getDuration();
    }
    return autoreleased(sequence);
}

void Sequence::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Steps are started only when their turn comes, so a MoveTo reads the position its
    // predecessors produced.
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    // Only a step under way needs stopping; an Animate among them then puts its original frame
    // back.
    if (current_ < actions_.size() && currentStarted_ && !actions_[current_]->isDone())
        actions_[current_]->stop();
    currentStarted_ = false;
    FiniteTimeAction::stop();
}

float Sequence::advance(float dt) {
    if (done_ || !getTarget()) return dt;
    firstStep_ = false;
    elapsed_ += std::max(0.0f, dt);
    float left = std::max(0.0f, dt);
    RefPtr<Sequence> keep(this);  // a step's callback may drop the last other reference
    // Without steps the loop is skipped and the sequence finishes at once, returning all its time.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_];
        if (!currentStarted_) {
            action->startWithTarget(getTarget());
            currentStarted_ = true;
        }
        // With a delay of 0.1 s before a move of 0.2 s, a dt of 0.15 s finishes the delay and
        // gives the move 0.05 s, a quarter of its way.
        left = action->advance(left);
        if (!getTarget()) return 0;  // stopped (or restarted elsewhere) by a callback
        if (!action->isDone()) return 0;
        ++current_;
        currentStarted_ = false;
    }
    done_ = true;
    return left;
}

// --- Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) {
        log("Repeat: nothing to repeat");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->inner_ = action;
    repeat->times_ = times;
    // Three passes of 0.5 s count as 1.5 s. With times 0 no pass runs and the first advance
    // finishes.
    repeat->duration_ = action->getDuration() * static_cast<float>(times);
    return autoreleased(repeat);
}

void Repeat::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    pass_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    if (innerStarted_ && !inner_->isDone()) inner_->stop();
    innerStarted_ = false;
    FiniteTimeAction::stop();
}

float Repeat::advance(float dt) {
    if (done_ || !getTarget()) return dt;
    firstStep_ = false;
    elapsed_ += std::max(0.0f, dt);
    float left = std::max(0.0f, dt);
    RefPtr<Repeat> keep(this);
    // Passes without duration all run in one advance: five repeats of a CallFunc call it five
    // times in the same frame, unlike RepeatForever.
    while (pass_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(getTarget());
            innerStarted_ = true;
        }
        left = inner_->advance(left);
        // The inner callback may have stopped this action, in which case the pass count must not
        // go on.
        if (!getTarget()) return 0;
        if (!inner_->isDone()) return 0;
        ++pass_;
        innerStarted_ = false;
    }
    done_ = true;
    return left;
}

// --- RepeatForever --------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: nothing to repeat");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->inner_ = action;
    return autoreleased(repeat);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    innerStarted_ = false;
}

void RepeatForever::stop() {
    if (innerStarted_ && !inner_->isDone()) inner_->stop();
    innerStarted_ = false;
    Action::stop();
}

// Never finishes by itself; it ends when it is stopped and loses its target.
void RepeatForever::step(float dt) {
    if (!getTarget()) return;
    RefPtr<RepeatForever> keep(this);
    if (!innerStarted_) {
        inner_->startWithTarget(getTarget());
        innerStarted_ = true;
    }
    float left = inner_->advance(dt);
    // Each new pass begins in this frame with the time left over. A pass of no duration runs once a
    // frame, and a bound on passes keeps a tiny duration from spinning.
    for (int passes = 0; getTarget() && inner_->isDone(); ++passes) {
        inner_->startWithTarget(getTarget());
        // The new pass is already started here and gets its first time next frame. With passes of
        // 0.1 s, a dt of 0.25 s completes two and leaves the third 0.05 s in.
        if (inner_->getDuration() <= 0 || left <= 0 || passes >= kMaxPassesPerStep) break;
        left = inner_->advance(left);
    }
}

// --- Animate --------------------------------------------------------------------------------

Animate* Animate::create(Animation* animation) {
    if (!animation) {
        log("Animate: no animation to play");
        return nullptr;
    }
    auto* animate = new Animate();
    animate->animation_ = animation;
    animate->duration_ = animation->getDuration();
    return autoreleased(animate);
}

void Animate::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Read again, as the animation may have changed since create().
    duration_ = animation_->getDuration();
    // No index equals -1, so the update(0) below shows the first frame at once instead of at the
    // next step.
    shownIndex_ = -1;
    originalFrame_.reset();
    // During a node's destruction the cast yields null, so a dying sprite is never touched.
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        if (target) log("Animate: %s is not a sprite; the animation only waits", target->describe().c_str());
        return;
    }
    // Must be saved before update(0) replaces the sprite's frame.
    originalFrame_ = sprite->getSpriteFrame();
    update(0);
}

void Animate::stop() {
    // Stopped half-way: the original frame comes back as it would have at the end.
    if (!done_ && animation_->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setSpriteFrame(originalFrame_);
    originalFrame_.reset();
    FiniteTimeAction::stop();
}

// Progress only tells the end; the frame in between follows from elapsed_ and the delay per frame.
void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    if (progress >= 1) {
        if (animation_->getRestoreOriginalFrame())
            sprite->setSpriteFrame(originalFrame_);
        else if (shownIndex_ != count - 1)
            sprite->setSpriteFrame(frames.back());
        shownIndex_ = count - 1;
        return;
    }
    const double delay = animation_->getDelayPerUnit();
    // The epsilon keeps rounding from holding a frame too long: at a delay of 0.1 s, an elapsed
    // 0.299995 s already gives index 3. Without a delay the last frame is chosen, which also
    // avoids dividing by zero.
    int index = delay > 0 ? static_cast<int>(std::floor((elapsed_ + kEpsilon) / delay)) : count - 1;
    index = std::clamp(index, 0, count - 1);
    if (index == shownIndex_) return;
    // Recorded even when the frame has no texture; the previous picture then stays until the index
    // changes.
    shownIndex_ = index;
    SpriteFrame* frame = frames[static_cast<std::size_t>(index)];
    if (frame->getTexture()) sprite->setSpriteFrame(frame);
}

}  // namespace engine
