/*
 * Actions that change a node over time, alone or in sequences and loops. An action is first bound
 * with startWithTarget(); advance() then adds the frame's time, calls update() with the progress
 * from 0 to 1 and returns the time it did not need. StepLoop hands that remainder to the next
 * step, so a chain loses no time at its joints. stop() clears the target, and without one
 * advance() does nothing and gives all the time back. The same object can be started again, which
 * is how the loops repeat their steps.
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
// Limits an endless loop within one advance(): a pass of 0.00001 s would fit over 1600 times into
// a frame of 1/60 s, so it stops after 1000 and the rest of the time is dropped. Loops with a set
// number of passes are not limited.
constexpr int kMaxPassesPerStep = 1000;

}  // namespace

// --- Action ---------------------------------------------------------------------------------

void Action::startWithTarget(Node* target) {
    target_ = target;
    // Counts starts, so that StepLoop::advance can notice a restart even on the same node.
    ++runs_;
}

void Action::stop() {
    target_.reset();
}

// --- FiniteTimeAction -----------------------------------------------------------------------

void FiniteTimeAction::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // Resetting both makes the object playable again; StepLoop starts its steps anew on each pass.
    elapsed_ = 0;
    done_ = false;
}

bool FiniteTimeAction::isDone() const {
    return done_;
}

float FiniteTimeAction::advance(float dt) {
    if (done_ || !getTarget()) return dt;
    elapsed_ += std::max(0.0f, dt);
    // A zero duration ends on the first call, which also keeps it out of the division below.
    // Ending within kEpsilon of the duration gives a slightly negative rest, so the remainder is
    // held at 0.
    if (duration_ <= 0 || elapsed_ >= duration_ - kEpsilon) {
        const float leftover = static_cast<float>(std::max(0.0, elapsed_ - duration_));
        // Set before the last update, so that a stop() reached from there finds the action
        // finished; Animate::stop depends on this flag.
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
    // A negative duration counts as 0, and the move then completes on its first advance.
    action->duration_ = std::max(0.0f, duration);
    action->end_ = destination;
    return autoreleased(action);
}

void MoveTo::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Read at the start, not at creation: in a sequence, the second move begins where the first
    // one ended.
    if (target) start_ = target->getPosition();
}

void MoveTo::update(float progress) {
    Node* target = getTarget();
    if (!target) return;
    // The end is set directly, because interpolating in floats could miss it by a rounding error.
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
    // From a scale of 1 to 3, a progress of 0.25 gives 1 + 2 * 0.25 = 1.5.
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
    // An empty function is not wrapped: the wrapper itself would count as set, and calling it
    // would throw.
    if (callback) action->callback_ = [callback = std::move(callback)](Node*) { callback(); };
    return autoreleased(action);
}

CallFunc* CallFunc::create(std::function<void(Node* target)> callback) {
    auto* action = new CallFunc();
    action->callback_ = std::move(callback);
    return autoreleased(action);
}

// Takes no time: all of `dt` is returned, so the next step in a sequence runs in the same frame.
float CallFunc::advance(float dt) {
    Node* target = getTarget();
    if (done_ || !target) return dt;
    // Set before the call, since the callback may start this action again; setting it afterwards
    // would end the new run at once.
    done_ = true;
    // A copy: the callback may stop or release this action while it runs.
    if (auto callback = callback_) callback(target);
    return dt;
}

// --- StepLoop: the stepping of every composite action ---------------------------------------

void StepLoop::restart() {
    pass_ = 0;
    current_ = 0;
    started_ = false;
    // Nothing to run means finished from the start, which also keeps an endless loop without steps
    // from turning.
    done_ = steps_.empty() || times_ == 0;
}

void StepLoop::stop() {
    // Only a step in progress needs stopping; an Animate, for one, may then put its original frame
    // back.
    if (started_ && current_ < steps_.size() && !steps_[current_]->isDone()) steps_[current_]->stop();
    started_ = false;
}

// Summed afresh on each call, because a step's duration can change when it starts, as Animate's
// does.
float StepLoop::passDuration() const {
    float sum = 0;
    for (const auto& step : steps_) sum += step->getDuration();
    return sum;
}

// Runs as many steps and passes as fit into `dt` and returns the rest once the last pass is done.
// With steps of 0.1 s and 0.3 s, a frame of 0.15 s completes the first and gives the remaining
// 0.05 s to the second.
float StepLoop::advance(Action& owner, float dt) {
    float left = std::max(0.0f, dt);
    if (done_) return left;
    Node* const target = owner.getTarget();
    // A restart on the same node leaves the target equal, so the run number is compared as well.
    const unsigned run = owner.runCount();
    RefPtr<Action> keep(&owner);  // a step's callback may drop the last other reference
    // A step's callback may stop the owner or start it again: either way this walk is over.
    auto interrupted = [&] { return owner.getTarget() != target || owner.runCount() != run; };
    for (int passes = 0;; ++passes) {
        while (current_ < steps_.size()) {
            FiniteTimeAction* step = steps_[current_];
            // A step starts only when its turn comes, so it reads the node as the steps before it
            // left it.
            if (!started_) {
                step->startWithTarget(target);
                started_ = true;
            }
            left = step->advance(left);
            // After an interruption the position belongs to the new run or to none, so it is left
            // alone. An unfinished step has used up all the time.
            if (interrupted() || !step->isDone()) return 0;
            ++current_;
            started_ = false;
        }
        current_ = 0;
        // Endless loops skip the count, so it cannot overflow. With times_ at 3, the third
        // completed pass ends the loop.
        if (times_ != kForever && ++pass_ >= times_) {
            done_ = true;
            return left;
        }
        // Without end, a pass of no duration runs once a frame, and a bound keeps a tiny one from
        // spinning.
        if (times_ == kForever && (passDuration() <= 0 || passes + 1 >= kMaxPassesPerStep)) return 0;
    }
}

// --- Sequence -------------------------------------------------------------------------------

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* sequence = new Sequence();
    std::vector<RefPtr<FiniteTimeAction>> steps;
    for (FiniteTimeAction* action : actions) {
        if (!action) {
            log("Sequence: a null step is left out");
            continue;
        }
        steps.push_back(action);
        // The sum serves those who ask for the duration, such as an enclosing Repeat; the sequence
        // itself ends when its loop does.
        sequence->duration_ += action->getDuration();
    }
    sequence->loop_ = StepLoop(std::move(steps), 1);
    return autoreleased(sequence);
}

// --- Repeat ---------------------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    // A null action gives a null result, which Sequence::create leaves out if it is passed on.
    if (!action) {
        log("Repeat: nothing to repeat");
        return nullptr;
    }
    auto* repeat = new Repeat();
    repeat->loop_ = StepLoop({action}, times);
    // Three times 0.5 s gives 1.5 s. With `times` 0 the duration is 0 and the loop is finished as
    // soon as it starts.
    repeat->duration_ = action->getDuration() * static_cast<float>(times);
    return autoreleased(repeat);
}

// --- Composite ------------------------------------------------------------------------------

void Composite::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    // Only rewinds; the first step starts in the next advance(), not here.
    loop_.restart();
}

void Composite::stop() {
    loop_.stop();
    FiniteTimeAction::stop();
}

float Composite::advance(float dt) {
    if (done_ || !getTarget()) return dt;
    elapsed_ += std::max(0.0f, dt);
    const float left = loop_.advance(*this, dt);
    // The loop decides the end, not elapsed_, so rounding in the summed duration cannot cut off
    // the last step.
    if (loop_.isDone()) done_ = true;
    return left;
}

// --- RepeatForever --------------------------------------------------------------------------

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) {
        log("RepeatForever: nothing to repeat");
        return nullptr;
    }
    auto* repeat = new RepeatForever();
    repeat->loop_ = StepLoop({action}, StepLoop::kForever);
    return autoreleased(repeat);
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    loop_.restart();
}

void RepeatForever::stop() {
    loop_.stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    // The returned time is ignored, as nothing follows an endless loop. A stopped action has no
    // target and does nothing.
    if (getTarget()) loop_.advance(*this, dt);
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
    // Read again at each start, in case the animation has changed since creation or the last run.
    duration_ = animation_->getDuration();
    // Matches no index, so the update(0) below does not skip the first frame as already shown.
    shownIndex_ = -1;
    originalFrame_.reset();
    // During a node's destruction the cast yields null, so a dying sprite is never touched.
    auto* sprite = dynamic_cast<Sprite*>(target);
    if (!sprite) {
        if (target) log("Animate: %s is not a sprite; the animation only waits", target->describe().c_str());
        return;
    }
    // Saved before update(0) replaces it; the first frame then appears at once instead of on the
    // next step.
    originalFrame_ = sprite->getSpriteFrame();
    update(0);
}

void Animate::stop() {
    // Stopped half-way: the original frame comes back as it would have at the end.
    if (!done_ && animation_->getRestoreOriginalFrame())
        if (auto* sprite = dynamic_cast<Sprite*>(getTarget())) sprite->setSpriteFrame(originalFrame_);
    originalFrame_.reset();
    // Comes last, because the restore above still needs the target that this clears.
    FiniteTimeAction::stop();
}

void Animate::update(float progress) {
    auto* sprite = dynamic_cast<Sprite*>(getTarget());
    const auto& frames = animation_->getFrames();
    if (!sprite || frames.empty()) return;
    const int count = static_cast<int>(frames.size());
    if (progress >= 1) {
        // The original is put back even if the last frame was never shown; without restoring, the
        // last frame is set only if it is not already up.
        if (animation_->getRestoreOriginalFrame())
            sprite->setSpriteFrame(originalFrame_);
        else if (shownIndex_ != count - 1)
            sprite->setSpriteFrame(frames.back());
        shownIndex_ = count - 1;
        return;
    }
    const double delay = animation_->getDelayPerUnit();
    // Chosen by elapsed time, not by progress: with 0.1 s per frame, 0.25 s gives index 2. The
    // small addition lets 0.299995 s count as 0.3 and give index 3. Without a delay the last frame
    // is chosen at once.
    int index = delay > 0 ? static_cast<int>(std::floor((elapsed_ + kEpsilon) / delay)) : count - 1;
    index = std::clamp(index, 0, count - 1);
    // The sprite is touched only when the index changes, so a picture set from elsewhere stays
    // until the next change.
    if (index == shownIndex_) return;
    shownIndex_ = index;
    SpriteFrame* frame = frames[static_cast<std::size_t>(index)];
    // A frame without a texture leaves the previous picture up for its share of the time.
    if (frame->getTexture()) sprite->setSpriteFrame(frame);
}

}  // namespace engine
