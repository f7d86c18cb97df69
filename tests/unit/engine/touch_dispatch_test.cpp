// Targeted touch dispatch: who sees a touch and in which order, what claiming and swallowing do,
// registrations changing during a dispatch, and the Back key.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/touch.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::SceneGraphTest;
using Phase = TouchDispatcher::Phase;

// Drives the TouchDispatcher and KeypadDispatcher of the shared Director and checks which
// receivers were called, in which order. Receivers and layers write their calls to a common
// journal; a test registers them, sends phases with send and compares what take returns, which
// also empties the journal for the next step. A receiver's answer to touchBegan decides whether it
// follows the later phases of that touch id. Several tests change registrations, or destroy a
// receiver, while a touch is still in progress.
class Receiver final : public TouchDelegate {
  public:
    Receiver(std::string name, std::vector<std::string>* journal, bool claims = true)
        : name_(std::move(name)), journal_(journal), claims_(claims) {}
    bool touchBegan(Touch*) override {
        note("began");
        if (onBegan) onBegan();
        return claims_;
    }
    void touchMoved(Touch*) override { note("moved"); }
    void touchEnded(Touch*) override { note("ended"); }
    void touchCancelled(Touch*) override { note("cancelled"); }
    // Runs after the call is noted and before the claim is returned, so a test can change
    // registrations in the middle of a dispatch.
    std::function<void()> onBegan;

  private:
    void note(const char* what) { journal_->push_back(name_ + ":" + what); }
    std::string name_;
    std::vector<std::string>* journal_;
    bool claims_;
};

class TouchDispatchTest : public SceneGraphTest {
  protected:
    TouchDispatcher* dispatcher() { return Director::shared()->getTouchDispatcher(); }
    // The fixture owns the receivers through unique_ptr, so the raw pointers held by the
    // dispatcher and the tests stay valid when the vector grows.
    Receiver* add(const std::string& name, int priority, bool swallows, bool claims = true) {
        receivers_.push_back(std::make_unique<Receiver>(name, &journal_, claims));
        dispatcher()->addTargetedDelegate(receivers_.back().get(), priority, swallows);
        return receivers_.back().get();
    }
    // Makes a new Touch for each phase. Began, Moved and Ended belong together through the id
    // alone, not through the object.
    void send(Phase phase, int id = 1) { dispatcher()->dispatch(Touch::create(id, {10, 10}), phase); }
    std::vector<std::string> take() { return std::exchange(journal_, {}); }

    std::vector<std::unique_ptr<Receiver>> receivers_;
};

TEST_F(TouchDispatchTest, LowerPriorityFirstAndAmongEqualsTheLatestRegistration) {
    add("a", 0, false, false);
    add("b", -10, false, false);
    add("c", 0, false, false);
    add("d", 5, false, false);
    // Traced: -128 comes first with overlayMenu before the older menu, then b at -10, c before a
    // at 0, and d at 5. Nobody swallows, so the touch reaches all six.
    add("menu", -128, false, false);
    add("overlayMenu", -128, false, false);
    send(Phase::Began);
    EXPECT_EQ(take(), (std::vector<std::string>{"overlayMenu:began", "menu:began", "b:began", "c:began",
                                                "a:began", "d:began"}));
}

struct ClaimCase {
    const char* name;
    // Claiming is the answer to touchBegan, swallowing a flag given at registration. The flag
    // takes effect only together with a claim.
    bool firstClaims, firstSwallows;
    std::vector<std::string> expected;  // began, moved, ended of one touch
};

// Adds the parameter to the existing fixture; TEST_P needs both bases.
class TouchClaimTest : public TouchDispatchTest, public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(TouchClaimTest, ClaimsAndSwallowsDecideWhoFollowsTheTouch) {
    const ClaimCase& c = GetParam();
    add("second", 0, false);                          // claims, does not swallow
    add("first", 0, c.firstSwallows, c.firstClaims);  // registered later: goes first
    send(Phase::Began);
    send(Phase::Moved);
    send(Phase::Ended);
    EXPECT_EQ(take(), c.expected);
    send(Phase::Moved);  // the touch has ended: nobody follows it any more
    EXPECT_TRUE(take().empty());
}

// In the last case first sees Began, declines and drops out despite its swallow flag, so second
// claims the touch and gets the rest. The case names become test names and must be unique and free
// of spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, TouchClaimTest,
    ::testing::Values(
        ClaimCase{
            "ClaimedNotSwallowedReachesTheNext",
            true,
            false,
            {"first:began", "second:began", "first:moved", "second:moved", "first:ended", "second:ended"}},
        ClaimCase{"SwallowingClaimHidesIt", true, true, {"first:began", "first:moved", "first:ended"}},
        ClaimCase{"SwallowerThatDoesNotClaimPassesItOn",
                  false,
                  true,
                  {"first:began", "second:began", "second:moved", "second:ended"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TouchDispatchTest, EachTouchIdFollowsItsOwnClaimers) {
    add("second", 0, false);
    Receiver* first = add("first", 0, false, true);
    send(Phase::Began, 1);
    // Removal drops the claim on touch 1 as well. Registering again does not bring it back: a
    // claim is made only by answering a Began.
    dispatcher()->removeDelegate(first);
    dispatcher()->addTargetedDelegate(first, 0, false);
    take();
    send(Phase::Moved, 1);  // the re-registered receiver lost its claim; a second finger is unknown
    send(Phase::Moved, 2);
    send(Phase::Cancelled, 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"second:moved", "second:cancelled"}));
}

