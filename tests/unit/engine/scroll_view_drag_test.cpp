// The scroll view: dragging the container with a finger (also under a stretched base layer),
// settling back into range when released, animated offsets and their delegate calls, clipping.
#include <gtest/gtest.h>

#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/scroll_view.h"
#include "engine/touch.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::RecordingRenderer;
using testing::SceneGraphTest;
using Phase = TouchDispatcher::Phase;

class CountingDelegate final : public ScrollViewDelegate {
  public:
    void scrollViewDidScroll(ScrollView* view) override { offsets.push_back(view->getContentOffset().y); }
    std::vector<float> offsets;
};

// A 300 x 200 window at design (100, 100) onto an 800 high container, under a base layer that
// stretches 1280 x 720 onto 1920 x 1080.
class ScrollViewTest : public SceneGraphTest {
  protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        Director::shared()->setRenderer(&renderer_);
        Scene* scene = runScene();
        base_ = Layer::create();
        base_->setContentSize({1280, 720});
        base_->setAnchorPoint({0, 0});
        base_->setScale(1.5f);
        scene->addChild(base_);
        Layer* container = Layer::create();
        container->setContentSize({300, 800});
        view_ = ScrollView::create({300, 200}, container);
        view_->setDirection(ScrollDirection::Vertical);
        view_->setPosition(100, 100);
        view_->setDelegate(&delegate_);
        base_->addChild(view_);
        view_->setContentOffset({0, -600});  // the top of the container at the top of the window
        delegate_.offsets.clear();
    }
    // A finger at a design point, delivered in window pixels (origin top left).
    void finger(Phase phase, Vec2 design) {
        const Vec2 window{design.x * 1.5f, 1080 - design.y * 1.5f};
        Director::shared()->getTouchDispatcher()->dispatch(Touch::create(3, window), phase);
    }
    float offsetY() const { return view_->getContentOffset().y; }

    RecordingRenderer renderer_{{1920, 1080}};
    CountingDelegate delegate_;
    Layer* base_ = nullptr;
    ScrollView* view_ = nullptr;
};

TEST_F(ScrollViewTest, DraggingMovesTheContainerByTheFingersDesignDelta) {
    finger(Phase::Began, {250, 200});
    EXPECT_TRUE(view_->isDragging());
    finger(Phase::Moved, {270, 230});  // 30 up, 20 sideways: a vertical view ignores the sideways part
    EXPECT_FLOAT_EQ(offsetY(), -570);
    EXPECT_FLOAT_EQ(view_->getContentOffset().x, 0);
    finger(Phase::Moved, {270, 220});
    EXPECT_FLOAT_EQ(offsetY(), -580);
    EXPECT_EQ(delegate_.offsets, (std::vector<float>{-570, -580}));
    finger(Phase::Ended, {270, 220});
    EXPECT_FALSE(view_->isDragging());
    frames(20);
    EXPECT_FLOAT_EQ(offsetY(), -580);  // inside the range: it stays
}

TEST_F(ScrollViewTest, ReleasedOutOfRangeItGlidesBackInAShortMove) {
    struct Case {
        const char* name;
        float drag;
        float settled;
    };
    for (const Case c : {Case{"past the end", 700, 0}, Case{"before the start", -50, -600}}) {
        SCOPED_TRACE(c.name);
        view_->setContentOffset({0, -600});
        finger(Phase::Began, {250, 150});
        finger(Phase::Moved, {250, 150 + c.drag / 2});
        finger(Phase::Moved, {250, 150 + c.drag});
        const float released = -600 + c.drag;
        EXPECT_FLOAT_EQ(offsetY(), released);
        finger(Phase::Ended, {250, 150 + c.drag});
        frames(4);  // part of the way back
        EXPECT_NE(offsetY(), released);
        EXPECT_NE(offsetY(), c.settled);
        frames(5);  // 0.15 s
        EXPECT_FLOAT_EQ(offsetY(), c.settled);
    }
}

TEST_F(ScrollViewTest, TouchesOutsideTheWindowAreNotClaimedAndDoNotScroll) {
    finger(Phase::Began, {99, 200});  // just left of the window
    EXPECT_FALSE(view_->isDragging());
    finger(Phase::Moved, {99, 260});
    EXPECT_FLOAT_EQ(offsetY(), -600);
    view_->setVisible(false);
    finger(Phase::Began, {200, 200});
    EXPECT_FALSE(view_->isDragging());
}

TEST_F(ScrollViewTest, ClaimedTouchStillReachesTheLayerAroundIt) {
    struct Around final : TouchDelegate {
        int began = 0, moved = 0;
        bool touchBegan(Touch*) override { return ++began, true; }
        void touchMoved(Touch*) override { ++moved; }
    } around;
    // The play layer registered first at the same priority, so it comes after the view.
    Director::shared()->getTouchDispatcher()->removeDelegate(view_);
    Director::shared()->getTouchDispatcher()->addTargetedDelegate(&around, 0, false);
    Director::shared()->getTouchDispatcher()->addTargetedDelegate(view_, 0, false);
    finger(Phase::Began, {250, 200});
    finger(Phase::Moved, {250, 210});
    EXPECT_EQ(around.began, 1);
    EXPECT_EQ(around.moved, 1);
    EXPECT_FLOAT_EQ(offsetY(), -590);
    Director::shared()->getTouchDispatcher()->removeDelegate(&around);
}

TEST_F(ScrollViewTest, AnimatedOffsetTellsTheDelegateAndAnImmediateOffsetStopsIt) {
    view_->setContentOffsetInDuration({0, 100}, 1.0f);  // past the end on purpose: not clamped
    frames(30);
    EXPECT_NEAR(offsetY(), -250, 1e-2);
    EXPECT_EQ(delegate_.offsets.size(), 30u);
    frames(30);
    EXPECT_FLOAT_EQ(offsetY(), 100);
    EXPECT_FLOAT_EQ(delegate_.offsets.back(), 100);

    view_->setContentOffsetInDuration({0, -600}, 1.0f);
    frames(10);
    view_->setContentOffset({0, -300});
    frames(60);
    EXPECT_FLOAT_EQ(offsetY(), -300);
}

TEST_F(ScrollViewTest, ChildrenAreClippedToTheWindowInPixels) {
    view_->getContainer()->addChild(testing::idLayer(4, 300, 800));
    Director::shared()->drawFrame(kFrame);
    ASSERT_EQ(renderer_.clips.size(), 1u);
    const Rect clip = renderer_.clips[0];
    EXPECT_FLOAT_EQ(clip.origin.x, 150);
    EXPECT_FLOAT_EQ(clip.origin.y, 150);
    EXPECT_FLOAT_EQ(clip.size.width, 450);
    EXPECT_FLOAT_EQ(clip.size.height, 300);
    EXPECT_EQ(renderer_.pops, 1);
    EXPECT_EQ(renderer_.drawnIds(), (std::vector<int>{4}));
}

}  // namespace
}  // namespace engine
