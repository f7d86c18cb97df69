// What sprites put on screen: rotated sheet frames upright, mirroring, trimmed frames, tint and
// opacity, a whole scene through the director's screenshot, and empty sprites for missing pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/image.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/log_capture.h"
#include "support/pixels.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr Color4B kBlack{0, 0, 0, 255};
// Appears nowhere in the picture, so any sheet pixel drawn from outside the frame stands out.
constexpr Color4B kMagenta{255, 0, 255, 255};

// Every pixel of the picture has its own colour, so any turn or mirror shows.
constexpr int kW = 8, kH = 6;
// Red steps by 30 per column, 20 to 230, and green by 40 per row, 20 to 220, so both stay within a
// byte for the 8 by 6 picture. A larger kW or kH could wrap round and repeat colours.
Color4B pictureColor(int x, int y) {
    return {uint8_t(20 + x * 30), uint8_t(20 + y * 40), 100, 255};
}

Image picture() {
    Image image = solidImage(kW, kH, kBlack);
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) setPixel(image, x, y, pictureColor(x, y));
    return image;
}

// A sheet holding the picture turned 90 degrees clockwise at (2, 3), magenta around it.
Image rotatedSheet() {
    Image sheet = solidImage(16, 16, kMagenta);
    // Pixel (x, y) goes to column 7 - y and row 3 + x: the top-left (0, 0) lands at (7, 3), the
    // bottom-right (7, 5) at (2, 10). The turned picture thus fills columns 2 to 7 and rows 3 to
    // 10.
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) setPixel(sheet, 2 + (kH - 1 - y), 3 + x, pictureColor(x, y));
    return sheet;
}

// Draws one frame of a node tree on a renderer of its own, without the director or a scene, and
// returns the pixels. Nothing is kept from one call to the next.
Image render(Node& root, int w, int h) {
    auto renderer = createHeadlessRenderer(w, h);
    renderer->beginFrame(kBlack);
    root.visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    Image frame;
    EXPECT_TRUE(renderer->readPixels(frame));
    return frame;
}

// One way of mirroring a sprite, by flips, by negative scale or by both, with the picture pixel
// that should then show in the top-left corner. Flipping x, for example, brings (7, 0) there.
struct Mirroring {
    const char* name;
    bool flipX, flipY;
    float scaleX, scaleY;
    int topLeftX, topLeftY;  // the picture's pixel expected at the drawn block's top-left corner
};

// GoogleTest finds this by argument lookup and prints the case by name in its messages instead of
// as raw bytes.
void PrintTo(const Mirroring& m, std::ostream* os) {
    *os << m.name;
}

class SpriteMirroring : public testing::TestWithParam<Mirroring> {};

// Draws the plain picture and the turned sheet frame side by side under the same mirroring. The
// plain one is checked against a known pixel, then the turned one against the plain, so an error
// shared by both cannot pass unseen.
TEST_P(SpriteMirroring, RotatedFrameLooksLikeThePlainPicture) {
    const Mirroring& m = GetParam();
    Texture2D* plainTexture = Texture2D::create(picture());
    Texture2D* sheetTexture = Texture2D::create(rotatedSheet());
    Node* root = Node::create();
    Sprite* plain = Sprite::createWithTexture(plainTexture);
    // The rectangle gives the upright size, 8 by 6, although the frame takes up 6 by 8 pixels in
    // the sheet; the last argument says it is stored turned.
    Sprite* turned =
        Sprite::createWithSpriteFrame(SpriteFrame::create(sheetTexture, Rect(2, 3, kW, kH), true));
    EXPECT_EQ(turned->getContentSize(), Size(kW, kH));
    for (Sprite* s : {plain, turned}) {
        s->setFlipX(m.flipX);
        s->setFlipY(m.flipY);
        s->setScaleX(m.scaleX);
        s->setScaleY(m.scaleY);
        root->addChild(s);
    }
    // Sprites sit by their centre, so 14 - 4 and 13 - 3 give the corner (10, 10). A scale of -1
    // mirrors about that same centre and leaves the block where it is.
    plain->setPosition(14, 13);   // block (10, 10)-(18, 16)
    turned->setPosition(44, 13);  // block (40, 10)-(48, 16)
    Image frame = render(*root, 64, 32);

    // Frame rows count upwards like positions, so the top row of a block from 10 to 16 is 15.
    EXPECT_EQ(pixelAt(frame, 10, 15), pictureColor(m.topLeftX, m.topLeftY)) << m.name;
    for (int y = 10; y < 16; ++y) {
        for (int x = 0; x < kW; ++x) {
            ASSERT_EQ(pixelAt(frame, 40 + x, y), pixelAt(frame, 10 + x, y))
                << m.name << " at " << x << "," << y;
        }
    }
    // Columns 39 and 48 lie just outside the turned block, which covers 40 to 47.
    EXPECT_EQ(pixelAt(frame, 39, 12), kBlack) << "nothing of the sheet around the frame shows";
    EXPECT_EQ(pixelAt(frame, 48, 12), kBlack);
}

