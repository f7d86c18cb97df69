// The scaled base layer: the 1280 x 720 design stretched onto any window, each axis on its own,
// as it is drawn; and the welcome and loading screens built on it.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "screens/LoadingLayer.h"
#include "screens/SceneScaleLayer.h"
#include "screens/ZelkinLayer.h"
#include "support/game_fixture.h"

namespace {

using florimo_test::GameWorld;
using florimo_test::WorldOptions;

// Puts layers into worlds with windows of different sizes and checks both the node values and the
// pixels read back, so correct scale numbers with a wrong drawing still fail. showFittedLayer
// stages a layer and runs a frame, after which pixelAt can sample the picture. The fit is made
// when the layer enters the stage, not when it is created. The scale tests build their own
// GameWorld to choose the window, while the screen tests launch the fixture's world before they
// look at a screen.
constexpr engine::Color4B kRed{220, 30, 30, 255};
constexpr engine::Color4B kWhite{255, 255, 255, 255};

// The pixel at engine coordinates (x, y) of the last frame (image rows run top to bottom).
engine::Color4B pixelAt(engine::Renderer* renderer, int x, int y) {
    engine::Image image;
    // If nothing can be read the result is a default colour, which avoids indexing an empty
    // buffer. The caller must pass a point inside the window.
    if (!renderer->readPixels(image) || image.empty()) return {};
    // Engine y grows upwards and image rows grow downwards: in a window 720 high, y 0 is row 719.
    const int row = image.height - 1 - y;
    const std::size_t i = (static_cast<std::size_t>(row) * static_cast<std::size_t>(image.width) +
                           static_cast<std::size_t>(x)) *
                          4;
    return {image.rgba[i], image.rgba[i + 1], image.rgba[i + 2], image.rgba[i + 3]};
}

// A fitted layer with a design-sized red backdrop and a small white mark at (640, 360).
SceneScaleLayer* showFittedLayer(GameWorld& world) {
    engine::Scene* scene = engine::Scene::create();
    SceneScaleLayer* layer = SceneScaleLayer::create();
    layer->addChild(engine::LayerColor::create(kRed, 1280, 720));
    engine::LayerColor* mark = engine::LayerColor::create(kWhite, 4, 4);
    mark->setPosition(640, 360);
    // Order 1 keeps the mark above the backdrop, and tag 7 is how the stretch test finds it again.
    layer->addChild(mark, 1, 7);
    scene->addChild(layer);
    engine::Director::shared()->runWithScene(scene);
    // The frame has to run before the layer is returned, because the callers read drawn pixels.
    // The scene owns the layer, so the pointer is only borrowed.
    world.frame();
    return layer;
}

// A window and the factors expected for it, width / 1280 and height / 720. At 1024 x 768 these are
// 0.8 and about 1.067, so a fit that used one factor for both axes would fail.
struct ScreenCase {
    int width, height;
    float scaleX, scaleY;
};

class ScaleLayerTest : public ::testing::TestWithParam<ScreenCase> {};

TEST_P(ScaleLayerTest, StretchesTheDesignOntoTheWholeWindowWithoutBorders) {
    const ScreenCase c = GetParam();
    GameWorld world(WorldOptions{c.width, c.height});
    SceneScaleLayer* layer = showFittedLayer(world);

    EXPECT_FLOAT_EQ(layer->getScaleX(), c.scaleX);
    EXPECT_FLOAT_EQ(layer->getScaleY(), c.scaleY);
    // The content size becomes the window's own size although the scale is applied as well, so
    // children are placed by the 1280 x 720 design and not by this size.
    EXPECT_FLOAT_EQ(layer->getContentSize().width, float(c.width));
    EXPECT_FLOAT_EQ(layer->getContentSize().height, float(c.height));
    EXPECT_EQ(layer->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(AppPreference::shareInstance()->getRatioX(), c.scaleX)
        << "the base layer and the ratios agree";
    EXPECT_FLOAT_EQ(AppPreference::shareInstance()->getRatioY(), c.scaleY);

    // Drawn: every corner of the window shows the design's backdrop, and the design centre lands
    // on the window centre.
    engine::Renderer* renderer = world.renderer();
    ASSERT_NE(renderer, nullptr);
    // The last pixel on each axis is one less than the size.
    for (auto [x, y] : {std::pair{0, 0}, {c.width - 1, 0}, {0, c.height - 1}, {c.width - 1, c.height - 1}}) {
        SCOPED_TRACE(testing::Message() << "corner " << x << "," << y);
        EXPECT_EQ(pixelAt(renderer, x, y), kRed);
    }
    // The mark's lower left corner in window coordinates; at 1024 x 768 it is (512, 384).
    const engine::Vec2 mark = layer->getChildByTag(7)->convertToWorldSpace({0, 0});
    EXPECT_FLOAT_EQ(mark.x, 640 * c.scaleX);
    EXPECT_FLOAT_EQ(mark.y, 360 * c.scaleY);
    // One pixel in from the corner is still inside the mark, whose 4 units cover at least 3.2
    // pixels at the smallest factor, 0.8.
    EXPECT_EQ(pixelAt(renderer, int(mark.x) + 1, int(mark.y) + 1), kWhite);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, ScaleLayerTest,
    ::testing::Values(ScreenCase{1920, 1080, 1.5f, 1.5f}, ScreenCase{1024, 768, 0.8f, 768.0f / 720.0f},
                      ScreenCase{1024, 600, 0.8f, 600.0f / 720.0f}, ScreenCase{1280, 720, 1.0f, 1.0f}),
    [](const auto& info) {
        // GoogleTest allows only letters, digits and underscores in these names, hence "1024x768"
        // without spaces.
        return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
    });

TEST(ScaleLayer, KeepsItsDesignSizeAndCornerAnchorUntilItEntersTheStage) {
    GameWorld world(WorldOptions{1920, 1080});
    // The layer is never added to a scene. In this window a fit made too early would show as a
    // factor of 1.5.
    SceneScaleLayer* layer = SceneScaleLayer::create();
    EXPECT_EQ(layer->getContentSize(), engine::Size(1280, 720));
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.0f);
}

TEST(ScaleLayer, EnteringTheStageAgainKeepsTheFit) {
    GameWorld world(WorldOptions{1920, 1080});
    SceneScaleLayer* layer = showFittedLayer(world);
    // Removal drops the scene's reference, so this one keeps the layer alive until it is added
    // again.
    engine::RefPtr<SceneScaleLayer> keep(layer);
    engine::Node* scene = layer->getParent();
    layer->removeFromParentAndCleanup(false);
    scene->addChild(layer);
    world.frame();
    // The factor must be worked out afresh from the window; multiplying onto the old one would
    // give 2.25.
    EXPECT_FLOAT_EQ(layer->getScaleX(), 1.5f);
    EXPECT_FLOAT_EQ(layer->getScaleY(), 1.5f);
}

class ShellScreensTest : public florimo_test::GameTest {};

TEST_F(ShellScreensTest, WelcomeShowsItsPictureOverTheDesignSpace) {
    world().launch();
    auto* welcome = world().layerAs<ZelkinLayer>();
    ASSERT_NE(welcome, nullptr);
    // The child is taken with front() below, which needs a list that is not empty.
    ASSERT_EQ(welcome->getChildrenCount(), 1u);
    auto* picture = dynamic_cast<engine::Sprite*>(welcome->getChildren().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_NE(picture->getSpriteFrame(), nullptr) << "the kit's welcome.png is shown";
    EXPECT_EQ(picture->getAnchorPoint(), engine::Vec2(0, 0));
    EXPECT_EQ(picture->getPosition(), engine::Vec2(0, 0));
}

TEST_F(ShellScreensTest, LoadingScreenAnimatesItsFiveFramesOnGreen) {
    world().launch();
    engine::Scene* scene = engine::Scene::create();
    LoadingLayer* loading = LoadingLayer::create();
    ASSERT_NE(loading, nullptr);
    scene->addChild(loading);
    engine::Director::shared()->replaceScene(scene);
    // The replaced scene is given a frame to take over before its children are examined.
    world().frame();

    auto* backdrop = dynamic_cast<engine::LayerColor*>(loading->getChildren().front().get());
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->getColor(), (engine::Color4B{80, 167, 3, 255}));
    EXPECT_EQ(backdrop->getContentSize(), engine::Size(1280, 720));

    auto* spinner = dynamic_cast<engine::Sprite*>(loading->getChildren().back().get());
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getPosition(), engine::Vec2(640, 360));
    std::vector<engine::SpriteFrame*> seen;
    // Twelve looks 0.2 s apart collect each distinct frame once, whatever the order. A missing
    // frame would be counted as a null entry, so exactly five also rules out gaps among five good
    // ones.
    for (int i = 0; i < 12; ++i) {
        engine::SpriteFrame* f = spinner->getSpriteFrame();
        if (std::find(seen.begin(), seen.end(), f) == seen.end()) seen.push_back(f);
        world().advance(0.2);
    }
    EXPECT_EQ(seen.size(), 5u) << "loading_1.png to loading_5.png, over and over";
}

TEST_F(ShellScreensTest, LoadingScreenWithoutItsSheetStillLeadsOn) {
    // The sheet is removed before the launch, so it cannot have been loaded already.
    std::filesystem::remove(world().resources() + "/Images/common/loading/loading.plist");
    world().launch();
    // The destination is stored before the loading scene starts, since that scene is only a stop
    // on the way to it.
    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeHome);
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
    world().advance(3.1);
    // Reaching the home screen shows that the way on does not depend on the animation, while the
    // log still names the absent sheet.
    EXPECT_EQ(world().layer()->describe(), "HomeLayer");
    EXPECT_TRUE(world().logged("loading.plist"));
}

}  // namespace
