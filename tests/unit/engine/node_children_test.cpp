// Children in z-order and the draw order that follows, invisible subtrees, changes to the tree
// while it is being walked, and what removal with and without cleanup does to a child's work.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions.h"
#include "engine/layer.h"
#include "engine/node.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::idLayer;
using testing::ProbeNode;
using testing::RecordingRenderer;
using testing::SceneGraphTest;

// Runs a hook whenever it is drawn.
class HookNode final : public Node {
  public:
    static HookNode* create(std::function<void()> hook) {
        auto* node = new HookNode();
        node->init();
        node->hook_ = std::move(hook);
        return autoreleased(node);
    }
    // Draws nothing itself, so a hook node leaves no id in the recording renderer's list.
    void draw(Renderer& renderer, const AffineTransform& toWorld) override {
        // Calling an empty std::function throws, so a node without a hook is passed over.
        if (hook_) hook_();
    }

  private:
    HookNode() = default;
    std::function<void()> hook_;
};

// Gives the director a recording renderer before the scene runs, so that each frame can be read
// back as a list of ids.
class NodeChildrenTest : public SceneGraphTest {
  protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        Director::shared()->setRenderer(&renderer_);
        scene_ = runScene();
    }
    // Draws one frame and returns its ids in drawing order. The frame also drains the autorelease
    // pool, so a node that nobody holds does not outlive it.
    std::vector<int> drawOnce() {
        Director::shared()->drawFrame(kFrame);
        return renderer_.drawnIds();
    }

    RecordingRenderer renderer_;
    Scene* scene_ = nullptr;
};

TEST_F(NodeChildrenTest, NegativeZDrawsBeforeParentThenTheRestEqualZInAdditionOrder) {
    LayerColor* parent = idLayer(1);
    scene_->addChild(parent);
    LayerColor* six = idLayer(6);
    // Added first but with the highest z, so the result cannot come from addition order alone.
    parent->addChild(six, 2);
    LayerColor* two = idLayer(2);
    parent->addChild(two, 0);
    parent->addChild(idLayer(3), -1);
    parent->addChild(idLayer(4), 0);
    parent->addChild(idLayer(5), -1);

    // Z -1 gives 3 and 5, then comes the parent 1, then 2 and 4 at z 0, and last 6 at z 2.
    EXPECT_EQ(drawOnce(), (std::vector<int>{3, 5, 1, 2, 4, 6}));

    // A new z places the child after every sibling of that z.
    two->setZOrder(2);
    EXPECT_EQ(drawOnce(), (std::vector<int>{3, 5, 1, 4, 6, 2}));
    // The child list itself is kept in z-order, so its last entry is the one drawn last.
    EXPECT_EQ(parent->getChildren().back(), two);
}

TEST_F(NodeChildrenTest, InvisibleNodeDrawsNeitherItselfNorItsChildren) {
    LayerColor* hidden = idLayer(1);
    hidden->addChild(idLayer(2));
    scene_->addChild(hidden);
    scene_->addChild(idLayer(3));
    hidden->setVisible(false);
    EXPECT_EQ(drawOnce(), (std::vector<int>{3}));
    hidden->setVisible(true);
    EXPECT_EQ(drawOnce(), (std::vector<int>{1, 2, 3}));
}

TEST_F(NodeChildrenTest, RemovingSiblingsWhileDrawingIsSafe) {
    LayerColor* later = idLayer(5);
    HookNode* remover = nullptr;
    // The hook takes remover by reference because the pointer is assigned only after create
    // returns.
    remover = HookNode::create([&] {
        // Takes out a sibling that has not been drawn yet, and itself.
        if (later->getParent()) later->removeFromParent();
        // The parent checks let the hook run again without removing a node twice.
        if (remover->getParent()) remover->removeFromParent();
    });
    scene_->addChild(idLayer(1));
    scene_->addChild(remover);
    scene_->addChild(later);
    scene_->addChild(idLayer(9));

    // 5 was still a child when the frame began but is left out, and 9 shows that the walk goes on
    // past both removed nodes.
    EXPECT_EQ(drawOnce(), (std::vector<int>{1, 9}));
    EXPECT_EQ(scene_->getChildrenCount(), 2u);
    EXPECT_EQ(drawOnce(), (std::vector<int>{1, 9}));
}