INSTANTIATE_TEST_SUITE_P(Sprite, SpriteMirroring,
                         testing::Values(Mirroring{"upright", false, false, 1, 1, 0, 0},
                                         Mirroring{"flipX", true, false, 1, 1, kW - 1, 0},
                                         Mirroring{"flipY", false, true, 1, 1, 0, kH - 1},
                                         Mirroring{"both", true, true, 1, 1, kW - 1, kH - 1},
                                         Mirroring{"negative scale x", false, false, -1, 1, kW - 1, 0},
                                         Mirroring{"flipX undone by negative scale", true, false, -1, 1, 0,
                                                   0}),
                         [](const testing::TestParamInfo<Mirroring>& info) {
                             // GoogleTest accepts only letters, digits and underscores here, so
                             // "negative scale x" becomes "negative_scale_x". Two names that
                             // differ only in other characters would clash.
                             std::string name = info.param.name;
                             for (char& c : name) {
                                 // The cast matters because isalnum is undefined for negative
                                 // values, which a plain char can hold.
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             }
                             return name;
                         });

TEST(SpriteDraw, TrimmedFrameSitsByItsOffsetInTheOriginalBox) {
    Texture2D* texture = Texture2D::create(solidImage(4, 4, Color4B{0, 255, 0, 255}));
    // A 4x4 picture trimmed out of an 8x8 one, its centre 2 right and 2 down of the box's centre.
    Sprite* sprite = Sprite::createWithSpriteFrame(
        SpriteFrame::create(texture, Rect(0, 0, 4, 4), false, Vec2(2, -2), Size(8, 8)));
    EXPECT_EQ(sprite->getContentSize(), Size(8, 8));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 10);
    Image frame = render(*sprite, 32, 32);
    // The box spans 10 to 18 with its centre at (14, 14). The offset moves the picture's centre to
    // (16, 12), so it covers columns 14 to 17 and rows 10 to 13; the checks take two opposite
    // corners and a pixel just past the left and top edges.
    EXPECT_EQ(pixelAt(frame, 14, 10), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(frame, 17, 13), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(frame, 13, 10), kBlack);
    EXPECT_EQ(pixelAt(frame, 14, 14), kBlack);
}

TEST(SpriteDraw, TintAndOpacityApplyToThePicture) {
    Texture2D* white = Texture2D::create(solidImage(4, 4, Color4B{255, 255, 255, 255}));
    Sprite* sprite = Sprite::createWithTexture(white);
    sprite->setAnchorPoint({0, 0});
    sprite->setColor(Color3B{255, 0, 0});
    sprite->setOpacity(128);
    Image frame = render(*sprite, 8, 8);
    Color4B c = pixelAt(frame, 1, 1);
    // White tinted red at opacity 128 over black gives 255 * 128 / 255 = 128; the margin of 2
    // allows for rounding in the blend.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_EQ(c.g, 0);
    EXPECT_EQ(c.b, 0);
    sprite->setOpacity(0);
    EXPECT_EQ(pixelAt(render(*sprite, 8, 8), 1, 1), kBlack);
}

TEST(SpriteDraw, ScaledAndTintedSpritesFollowTheirChangesFrameToFrame) {
    auto renderer = createHeadlessRenderer(32, 32);
    // Unlike render(), this draws on the same renderer each time, so anything it keeps from one
    // frame to the next is put to the test.
    auto frame = [&](Node& root) {
        renderer->beginFrame(kBlack);
        root.visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        Image image;
        EXPECT_TRUE(renderer->readPixels(image));
        return image;
    };
    // Held by a RefPtr because the pool is drained further down, which would otherwise free the
    // sprite while it is still in use.
    RefPtr<Sprite> sprite(
        Sprite::createWithTexture(Texture2D::create(solidImage(4, 4, Color4B{255, 255, 255, 255}))));
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(2, 2);
    sprite->setScale(2.5f);
    Image first = frame(*sprite);
    EXPECT_EQ(pixelAt(first, 2, 2), (Color4B{255, 255, 255, 255}));
    // 4 pixels at scale 2.5 make 10, so the sprite covers 2 to 11 and column 12 is background. At
    // 1.5 it makes 6 and covers 2 to 7.
    EXPECT_EQ(pixelAt(first, 11, 11), (Color4B{255, 255, 255, 255}));
    EXPECT_EQ(pixelAt(first, 12, 5), kBlack);

    sprite->setColor(Color3B{0, 0, 255});
    sprite->setScale(1.5f);
    Image second = frame(*sprite);
    EXPECT_EQ(pixelAt(second, 7, 7), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(second, 9, 9), kBlack);

    // A new picture in place of one drawn before (ASan checks nothing stale is used).
    sprite->setTexture(Texture2D::create(solidImage(4, 4, Color4B{0, 255, 0, 255})));
    // Lets go of the autoreleased references now, so the replaced texture is not kept alive by the
    // pool when the next frame is drawn.
    AutoreleasePool::shared().drain();
    // Back to white: the blue tint left from the second frame would turn the green picture black.
    sprite->setColor(Color3B{255, 255, 255});
    Image third = frame(*sprite);
    EXPECT_EQ(pixelAt(third, 4, 4), (Color4B{0, 255, 0, 255}));
}

