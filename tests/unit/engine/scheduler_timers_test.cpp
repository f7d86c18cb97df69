// Timers on the virtual clock: when the first and later calls come, what they are told, and
// unscheduling from inside a callback (the running one and others).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/scheduler.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::SceneGraphTest;

using SchedulerTimersTest = testing::NodeOnStageTest;

// One row of the parameterized test. interval, delay and dt are in seconds, and expectedFrame
// counts from 1: at the default step it is (interval + delay) * 60, so a delay of 1.0 and an
// interval of 0.5 give frame 90. An interval of 0 is due on the very first frame.
struct FirstCallCase {
    const char* name;
    float interval, delay;
    int expectedFrame;
    float dt = 1.0f / 60;
};

class SchedulerFirstCallTest : public SchedulerTimersTest,
                               public ::testing::WithParamInterface<FirstCallCase> {};

TEST_P(SchedulerFirstCallTest, FirstCallComesOneIntervalAfterScheduling) {
    const FirstCallCase c = GetParam();
    int calledAtFrame = 0;
    int frame = 0;
    // 0 stands for "not called yet", which works because the drawn frames count from 1. Later
    // calls keep the number of the first.
    node_->schedule([&](float) { calledAtFrame = calledAtFrame ? calledAtFrame : frame; }, "timer",
                    c.interval, Node::kRepeatForever, c.delay);
    // Stops one frame short and leaves frame equal to expectedFrame, so the single draw after the
    // loop makes the callback record exactly that number.
    for (frame = 1; frame < c.expectedFrame; ++frame) Director::shared()->drawFrame(c.dt);
    EXPECT_EQ(calledAtFrame, 0) << "called early, at frame " << calledAtFrame;
    Director::shared()->drawFrame(c.dt);
    EXPECT_EQ(calledAtFrame, c.expectedFrame);
}

INSTANTIATE_TEST_SUITE_P(Intervals, SchedulerFirstCallTest,
                         ::testing::Values(FirstCallCase{"WelcomeWait", 2.3f, 0, 138},
                                           FirstCallCase{"OneSecond", 1.0f, 0, 60},
                                           FirstCallCase{"LoadingHub", 3.0f, 0, 180},
                                           FirstCallCase{"DelayThenInterval", 0.5f, 1.0f, 90},
                                           FirstCallCase{"EveryFrame", 0, 0, 1},
                                           // 10 frames of 0.02f add up to a hair under 0.2f
                                           FirstCallCase{"FiftyFramesASecond", 0.2f, 0, 10, 0.02f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SchedulerTimersTest, CallsAreToldTheTimeSinceTheLastAndStopAfterTheirRepeats) {
    std::vector<float> repeated, once;
    // Due at 0.25 + 0.5 = 0.75 s, then at 1.25 s and 1.75 s. The delay counts in the time told to
    // the first call and in no later one.
    node_->schedule([&](float dt) { repeated.push_back(dt); }, "repeated", 0.5f, 2, 0.25f);
    node_->scheduleOnce([&](float dt) { once.push_back(dt); }, "once", 0.3f);
    // Three seconds run well past the last call at 1.75 s, so one repeat too many would show up as
    // a fourth entry.
    frames(180);
    ASSERT_EQ(repeated.size(), 3u);  // the first call and two repeats
    EXPECT_NEAR(repeated[0], 0.75f, 1e-4);
    EXPECT_NEAR(repeated[1], 0.5f, 1e-4);
    EXPECT_NEAR(repeated[2], 0.5f, 1e-4);
    ASSERT_EQ(once.size(), 1u);
    EXPECT_NEAR(once[0], 0.3f, 1e-4);
    EXPECT_FALSE(node_->isScheduled("repeated"));
    EXPECT_FALSE(node_->isScheduled("once"));
}

TEST_F(SchedulerTimersTest, UnschedulingFromInsideACallbackIsSafe) {
    int a = 0, b = 0, c = 0;
    const std::string label = "a label long enough to live on the heap, not in the string itself";
    std::string seen;
    // label is captured by copy, so the closure owns its own heap buffer. Reading it after both
    // unschedule calls checks that the running closure has not been destroyed under its own feet.
    node_->schedule(
        [&, label](float) {
            ++a;
            node_->unschedule("a");  // itself: its captures must outlive this call
            node_->unschedule("c");  // one that would have run later in this frame
            seen = label;
        },
        "a", 0.1f);
    node_->schedule([&](float) { ++b; }, "b", 0.1f);
    node_->schedule([&](float) { ++c; }, "c", 0.1f);
    // 0.1 s is 6 frames, so b is called at frames 6, 12, 18, 24 and 30, undisturbed by the
    // removals around it.
    frames(30);
    EXPECT_EQ(a, 1);
    EXPECT_EQ(b, 5);
    EXPECT_EQ(c, 0);
    EXPECT_EQ(seen, label);
}

TEST_F(SchedulerTimersTest, ACallbackUnschedulingEverythingOfItsNodeRunsOnce) {
    int calls = 0, update = 0;
    struct Updating final : Node {
        int* count = nullptr;
        void update(float) override { ++*count; }
    };
    node_->schedule(
        [&](float) {
            ++calls;
            node_->unscheduleAllCallbacks();
        },
        "go", 2.3f);
    // The call comes at frame 138 and a second would be due at frame 276, so 300 frames are enough
    // to catch a timer that survived.
    frames(300);
    EXPECT_EQ(calls, 1);

    auto* updating = new Updating();
    updating->count = &update;
    scene_->addChild(autoreleased(updating));
    updating->scheduleUpdate();
    // 0.05 s is 3 frames: the timer fires in the third and stops the updates from the fourth on.
    updating->schedule([updating](float) { updating->unscheduleUpdate(); }, "stop", 0.05f);
    frames(10);
    EXPECT_EQ(update, 3);  // per-frame updates run before timers, so the third frame's update runs
}

TEST_F(SchedulerTimersTest, SchedulingAnExistingKeyOnlyChangesItsInterval) {
    int first = 0, second = 0;
    node_->schedule([&](float) { ++first; }, "k", 1.0f);
    // The key is already taken, so this callback is dropped and only the 0.5 s is kept. The first
    // callback then runs at frames 30 and 60.
    node_->schedule([&](float) { ++second; }, "k", 0.5f);
    frames(60);
    EXPECT_EQ(first, 2);  // the first registration, now every 0.5 s
    EXPECT_EQ(second, 0);
}

TEST_F(SchedulerTimersTest, PausedTargetsWaitAndResumeWhereTheyWere) {
    // A scheduler of its own, stepped by hand, so no director or node takes part; the address of
    // target merely serves as the key.
    Scheduler scheduler;
    int target = 0, calls = 0;
    scheduler.schedule([&](float) { ++calls; }, &target, "t", 1.0f);
    for (int i = 0; i < 30; ++i) scheduler.update(kFrame);
    scheduler.pauseTarget(&target);
    EXPECT_TRUE(scheduler.isTargetPaused(&target));
    for (int i = 0; i < 300; ++i) scheduler.update(kFrame);
    EXPECT_EQ(calls, 0);
    scheduler.resumeTarget(&target);
    // 30 frames before the pause and 29 after it make 59, one short of the 1.0 s interval. Had the
    // 300 paused frames counted, the call would have come much earlier.
    for (int i = 0; i < 29; ++i) scheduler.update(kFrame);
    EXPECT_EQ(calls, 0);
    scheduler.update(kFrame);
    EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace engine
