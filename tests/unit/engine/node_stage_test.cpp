// A node's actions, timers and per-frame updates run only while it is on stage; the stage
// callbacks reach the whole subtree when a child joins or leaves a running parent.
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

class CountingNode final : public Node {
  public:
    static CountingNode* create() {
        auto* node = new CountingNode();
        node->init();
        return autoreleased(node);
    }
    void update(float dt) override {
        ++updates;
        time += dt;
    }
    int updates = 0;
    float time = 0;
};

class NodeStageTest : public SceneGraphTest {};

TEST_F(NodeStageTest, ActionsTimersAndUpdatesWaitUntilTheNodeIsOnStage) {
    Scene* scene = runScene();
    CountingNode* node = CountingNode::create();
    RefPtr<Node> keep(node);
    node->runAction(MoveTo::create(1.0f, {100, 0}));
    int timerCalls = 0;
    node->schedule([&](float) { ++timerCalls; }, "half", 0.5f);
    node->scheduleUpdate();

    frames(120);  // two seconds off stage
    EXPECT_FLOAT_EQ(node->getPositionX(), 0);
    EXPECT_EQ(timerCalls, 0);
    EXPECT_EQ(node->updates, 0);

    scene->addChild(node);
    frames(30);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(timerCalls, 1);
    EXPECT_EQ(node->updates, 30);

    // Off stage again: everything waits where it was, and goes on when the node comes back.
    scene->removeChild(node, false);
    frames(60);
    EXPECT_NEAR(node->getPositionX(), 50, 1e-3);
    EXPECT_EQ(timerCalls, 1);
    scene->addChild(node);
    frames(30);
    EXPECT_FLOAT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(timerCalls, 2);
    EXPECT_EQ(node->updates, 60);
    EXPECT_NEAR(node->time, 1.0f, 1e-4);
}

TEST_F(NodeStageTest, JoiningAndLeavingARunningParentReachesTheSubtree) {
    Scene* scene = runScene();
    ProbeNode* a = ProbeNode::create("a", &journal_);
    ProbeNode* b = ProbeNode::create("b", &journal_);
    a->addChild(b);
    EXPECT_TRUE(journal_.empty());  // a is not on stage: adding b enters nothing

    scene->addChild(a);
    // The probe notes its own entry after the base has entered its children.
    EXPECT_EQ(journal_, (std::vector<std::string>{"b:enter", "a:enter", "b:entered", "a:entered"}));
    EXPECT_TRUE(a->isRunning());
    EXPECT_TRUE(b->isRunning());

    journal_.clear();
    RefPtr<Node> keep(a);
    a->removeFromParent();
    EXPECT_EQ(journal_, (std::vector<std::string>{"a:exiting", "b:exiting", "a:exit", "b:exit"}));
    EXPECT_FALSE(b->isRunning());
}

TEST_F(NodeStageTest, ADestroyedNodeLeavesNoWorkBehind) {
    Scene* scene = runScene();
    Node* node = Node::create();
    scene->addChild(node);
    node->schedule([](float) {}, "tick");
    node->runAction(RepeatForever::create(DelayTime::create(0.1f)));
    scene->removeChild(node, false);        // no cleanup: only the destructor can take its work away
    Director::shared()->drawFrame(kFrame);  // the drain destroys it
    Director* director = Director::shared();
    EXPECT_FALSE(director->getScheduler()->isScheduled("tick", node));
    EXPECT_EQ(director->getActionManager()->numberOfRunningActionsInTarget(node), 0u);
    EXPECT_FALSE(director->getScheduler()->isTargetPaused(node));
}

}  // namespace
}  // namespace engine