TEST(SpriteDraw, ScreenshotOfASceneShowsLayersAndSprites) {
    auto renderer = createHeadlessRenderer(320, 180);
    Director* director = Director::shared();
    director->setRenderer(renderer.get());
    Scene* scene = Scene::create();
    scene->addChild(LayerColor::create(Color4B{0, 0, 255, 255}, 320, 180));
    LayerColor* box = LayerColor::create(Color4B{0, 255, 0, 255}, 50, 40);
    box->setPosition(100, 20);
    scene->addChild(box);
    Sprite* sprite =
        Sprite::createWithTexture(Texture2D::create(solidImage(20, 10, Color4B{255, 0, 0, 255})));
    sprite->setPosition(250, 150);  // centred there
    // The higher z-order puts the sprite above both colour layers.
    scene->addChild(sprite, 1);
    director->runWithScene(scene);
    director->drawFrame(1.0f / 60);

    const florimo_test::TempDir folder("florimo-shot");
    const fs::path file = folder.path() + "shot.png";
    ASSERT_TRUE(director->saveScreenshot(file.string()));
    Image shot, frame;
    ASSERT_TRUE(decodePngFile(file.string(), shot));
    // Written a band of rows at a time, it is the frame as the renderer reads it whole.
    ASSERT_TRUE(renderer->readPixels(frame));
    // Compares all 320 * 180 * 4 = 230,400 bytes, so a band written twice, left out or out of
    // place would show.
    EXPECT_TRUE(shot.rgba == frame.rgba);
    // The director is shared and holds a bare pointer to a renderer that dies with this test, so
    // the scene and then the renderer are taken from it.
    director->reset();
    director->setRenderer(nullptr);

    ASSERT_EQ(shot.width, 320);
    ASSERT_EQ(shot.height, 180);
    EXPECT_EQ(pixelAt(shot, 5, 5), (Color4B{0, 0, 255, 255}));
    // The box covers columns 100 to 149 and rows 20 to 59; its two far corners are green and (150,
    // 60) is already the blue layer.
    EXPECT_EQ(pixelAt(shot, 100, 20), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(shot, 149, 59), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(shot, 150, 60), (Color4B{0, 0, 255, 255}));
    // Centred on (250, 150), the 20 by 10 sprite covers 240 to 259 and 145 to 154, with blue
    // showing at 239 and 155.
    EXPECT_EQ(pixelAt(shot, 240, 145), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(shot, 259, 154), (Color4B{255, 0, 0, 255}));
    EXPECT_EQ(pixelAt(shot, 239, 150), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(shot, 250, 155), (Color4B{0, 0, 255, 255}));
}

TEST(SpriteFactories, MissingPicturesGiveAnEmptySpriteAndALogLine) {
    struct Case {
        const char* what;
        // A function rather than a ready sprite, so the sprite is made inside the loop while that
        // case's log capture is listening.
        std::function<Sprite*()> make;
        const char* logged;
    };
    const std::vector<Case> cases = {
        {"file", [] { return Sprite::create("/nonexistent/picture.png"); },
         "cannot load /nonexistent/picture.png"},
        {"frame name", [] { return Sprite::createWithSpriteFrameName("no_such_frame.png"); },
         "no_such_frame.png"},
        {"null texture", [] { return Sprite::createWithTexture(nullptr); }, "Sprite:"},
        {"null frame", [] { return Sprite::createWithSpriteFrame(nullptr); }, "Sprite:"},
    };
    for (const Case& c : cases) {
        LogCapture logs;
        Sprite* sprite = c.make();
        // Ends the test on null, since the checks below use the sprite.
        ASSERT_NE(sprite, nullptr) << c.what;
        EXPECT_EQ(sprite->getSpriteFrame(), nullptr) << c.what;
        EXPECT_EQ(sprite->getContentSize(), Size(0, 0)) << c.what;
        EXPECT_TRUE(logs.contains(c.logged)) << c.what;
        // A 4 by 4 frame at 4 bytes a pixel is 64 bytes, so drawing an empty sprite still
        // completes a whole frame.
        EXPECT_EQ(render(*sprite, 4, 4).rgba.size(), 64u) << c.what;  // draws nothing, safely
    }
}

}  // namespace
}  // namespace engine
