// Where nodes land: anchor, scale and corner placement, a 1280 x 720 design stretched onto a
// 1920 x 1080 window, and conversions between node and window space.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/layer.h"
#include "engine/node.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::RecordingRenderer;
using testing::SceneGraphTest;

// Compares field by field, so a failure shows which one is off, with the few-ulp tolerance of
// EXPECT_FLOAT_EQ for scaled values.
void expectRect(const Rect& actual, const Rect& expected) {
    EXPECT_FLOAT_EQ(actual.origin.x, expected.origin.x);
    EXPECT_FLOAT_EQ(actual.origin.y, expected.origin.y);
    EXPECT_FLOAT_EQ(actual.size.width, expected.size.width);
    EXPECT_FLOAT_EQ(actual.size.height, expected.size.height);
}

class NodeTransformTest : public SceneGraphTest {};

TEST_F(NodeTransformTest, DesignPointUnderStretchedLayerLandsOnWindowPixel) {
    RecordingRenderer renderer({1920, 1080});
    Director::shared()->setRenderer(&renderer);
    Scene* scene = runScene();

    // The game's base layer: 1280 x 720 design units stretched by 1.5 onto 1920 x 1080 pixels.
    Layer* base = Layer::create();
    base->setContentSize({1280, 720});
    base->setAnchorPoint({0, 0});
    base->setScale(1.5f);
    scene->addChild(base);

    Node* child = Node::create();
    child->setContentSize({100, 50});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(640, 360);
    base->addChild(child);
    // A colour layer covering the same design rectangle shows what the renderer is told.
    LayerColor* box = testing::idLayer(7, 100, 50);
    // A layer is placed by its corner, so the child's rectangle starts at 640 - 50 = 590 and 360 -
    // 25 = 335.
    box->setPosition(590, 335);
    base->addChild(box);

    // The anchor in the child's own units is (50, 25). It lies at design (640, 360), and 1.5 times
    // that is (960, 540).
    const Vec2 centre = child->convertToWorldSpace(child->getAnchorPointInPoints());
    EXPECT_FLOAT_EQ(centre.x, 960);
    EXPECT_FLOAT_EQ(centre.y, 540);
    // The box is in the parent's design units; the base layer's transform then takes it to the
    // window, as 590 * 1.5 = 885 and 335 * 1.5 = 502.5.
    expectRect(child->boundingBox(), {590, 335, 100, 50});
    expectRect(base->nodeToWorldTransform().apply(child->boundingBox()), {885, 502.5f, 150, 75});

    Director::shared()->drawFrame(Director::shared()->getAnimationInterval());
    // Only the colour layer fills anything. The check must stop the test on failure, because the
    // next line reads the first entry.
    ASSERT_EQ(renderer.fills.size(), 1u);
    expectRect(renderer.fills[0].rect, {885, 502.5f, 150, 75});

    // The way back: 960 / 1.5 = 640 and 540 / 1.5 = 360, less the child's corner (590, 335), gives
    // (50, 25).
    const Vec2 back = child->convertToNodeSpace({960, 540});
    EXPECT_NEAR(back.x, 50, 1e-4);
    EXPECT_NEAR(back.y, 25, 1e-4);
}

// One placement of the same node; the scales are separate so that a case can mirror or stretch a
// single axis.
struct PlacementCase {
    const char* name;
    Vec2 anchor;
    bool ignoreAnchor;
    float scaleX, scaleY;
    Rect expectedBox;  // node of 100 x 40 at (200, 100)
};

class NodePlacementTest : public SceneGraphTest, public ::testing::WithParamInterface<PlacementCase> {};

TEST_P(NodePlacementTest, BoundingBoxFollowsAnchorAndScale) {
    const PlacementCase& c = GetParam();
    Node* node = Node::create();
    node->setContentSize({100, 40});
    node->setPosition(200, 100);
    node->setAnchorPoint(c.anchor);
    node->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    expectRect(node->boundingBox(), c.expectedBox);
}

