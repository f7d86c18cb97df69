// A picture painted on in place (an updatable texture) draws, after every change, exactly what a new
// picture of the same pixels draws, however it is drawn: as it is, scaled, tinted, translucent,
// mirrored, turned or clipped, whether its prepared copy is patched or made again; and a frame
// after a change redraws only around the changed pixels.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/pixels.h"
#include "support/renderer_kinds.h"
#include "support/scoped_environment.h"

namespace engine {
namespace {

constexpr Color4B kGreen{0, 120, 40, 255};

// Transparent, translucent and opaque regions, so that skipped runs, blends and copies all occur;
// taller than a band of a prepared copy (32 rows), so that a change meets some bands only.
Image pattern(int w, int h, uint32_t seed, bool opaque = false) {
    std::mt19937 random(seed);
    Image image = solidImage(w, h, {0, 0, 0, 0});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const uint8_t alpha = opaque      ? 255
                                  : x < w / 4 ? 0
                                  : y < h / 2 ? 255
                                              : uint8_t(30 + random() % 200);
            setPixel(image, x, y, {uint8_t(random()), uint8_t(x * 3), uint8_t(y * 5), alpha});
        }
    }
    return image;
}

// `patch` laid over `image` at (x, y), clipped to it.
void paste(Image& image, const Image& patch, int x, int y) {
    for (int py = 0; py < patch.height; ++py)
        for (int px = 0; px < patch.width; ++px)
            if (x + px >= 0 && y + py >= 0 && x + px < image.width && y + py < image.height)
                setPixel(image, x + px, y + py, pictureAt(patch, px, py));
}

class TexturePaint : public florimo_test::RendererKindTest<240> {
  protected:
    TexturePaint() : RendererKindTest(kGreen) {}
};

