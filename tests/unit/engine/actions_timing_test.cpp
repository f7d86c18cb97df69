// Timed actions on the virtual clock: no time is lost at the joins of a sequence or a repeat, an
// action object run again starts from the node's current values, callbacks get their target
// without keeping it, and the action list may change while it is being stepped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/node.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::ProbeNode;
using testing::SceneGraphTest;

using ActionsTimingTest = testing::NodeOnStageTest;

struct CallbackTimingCase {
    float dt;
    int expectedFrame;  // the frame whose time first reaches 0.2 s
};

class CallbackAfterScaleTest : public ActionsTimingTest,
                               public ::testing::WithParamInterface<CallbackTimingCase> {};

TEST_P(CallbackAfterScaleTest, CallbackAtTheEndOfAScaleFiresWhenTheScaleEnds) {
    const CallbackTimingCase c = GetParam();
    const double start = Director::shared()->getTotalTime();
    double firedAt = -1;
    unsigned long firedFrame = 0;
    float scaleWhenFired = 0;
    node_->runAction(Sequence::create({ScaleTo::create(0.2f, 2.0f), CallFunc::create([&](Node* target) {
                                           firedAt = Director::shared()->getTotalTime();
                                           firedFrame = Director::shared()->getFrameCount();
                                           scaleWhenFired = target->getScale();
                                       })}));
    const unsigned long startFrame = Director::shared()->getFrameCount();
    frames(c.expectedFrame - 1, c.dt);
    EXPECT_LT(firedAt, 0) << "fired a frame early";
    frames(1, c.dt);
    ASSERT_GE(firedAt, 0);
    EXPECT_EQ(firedFrame - startFrame, static_cast<unsigned long>(c.expectedFrame));
    EXPECT_NEAR(firedAt - start, c.expectedFrame * c.dt, 1e-5);
    EXPECT_FLOAT_EQ(scaleWhenFired, 2.0f);
    EXPECT_EQ(node_->getNumberOfRunningActions(), 0u);
}

INSTANTIATE_TEST_SUITE_P(FrameRates, CallbackAfterScaleTest,
                         ::testing::Values(CallbackTimingCase{1.0f / 60, 12},
                                           CallbackTimingCase{1.0f / 30, 6}, CallbackTimingCase{0.05f, 4},
                                           CallbackTimingCase{0.02f, 10}, CallbackTimingCase{0.07f, 3}),
                         [](const auto& info) {
                             // "Frame16ms": the frame length rounded to whole milliseconds
                             return "Frame" + std::to_string(int(info.param.dt * 1000 + 0.5f)) + "ms";
                         });

TEST_F(ActionsTimingTest, OneActionObjectRunAgainRestartsFromTheCurrentScale) {
    RefPtr<Action> grow(ScaleTo::create(0.2f, 2.0f));
    node_->runAction(grow.get());
    frames(12);
    EXPECT_FLOAT_EQ(node_->getScale(), 2.0f);

    node_->setScale(3.0f);
    node_->runAction(grow.get());
    frames(6);
    EXPECT_NEAR(node_->getScale(), 2.5f, 1e-4);  // half-way from 3 to 2

    // Run again half-way: it starts over from where the node is, and runs once, not twice.
    node_->runAction(grow.get());
    EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);
    frames(6);
    EXPECT_NEAR(node_->getScale(), 2.25f, 1e-4);
    frames(6);
    EXPECT_FLOAT_EQ(node_->getScale(), 2.0f);
}

TEST_F(ActionsTimingTest, SequenceHandsLeftoverTimeToItsNextStep) {
    node_->runAction(Sequence::create({MoveTo::create(0.25f, {100, 0}), MoveTo::create(0.25f, {100, 100})}));
    frames(3, 0.1f);  // 0.3 s: the first move ended at 0.25, the second has run 0.05 s of 0.25
    EXPECT_FLOAT_EQ(node_->getPositionX(), 100);
    EXPECT_NEAR(node_->getPositionY(), 20, 1e-3);
}

TEST_F(ActionsTimingTest, RepeatsLoseNoTimeAtTheirJoins) {
    struct Case {
        const char* name;
        float dt;
        int frameCount;
        int expectedCalls;
    };
    for (const Case c : {Case{"60 fps", 1.0f / 60, 60, 10}, Case{"big steps", 0.25f, 4, 10}}) {
        SCOPED_TRACE(c.name);
        int forever = 0, three = 0;
        auto tick = [](int* counter) {
            return Sequence::create({DelayTime::create(0.1f), CallFunc::create([counter] { ++*counter; })});
        };
        node_->runAction(RepeatForever::create(tick(&forever)));
        node_->runAction(Repeat::create(tick(&three), 3));
        frames(c.frameCount, c.dt);  // one second
        EXPECT_EQ(forever, c.expectedCalls);
        EXPECT_EQ(three, 3);
        EXPECT_EQ(node_->getNumberOfRunningActions(), 1u);  // the repeat of three has finished
        node_->stopAllActions();
    }
}