// With a centre anchor and scale 2 the left edge is 200 - 50 * 2 = 100 and the bottom 100 - 20 * 2
// = 60. With the anchor ignored, the unscaled corner sits at (200, 100), so the anchor is at (250,
// 120) and scaling around it gives (150, 80). In the uneven case the top stays at 100 and the
// height is 40 * 3 = 120, so the bottom is -20. Mirroring keeps the width positive.
INSTANTIATE_TEST_SUITE_P(
    Cases, NodePlacementTest,
    ::testing::Values(
        PlacementCase{"CentreAnchor", {0.5f, 0.5f}, false, 1, 1, {150, 80, 100, 40}},
        PlacementCase{"CentreAnchorScaledAroundIt", {0.5f, 0.5f}, false, 2, 2, {100, 60, 200, 80}},
        PlacementCase{"CornerAnchorScaledFromCorner", {0, 0}, false, 2, 2, {200, 100, 200, 80}},
        PlacementCase{"TopRightAnchor", {1, 1}, false, 1, 1, {100, 60, 100, 40}},
        PlacementCase{"IgnoredAnchorPlacesCorner", {0.5f, 0.5f}, true, 1, 1, {200, 100, 100, 40}},
        PlacementCase{"IgnoredAnchorStillScalesAroundAnchor", {0.5f, 0.5f}, true, 2, 2, {150, 80, 200, 80}},
        PlacementCase{"MirroredKeepsItsBox", {0.5f, 0.5f}, false, -1, 1, {150, 80, 100, 40}},
        PlacementCase{"UnevenScale", {0, 1}, false, 0.5f, 3, {200, -20, 50, 120}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NodeTransformTest, LayersScenesAndMenusArePlacedByTheirCorner) {
    Layer* layer = Layer::create();
    layer->setPosition(30, 40);
    // The position is the lower left corner itself, with no anchor offset, and the size is the
    // full 1280 x 720 without being set.
    expectRect(layer->boundingBox(), {30, 40, 1280, 720});
    Scene* scene = Scene::create();
    EXPECT_TRUE(scene->isIgnoreAnchorPointForPosition());
    expectRect(scene->boundingBox(), {0, 0, 1280, 720});
}

TEST_F(NodeTransformTest, NestedConversionsRoundTrip) {
    Node* outer = Node::create();
    outer->setPosition(300, 200);
    outer->setScale(1.5f);
    Node* inner = Node::create();
    inner->setContentSize({80, 60});
    // An off-centre anchor and a scale on one axis only, so that swapped axes or a misplaced
    // anchor would show. The inner corner lies at -40 - 20 * 0.5 = -50 and 25 - 45 = -20 in the
    // outer node.
    inner->setAnchorPoint({0.25f, 0.75f});
    inner->setPosition(-40, 25);
    inner->setScaleX(0.5f);
    outer->addChild(inner);

    // Two opposite corners and a point far outside the node: conversion is not limited to the
    // node's rectangle.
    for (const Vec2 p : {Vec2{0, 0}, Vec2{80, 60}, Vec2{-13.5f, 1000}}) {
        const Vec2 q = inner->convertToNodeSpace(inner->convertToWorldSpace(p));
        EXPECT_NEAR(q.x, p.x, 1e-3);
        EXPECT_NEAR(q.y, p.y, 1e-3);
    }
}

TEST_F(NodeTransformTest, NodeScaledToNothingIsNeverHit) {
    Node* node = Node::create();
    node->setContentSize({100, 100});
    node->setScale(0);
    // A zero scale has no inverse, so the conversion must yield a point that falls outside the
    // node's rectangle. A fallback to (0, 0) would land on its corner.
    const Vec2 p = node->convertToNodeSpace({0, 0});
    EXPECT_FALSE(Rect(0, 0, 100, 100).containsPoint(p));
}

}  // namespace
}  // namespace engine
