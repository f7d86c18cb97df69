/*
 * Moves a tool between waiting, working and picked-up states, each state running one action kept
 * in a field. The base init builds only the pulse and the enlarge; the picture and the working
 * action come from a derived class, which has to set them before it enters a state that uses them.
 * A contact check that succeeds starts the work, and doingFinished passes its end on to the
 * delegate.
 */
#include "commonClasses/Entity/Props.h"

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"

namespace {
constexpr const char* kSourceName = "jni/Classes/commonClasses/Entity/Props";

constexpr float kTouchedScale = 1.3f;
constexpr float kTouchedSeconds = 0.2f;
constexpr float kPulseScale = 1.2f;
constexpr float kPulseHalfSeconds = 1.0f;

// A missing piece of a state: a log line and an assertion record, then the state goes on without it.
void reportMissing(const char* message) {
    engine::log("%s", message);
    engine::logAssert(kSourceName, "setState", message);
}

}  // namespace

bool Props::init() {
    if (!Sprite::init()) return false;
    actTouched = engine::ScaleTo::create(kTouchedSeconds, kTouchedScale);
    actNormal = engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kPulseHalfSeconds, kPulseScale),
        engine::ScaleTo::create(kPulseHalfSeconds, 1.0f),
    }));
    return true;
}

Props::~Props() {
    stopAllActions();
    delegate = nullptr;
}

void Props::setState(PropState s) {
    // Stopping first means that entering the same state again restarts its action instead of
    // running it twice. The RefPtr fields keep the actions alive through the stop, so one action
    // can be run many times.
    stopAllActions();
    state = s;
    switch (s) {
        case kPropStateNormal:
            if (normalFrame)
                setSpriteFrame(normalFrame);
            else
                reportMissing("tools`s normalFrame should not be .");
            if (actNormal)
                runAction(actNormal);
            else
                reportMissing("tools`s actNormal should not be null....");
            break;
        // No picture is set here: the tool keeps the one it has, and the working action swaps
        // frames itself.
        case kPropStateDoing:
            if (actDoing)
                runAction(actDoing);
            else
                reportMissing("tools`s actDoing should not be null....");
            break;
        case kPropStateTouched:
            if (normalFrame)
                setSpriteFrame(normalFrame);
            else
                reportMissing("tools`s normalFrame should not be null....");
            if (actTouched)
                runAction(actTouched);
            else
                reportMissing("tools`s actTouched should not be null....");
            break;
    }
}

void Props::doingFinished() {
    if (delegate) delegate->propsDoingFinished();
}

bool Props::isContacted(const engine::Rect& rect) {
    return boundingBox().intersectsRect(rect);
}

bool Props::checkContact(const engine::Rect& rect) {
    if (!isContacted(rect)) return false;
    // playDoingEffect is empty in this class, so a plain tool works silently.
    playDoingEffect();
    setState(kPropStateDoing);
    return true;
}

void Props::retainAction() {}