TEST_F(NodeChildrenTest, ChildRemovedByASiblingsOnEnterNeverEnters) {
    Node* parent = Node::create();
    ProbeNode* first = ProbeNode::create("first", &journal_);
    ProbeNode* second = ProbeNode::create("second", &journal_);
    parent->addChild(first);
    parent->addChild(second);
    struct Remover final : Node {
        Node* victim = nullptr;
        void onEnter() override {
            // The base call comes first, so the remover has entered before it changes its parent's
            // children.
            Node::onEnter();
            if (victim && victim->getParent()) victim->removeFromParent();
        }
    };
    auto* remover = new Remover();
    remover->victim = second;
    // Z -1 puts the remover ahead of both probes although it is added last.
    parent->addChild(autoreleased(remover), -1);  // enters before first and takes second away

    scene_->addChild(parent);
    EXPECT_EQ(journal_, (std::vector<std::string>{"first:enter", "first:entered"}));
    EXPECT_FALSE(second->isRunning());
    // The remover and first are left.
    EXPECT_EQ(parent->getChildrenCount(), 2u);
}

TEST_F(NodeChildrenTest, ParentHoldsOneReferenceAndTheDrainLeavesAddedNodesAlive) {
    ProbeNode* kept = ProbeNode::create("kept", &journal_);
    // Never added to a parent, so the pool holds its only reference and the drain destroys it.
    ProbeNode::create("loose", &journal_);
    scene_->addChild(kept);
    EXPECT_EQ(kept->referenceCount(), 2u);  // the pool's and the parent's

    Director::shared()->drawFrame(kFrame);  // drains the pool
    EXPECT_EQ(journal_, (std::vector<std::string>{"kept:enter", "kept:entered", "loose:destroyed"}));
    EXPECT_EQ(kept->referenceCount(), 1u);

    journal_.clear();
    scene_->removeChild(kept);
    // The parent held the last reference: the child first leaves the stage, then is destroyed
    // within the same call.
    EXPECT_EQ(journal_, (std::vector<std::string>{"kept:exiting", "kept:exit", "kept:destroyed"}));
}

TEST_F(NodeChildrenTest, RemovalWithCleanupStopsTheSubtreesWorkWithoutCleanupItResumes) {
    struct Case {
        bool cleanup;
        float expectedScaleAfterReAdding;
        bool timerFires;
    };
    for (const Case c : {Case{true, 1.0f, false}, Case{false, 2.0f, true}}) {
        SCOPED_TRACE(c.cleanup ? "with cleanup" : "without cleanup");
        Node* parent = Node::create();
        Node* grandchild = Node::create();
        parent->addChild(grandchild);
        scene_->addChild(parent);
        // The frames below drain the pool while the parent is off stage; without this reference it
        // would be freed, and the grandchild with it.
        RefPtr<Node> keep(parent);
        grandchild->runAction(ScaleTo::create(0.5f, 2.0f));
        int fired = 0;
        grandchild->schedule([&](float) { ++fired; }, "tick", 0.1f);

        // Called on the parent, yet the work belongs to the grandchild, so cleanup has to go down
        // the whole subtree.
        scene_->removeChild(parent, c.cleanup);
        // Sixty frames are one second, twice the length of the action and ten times the timer's
        // interval, so work that still ran would show.
        frames(60);
        EXPECT_FLOAT_EQ(grandchild->getScale(), 1.0f);  // off stage: nothing moved
        EXPECT_EQ(fired, 0);

        scene_->addChild(parent);
        frames(60);
        // After cleanup the action is gone and the scale stays 1; without it the action takes up
        // where it was paused and reaches 2.
        EXPECT_FLOAT_EQ(grandchild->getScale(), c.expectedScaleAfterReAdding);
        EXPECT_EQ(fired > 0, c.timerFires);
        // Leaves the scene empty for the next case and takes the timer off stage before fired,
        // which it writes to by reference, goes out of scope.
        scene_->removeChild(parent);
    }
}

TEST_F(NodeChildrenTest, BadAdditionsAreRefused) {
    Node* a = Node::create();
    Node* b = Node::create();
    a->addChild(b);
    b->addChild(a);  // a cycle
    a->addChild(a);
    a->addChild(nullptr);
    scene_->addChild(b);  // b already has a parent
    // Still null after both the cycle and the attempt to add a to itself.
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(b->getParent(), a);
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    // Only b: neither a itself nor the null pointer was added.
    EXPECT_EQ(a->getChildrenCount(), 1u);
}

TEST_F(NodeChildrenTest, DescribeNamesTheClassWithoutItsNamespace) {
    EXPECT_EQ(idLayer(1)->describe(), "LayerColor");
    EXPECT_EQ(Node::create()->describe(), "Node");
}

}  // namespace
}  // namespace engine
