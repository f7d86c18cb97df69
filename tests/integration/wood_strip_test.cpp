// The play screen's bottom wood strip: 41 pieces of 32 px laid every 95/3 px must close up into one
// board at every window size (no pixel of the black background between two pieces).
#include <gtest/gtest.h>

#include <string>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"

namespace {

// Lays the strip as the play screen does, draws it at four window sizes and scans one pixel row
// for black. In design units a step is 31.67 and a piece 32 wide, so neighbours overlap by a third
// of a unit; at 1024 wide that is 25.33 against 25.6 pixels, and edges fall between whole pixels.
// The last piece ends at 1298.67, past the right edge.
TEST(WoodStrip, PiecesAtFractionalStepsCloseUpAtEveryWindowSize) {
    engine::FileUtils::shared()->setResourceRoot(std::string(FLORIMO_CONTENT_DIR) + "/packaged");
    ASSERT_TRUE(engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(
        "Images/common/MainPlay/mainplay2.plist"));
    for (const auto& [w, h] : {std::pair{1280, 720}, {1920, 1080}, {1024, 600}, {1024, 768}}) {
        auto renderer = engine::createHeadlessRenderer(w, h);
        ASSERT_TRUE(renderer);
        engine::Director* director = engine::Director::shared();
        director->reset();
        director->setRenderer(renderer.get());
        director->setWinSize(renderer->pixelSize());
        engine::Scene* scene = engine::Scene::create();
        engine::Layer* layer = engine::Layer::create();
        layer->setContentSize({1280, 720});
        // Scaling from the bottom left corner keeps the design's origin on the window's; the axes
        // scale separately, for example 0.8 and 1.07 at 1024 x 768.
        layer->setAnchorPoint({0, 0});
        layer->setScaleX(float(w) / 1280);
        layer->setScaleY(float(h) / 720);
        for (int k = 0; k <= 40; ++k) {
            engine::Sprite* piece = engine::Sprite::createWithSpriteFrameName("muwen_xia.png");
            // The anchor is the top left corner, so y 80.67 is the strip's upper edge.
            piece->setAnchorPoint({0, 1});
            piece->setPosition(95.0f * float(k) / 3, 80.67f);
            layer->addChild(piece, -10);
        }
        scene->addChild(layer);
        director->runWithScene(scene);
        director->drawFrame(1.0f / 60);
        director->drawFrame(1.0f / 60);
        engine::Image frame;
        ASSERT_TRUE(renderer->readPixels(frame));
        // Image rows count from the top: 680 of 720, or 600 - 33 = 567 of 600.
        const int row = h - int(40.0f * float(h) / 720);  // halfway up the strip, from the top
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = &frame.rgba[(std::size_t(row) * std::size_t(w) + std::size_t(x)) * 4];
            ASSERT_FALSE(p[0] == 0 && p[1] == 0 && p[2] == 0) << "gap at x " << x << " in " << w << "x" << h;
        }
        // The director holds a plain pointer to the renderer, which dies at the end of this round,
        // so it has to let go first.
        director->reset();
        director->setRenderer(nullptr);
    }
}

}  // namespace
