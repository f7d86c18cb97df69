// Synchronous notifications: one registration per target and name, and observers that change
// the registrations while a post runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/notification_center.h"
#include "engine/value.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::SceneGraphTest;

// Runs the shared notification center through registrations made, removed and refused, some of
// them from inside a running callback. Most callbacks append to the fixture's journal, so
// comparing it after a post checks both who was called and in which order. Observers are told
// apart by address alone, so plain int members serve as targets. The center is shared between
// tests and the callbacks capture the fixture or a test's locals by reference, so TearDown
// unregisters the three targets before the base fixture is torn down.
class NotificationCenterTest : public SceneGraphTest {
  protected:
    NotificationCenter* center() { return NotificationCenter::shared(); }
    void TearDown() override {
        for (const int* t : {&a_, &b_, &c_}) center()->removeAllObservers(t);
        SceneGraphTest::TearDown();
    }
    int a_ = 0, b_ = 0, c_ = 0;  // targets
};

TEST_F(NotificationCenterTest, ObserverRemovingItselfDuringAPostDoesNotBreakThePost) {
    center()->addObserver(&a_, "controlNotity", [&](Ref* o) {
        journal_.push_back(std::string("a").append(std::to_string(static_cast<Integer*>(o)->getValue())));
        // Runs while the post of 21 is still under way: b and c must still get 21, and only the
        // post of 22 goes without a.
        center()->removeObserver(&a_, "controlNotity");
    });
    center()->addObserver(&b_, "controlNotity", [&](Ref* o) {
        journal_.push_back(std::string("b").append(std::to_string(static_cast<Integer*>(o)->getValue())));
    });
    center()->addObserver(&c_, "controlNotity", [&](Ref* o) {
        journal_.push_back(std::string("c").append(std::to_string(static_cast<Integer*>(o)->getValue())));
    });
    center()->postNotification("controlNotity", Integer::create(21));
    center()->postNotification("controlNotity", Integer::create(22));
    EXPECT_EQ(journal_, (std::vector<std::string>{"a21", "b21", "c21", "b22", "c22"}));
}

TEST_F(NotificationCenterTest, ObserversRemovedOrAddedDuringAPostAreSkippedForThatPost) {
    center()->addObserver(&a_, "n", [&](Ref*) {
        journal_.push_back("a");
        center()->removeObserver(&b_, "n");
        center()->addObserver(&c_, "n", [&](Ref*) { journal_.push_back("c"); });
    });
    center()->addObserver(&b_, "n", [&](Ref*) { journal_.push_back("b"); });
    center()->postNotification("n");
    EXPECT_EQ(journal_, (std::vector<std::string>{"a"}));
    // Here a runs again: b is already gone, and adding c a second time is a repeat of the same
    // target and name, so "c" is noted once.
    center()->postNotification("n");
    EXPECT_EQ(journal_, (std::vector<std::string>{"a", "a", "c"}));
}

TEST_F(NotificationCenterTest, OneRegistrationPerTargetAndName) {
    int calls = 0;
    center()->addObserver(&a_, "n", [&](Ref*) { ++calls; });
    center()->addObserver(&a_, "n", [&](Ref*) { calls += 100; });  // no effect
    center()->addObserver(&a_, "other", [&](Ref*) { ++calls; });
    center()->postNotification("n");
    EXPECT_EQ(calls, 1);
    // Two, not three: the refused second "n" left no entry, so just "n" and "other" are counted.
    EXPECT_EQ(center()->removeAllObservers(&a_), 2);
    EXPECT_FALSE(center()->hasObserver(&a_, "n"));
}

TEST_F(NotificationCenterTest, ADestroyedNodeIsNoLongerAnObserver) {
    Node* node = Node::create();
    center()->addObserver(node, "n", [&](Ref*) { journal_.push_back("node"); });
    // Nothing else holds the node, and the registration must not keep it alive either.
    Director::shared()->drawFrame(kFrame);  // the drain destroys the node
    center()->postNotification("n");
    EXPECT_TRUE(journal_.empty());
    EXPECT_FALSE(center()->hasObserver(node, "n"));
}

}  // namespace
}  // namespace engine