TEST_F(TouchDispatchTest, RegistrationsChangingDuringADispatchAreSafe) {
    Receiver* late = add("late", 0, false);
    Receiver* early = add("early", 0, false);
    Receiver* joined = nullptr;
    // early was registered after late at the same priority, so it runs first and removes late
    // before its turn. joined would sort ahead at -1, but it came during the dispatch and has to
    // wait for the next touch.
    early->onBegan = [&] {
        dispatcher()->removeDelegate(late);
        receivers_.push_back(std::make_unique<Receiver>("joined", &journal_));
        joined = receivers_.back().get();
        dispatcher()->addTargetedDelegate(joined, -1, false);
        early->onBegan = nullptr;
    };
    send(Phase::Began, 1);
    EXPECT_EQ(take(), (std::vector<std::string>{"early:began"}));
    send(Phase::Began, 2);
    EXPECT_EQ(take(), (std::vector<std::string>{"joined:began", "early:began"}));
}

TEST_F(TouchDispatchTest, DestroyedReceiverUnregistersItself) {
    add("kept", 0, false);
    {
        // Never removed by hand: leaving the block destroys it while it still has a claim on touch
        // 1. The Ended that follows must reach kept alone.
        Receiver gone("gone", &journal_);
        dispatcher()->addTargetedDelegate(&gone, -5, false);
        send(Phase::Began);
    }
    take();
    send(Phase::Ended);
    send(Phase::Began, 2);
    EXPECT_EQ(take(), (std::vector<std::string>{"kept:ended", "kept:began"}));
}

TEST_F(TouchDispatchTest, LayerRemovedByItsOwnTouchEndIsKeptAliveThroughTheCall) {
    struct ClosingLayer final : Layer {
        bool touchBegan(Touch*) override { return true; }
        void touchEnded(Touch*) override {
            removeFromParent();               // the parent held the last reference
            closed = getParent() == nullptr;  // still a live object here
        }
        bool closed = false;
    };
    Scene* scene = runScene();
    // The reference from new is handed to the pool by autoreleased, and addChild gives the scene
    // its own. Once the frame has drained the pool, removeFromParent gives up the last one.
    auto* layer = new ClosingLayer();
    layer->init();
    scene->addChild(autoreleased(layer));
    Director::shared()->drawFrame(kFrame);  // drained: only the scene holds it
    dispatcher()->addTargetedDelegate(layer, 0, false);
    // Registered behind the layer, to show that the dispatch goes on to later receivers after the
    // layer has removed itself.
    add("after", 1, false);
    send(Phase::Began);
    send(Phase::Ended);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    EXPECT_FALSE(dispatcher()->isRegistered(layer));  // destroyed after its call, and unregistered
    EXPECT_EQ(take(), (std::vector<std::string>{"after:began", "after:ended"}));
}

TEST_F(TouchDispatchTest, LocationsTurnIntoEngineCoordinatesExceptForTheRemote) {
    Director::shared()->setWinSize({1920, 1080});
    Touch* finger = Touch::create(0, {100, 80});
    // The view counts y from the top and the engine from the bottom: 1080 - 80 = 1000, and after
    // the move 1080 - 90 = 990.
    EXPECT_EQ(finger->getLocation(), (Vec2{100, 1000}));
    finger->setLocationInView({110, 90});
    // Moving shifts the old location to previous and leaves the start alone, so after a single
    // move the two are equal.
    EXPECT_EQ(finger->getStartLocationInView(), (Vec2{100, 80}));
    EXPECT_EQ(finger->getPreviousLocationInView(), (Vec2{100, 80}));
    EXPECT_EQ(finger->getLocation(), (Vec2{110, 990}));
    Touch* remote = Touch::create(-1, {640, 360});
    // With id -1 the location is taken as it is; turned over, y would be 720 instead of 360.
    EXPECT_EQ(remote->getLocation(), (Vec2{640, 360}));
}

class BackLayer final : public Layer {
  public:
    // The layer comes back autoreleased, so the caller must add it to a parent before the pool is
    // drained.
    static BackLayer* create(std::string name, std::vector<std::string>* journal) {
        auto* layer = new BackLayer();
        layer->init();
        layer->name_ = std::move(name);
        layer->journal_ = journal;
        return autoreleased(layer);
    }
    void keyBackClicked() override {
        journal_->push_back(name_);
        if (onBack) onBack();
    }
    std::function<void()> onBack;

  private:
    std::string name_;
    std::vector<std::string>* journal_ = nullptr;
};

TEST_F(TouchDispatchTest, BackKeyReachesEnabledLayersOnStageInRegistrationOrder) {
    Scene* scene = runScene();
    KeypadDispatcher* keypad = Director::shared()->getKeypadDispatcher();
    BackLayer* home = BackLayer::create("home", &journal_);
    BackLayer* box = BackLayer::create("box", &journal_);
    BackLayer* quiet = BackLayer::create("quiet", &journal_);
    home->setKeypadEnabled(true);  // off stage: registered only once it enters
    keypad->dispatchBack();
    EXPECT_TRUE(take().empty());

    scene->addChild(home);
    scene->addChild(box);
    scene->addChild(quiet);
    // box is already on stage, so enabling registers it at once, behind home, which registered on
    // entering. quiet is never enabled and stays silent.
    box->setKeypadEnabled(true);
    keypad->dispatchBack();
    EXPECT_EQ(take(), (std::vector<std::string>{"home", "box"}));

    // The first receiver closes the box: the box is not called any more.
    home->onBack = [box] { box->removeFromParent(); };
    keypad->dispatchBack();
    EXPECT_EQ(take(), (std::vector<std::string>{"home"}));
    // Disabling unregisters home while it is still on stage. With box removed earlier, nobody is
    // left to call.
    home->setKeypadEnabled(false);
    keypad->dispatchBack();
    EXPECT_TRUE(take().empty());
}

}  // namespace
}  // namespace engine