TEST_P(TexturePaint, APaintedPictureDrawsWhatANewPictureOfItsPixelsDraws) {
    constexpr int kW = 90, kH = 100;
    struct Case {
        const char* what;
        Rect source, destination;
        bool flipX = false, flipY = false, rotated = false;
        Color3B tint{255, 255, 255};
        uint8_t opacity = 255;
        bool clipped = false;
        bool opaque = false;  // every pixel opaque until painted on
    };
    const Case cases[] = {
        {"as it is", {0, 0, kW, kH}, {20, 30, kW, kH}},
        {"a part of it", {10, 20, 50, 60}, {20, 30, 50, 60}},
        {"opaque at first",
         {0, 0, kW, kH},
         {20, 30, kW, kH},
         false,
         false,
         false,
         {255, 255, 255},
         255,
         false,
         true},
        {"scaled", {0, 0, kW, kH}, {5, 5, 135, 150}},
        {"shrunk", {0, 0, kW, kH}, {5, 5, 60, 70}},
        {"tinted", {0, 0, kW, kH}, {20, 30, kW, kH}, false, false, false, {255, 200, 90}},
        {"translucent", {0, 0, kW, kH}, {20, 30, kW, kH}, false, false, false, {255, 255, 255}, 140},
        {"mirrored", {0, 0, kW, kH}, {20, 30, kW, kH}, true, true},
        {"turned", {0, 0, kW, kH}, {20, 30, kH, kW}, false, false, true},
        {"clipped", {0, 0, kW, kH}, {20, 30, kW, kH}, false, false, false, {255, 255, 255}, 255, true},
    };
    // Patches in one band, across bands, over the edge, and the whole picture made translucent.
    const struct Patch {
        int x, y, w, h;
        uint8_t alpha;
    } patches[] = {{30, 5, 12, 10, 255}, {0, 25, 40, 30, 0}, {60, 70, 50, 40, 100}, {0, 0, kW, kH, 200}};

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Image pixels = pattern(kW, kH, 3, c.opaque);
        RefPtr<Texture2D> painted(Texture2D::createUpdatable(pixels));
        auto draw = [&](Texture2D* texture) {
            return frame([&](Renderer& r) {
                if (c.clipped) r.pushClip(Rect(40, 50, 40, 45));
                DrawQuad quad;
                quad.texture = texture;
                quad.source = c.source;
                quad.destination = c.destination;
                quad.flipX = c.flipX;
                quad.flipY = c.flipY;
                quad.rotated = c.rotated;
                quad.color = c.tint;
                quad.opacity = c.opacity;
                r.drawQuad(quad);
                if (c.clipped) r.popClip();
            });
        };
        draw(painted.get());  // uploaded and prepared before the changes
        uint32_t seed = 10;
        for (const Patch& p : patches) {
            Image patch = pattern(p.w, p.h, seed++, true);
            for (std::size_t i = 3; i < patch.rgba.size(); i += 4) patch.rgba[i] = p.alpha;
            paste(pixels, patch, p.x, p.y);
            painted->updatePixels(pixels.rgba.data(), {p.x, p.y, p.w, p.h});
            RefPtr<Texture2D> fresh(Texture2D::create(pixels));
            ASSERT_EQ(differingPixels(draw(painted.get()), draw(fresh.get())), 0)
                << "after a patch at " << p.x << "," << p.y;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Renderers, TexturePaint,
                         ::testing::Values(florimo_test::RendererKind::MemorySurface,
                                           florimo_test::RendererKind::DummyWindow),
                         florimo_test::rendererKindName);

// Through the director: a frame after a change redraws around the changed pixels only (scaled
// onto the screen), the same pixels as a whole frame; changes beyond those a texture keeps track
// of redraw the whole picture.
TEST(TexturePaintFrames, AFrameRedrawsOnlyAroundThePaintedPixels) {
    Director* director = Director::shared();
    director->reset();
    std::unique_ptr<Renderer> renderer = createHeadlessRenderer(400, 300);
    ASSERT_TRUE(renderer);
    director->setRenderer(renderer.get());
    director->setFullRedraw(false);
    RefPtr<Scene> scene(Scene::create());
    scene->addChild(LayerColor::create({30, 30, 90, 255}, 400, 300));
    Image pixels = pattern(160, 120, 1);
    RefPtr<Texture2D> painted(Texture2D::createUpdatable(pixels));
    Sprite* sprite = Sprite::createWithTexture(painted.get());
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(20, 10);
    sprite->setScale(1.5f);
    scene->addChild(sprite);
    director->runWithScene(scene.get());
    director->drawFrame(0);
    director->drawFrame(0);

    auto expectSameAsWhole = [&](const std::string& what) {
        Image partial, whole;
        ASSERT_TRUE(renderer->readPixels(partial));
        renderer->beginFrame({0, 0, 0, 255});
        scene->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        ASSERT_TRUE(renderer->readPixels(whole));
        EXPECT_EQ(differingPixels(partial, whole), 0) << what;
    };
    auto drawn = [&] {
        long long total = 0;
        for (const PixelRect& r : director->getLastDrawnAreas()) total += r.area();
        return total;
    };
    struct Step {
        const char* what;
        int updates;     // patches of 6 x 6 between two frames, side by side
        long long most;  // pixels the frame may redraw
    };
    const Step steps[] = {
        {"one patch", 1, 16 * 16},
        {"a few patches", 4, 16 * 64},
        {"more patches than are kept track of", 40, 244 * 184},
    };
    uint32_t seed = 5;
    for (const Step& step : steps) {
        for (int k = 0; k < step.updates; ++k) {
            const int x = 8 * (k % 16), y = 30 + 8 * (k / 16);
            paste(pixels, pattern(6, 6, seed++, true), x, y);
            painted->updatePixels(pixels.rgba.data(), {x, y, 6, 6});
        }
        director->drawFrame(0);
        expectSameAsWhole(step.what);
        EXPECT_GT(drawn(), 0) << step.what;
        EXPECT_LE(drawn(), step.most) << step.what;
    }
    director->drawFrame(0);
    EXPECT_TRUE(director->getLastDrawnAreas().empty()) << "nothing changed since";

    // A frame of the same picture stored turned, shown mirrored, where a patch lands.
    Sprite* turned =
        Sprite::createWithSpriteFrame(SpriteFrame::create(painted.get(), Rect(0, 20, 40, 60), true));
    turned->setFlipX(true);
    turned->setPosition(330, 200);
    scene->addChild(turned);
    director->drawFrame(0);
    paste(pixels, pattern(6, 6, seed++, true), 12, 44);
    painted->updatePixels(pixels.rgba.data(), {12, 44, 6, 6});
    director->drawFrame(0);
    expectSameAsWhole("a turned frame");

    director->reset();
    director->setRenderer(nullptr);
    director->setWinSize({1280, 720});
}

}  // namespace
}  // namespace engine
