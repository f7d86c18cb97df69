// A tool the child sends to the plant: it pulses while it waits, grows when picked up, plays its
// working animation and sound on its target, then tells its delegate that the work is done.
#pragma once

#include "engine/actions.h"
#include "engine/geometry.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"

enum PropState : int {
    kPropStateNormal = 0,   // at home, pulsing
    kPropStateDoing = 1,    // working on the plant or the pest
    kPropStateTouched = 2,  // picked up, on its way
};

class PropsDelegate {
  public:
    virtual ~PropsDelegate() = default;
    virtual void propsDoingFinished() = 0;
};

class Props : public engine::Sprite {
  public:
    ~Props() override;  // stops its actions

    PropState getState() const { return state; }
    // Stops every action on the tool (moves started by others too) and runs the state's own one.
    virtual void setState(PropState s);
    // The last step of the working action: tells the delegate.
    virtual void doingFinished();
    // The bounding box meets `rect` (design space); shared edges and corners count.
    virtual bool isContacted(const engine::Rect& rect);
    // On contact: the tool's sound, then kPropStateDoing; true. Otherwise nothing; false.
    virtual bool checkContact(const engine::Rect& rect);
    virtual void playDoingEffect() {}
    // The fields hold their frame and actions already; kept for the tools that call it, harmlessly.
    virtual void retainAction();

    engine::SpriteFrame* getNormalFrame() const { return normalFrame; }
    engine::Action* getDoingAction() const { return actDoing; }

    PropsDelegate* delegate = nullptr;  // not owned; may be null

  protected:
    Props() = default;
    // The engine sprite, the enlarge and the pulse actions.
    bool init() override;

    PropState state = kPropStateNormal;
    engine::RefPtr<engine::SpriteFrame> normalFrame;
    engine::RefPtr<engine::Action> actNormal;
    engine::RefPtr<engine::Action> actTouched;
    engine::RefPtr<engine::Action> actDoing;
};