TEST_F(ActionsTimingTest, ASequenceStartedAgainFromItsOwnCallbackStartsOverFromItsFirstStep) {
    int firsts = 0, lasts = 0;
    RefPtr<Sequence> sequence;
    sequence = Sequence::create({CallFunc::create([&] {
                                     if (++firsts == 1) node_->runAction(sequence);
                                 }),
                                 DelayTime::create(0.1f), CallFunc::create([&] { ++lasts; })});
    node_->runAction(sequence);
    frames(30);
    EXPECT_EQ(firsts, 2) << "the run started again begins with its first step";
    EXPECT_EQ(lasts, 1);
    sequence.reset();
}

TEST_F(ActionsTimingTest, InstantLoopRunsOncePerFrame) {
    int calls = 0;
    node_->runAction(RepeatForever::create(CallFunc::create([&] { ++calls; })));
    frames(5);
    EXPECT_EQ(calls, 5);
}

TEST_F(ActionsTimingTest, ActionStoppedByAnotherNodesCallbackIsNotSteppedAgain) {
    for (const bool stopAll : {true, false}) {
        SCOPED_TRACE(stopAll ? "stopAllActions" : "stopAction");
        Node* mover = Node::create();
        Node* moved = Node::create();
        scene_->addChild(mover);
        scene_->addChild(moved);
        // mover's actions are stepped first (it got its action first); at 0.1 s it stops the move
        // someone else started on `moved`, which must not be stepped again in that frame.
        Action* move = nullptr;
        mover->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([&] {
                                               if (stopAll)
                                                   moved->stopAllActions();
                                               else
                                                   moved->stopAction(move);
                                           })}));
        move = moved->runAction(MoveTo::create(1.0f, {600, 0}));
        moved->runAction(DelayTime::create(10));  // keeps `moved` busy when only the move stops
        frames(5);
        const float before = moved->getPositionX();
        frames(1);
        EXPECT_FLOAT_EQ(moved->getPositionX(), before);
        frames(30);
        EXPECT_FLOAT_EQ(moved->getPositionX(), before);
        EXPECT_EQ(moved->getNumberOfRunningActions(), stopAll ? 0u : 1u);
    }
}

TEST_F(ActionsTimingTest, CallbackGetsItsTargetAndDoesNotKeepItAlive) {
    ProbeNode* first = ProbeNode::create("first", &journal_);
    scene_->addChild(first);
    Node* calledWith = nullptr;
    RefPtr<Action> later(
        Sequence::create({DelayTime::create(0.1f), CallFunc::create([&](Node* t) { calledWith = t; })}));
    first->runAction(later.get());
    Director::shared()->drawFrame(kFrame);  // drains the pool: the scene is first's only owner
    EXPECT_EQ(first->referenceCount(), 1u);

    first->removeFromParent();  // destroyed although an action was running on it
    EXPECT_EQ(journal_.back(), "first:destroyed");
    frames(10);
    EXPECT_EQ(calledWith, nullptr);

    // The kept action object runs again elsewhere and calls back with that target.
    node_->runAction(later.get());
    frames(6);
    EXPECT_EQ(calledWith, node_);
}

TEST_F(ActionsTimingTest, ActionsAddedDuringTheWalkStartAtTheNextFrame) {
    Node* other = Node::create();
    scene_->addChild(other);
    node_->runAction(Sequence::create({DelayTime::create(0.1f), CallFunc::create([other] {
                                           other->runAction(MoveTo::create(0.1f, {60, 0}));
                                       })}));
    frames(6);  // the callback ran in the sixth frame; the new move has not been stepped yet
    EXPECT_FLOAT_EQ(other->getPositionX(), 0);
    frames(3);
    EXPECT_NEAR(other->getPositionX(), 30, 1e-3);
    frames(3);
    EXPECT_FLOAT_EQ(other->getPositionX(), 60);
}

TEST_F(ActionsTimingTest, BadPartsAreLeftOut) {
    EXPECT_EQ(node_->runAction(nullptr), nullptr);
    EXPECT_EQ(Repeat::create(nullptr, 2), nullptr);
    EXPECT_EQ(RepeatForever::create(nullptr), nullptr);
    int calls = 0;
    node_->runAction(Sequence::create({nullptr, CallFunc::create([&] { ++calls; }), nullptr}));
    frames(1);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
