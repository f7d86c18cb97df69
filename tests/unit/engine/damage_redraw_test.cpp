// Drawing only what changed: after any change to a random scene, the frame that redrew only its
// changed areas shows the same pixels as a frame drawn whole; an idle frame draws nothing.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/display_list.h"
#include "engine/layer.h"
#include "engine/renderer.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "support/pixels.h"

namespace engine {
namespace {

// The headless renderer, the random positions and the whole-screen rectangle in the tests share
// this size, so scene units and frame pixels can be compared directly.
constexpr int kWidth = 640, kHeight = 400;

// A picture with opaque and translucent parts and a transparent hole, so that copies, blends and
// skipped runs all occur.
Image patternImage(int w, int h, uint32_t seed, bool opaque) {
    // Only the red channel comes from the seed; green, blue and alpha follow from x, y and the
    // size. Two pictures of one size and opacity therefore differ in red alone.
    std::mt19937 random(seed);
    Image image = solidImage(w, h, {0, 0, 0, 255});
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const auto shade = uint8_t(random() % 256);
            uint8_t alpha = 255;
            // For a 24 x 18 picture, columns 0 to 7 are transparent and the rest is opaque in rows
            // 0 to 8. Below that, alpha is 40 + (x * 7) % 200, which is 96 at x = 8 and stays
            // within 40 to 239, so it is neither transparent nor opaque.
            if (!opaque) alpha = (x < w / 3) ? 0 : (y < h / 2 ? 255 : uint8_t(40 + (x * 7) % 200));
            setPixel(image, x, y, {shade, uint8_t(x * 255 / w), uint8_t(y * 255 / h), alpha});
        }
    }
    return image;
}

// Runs a scene through the shared director into a headless renderer whose pixels can be read back.
// Tests alter the scene and then call expectSameAsWhole(), which draws the frame and compares it.
class DamageRedrawTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The director is shared by the whole process, so whatever an earlier test left in it goes
        // first.
        director_->reset();
        renderer_ = createHeadlessRenderer(kWidth, kHeight);
        ASSERT_TRUE(renderer_);
        director_->setRenderer(renderer_.get());
        // Redrawing in part is what these tests measure, and one of them turns the full redraw on
        // without turning it off again.
        director_->setFullRedraw(false);
        for (uint32_t i = 0; i < 3; ++i) {
            // The sizes are 24 x 18, 32 x 24 and 40 x 30, and just the first picture is opaque.
            textures_.emplace_back(
                Texture2D::create(patternImage(24 + 8 * int(i), 18 + 6 * int(i), i, i == 0)));
        }
        // This one can be painted on through change(), which passes over pictures that are not
        // updatable.
        textures_.emplace_back(Texture2D::createUpdatable(patternImage(40, 36, 9, false)));
        // Painted on too, so that changes in place meet frames of a sheet, some of them turned.
        sheet_ = Texture2D::createUpdatable(patternImage(64, 64, 7, false));
        scene_ = Scene::create();
        director_->runWithScene(scene_);
        // A scene handed to runWithScene() takes over within the next frame, so one frame is drawn
        // here to have it running before a test changes it.
        director_->drawFrame(0);
    }
    void TearDown() override {
        // The reset comes while the renderer still exists; then the director lets go of the
        // pointer, because renderer_ is destroyed with the fixture and the director lives on.
        director_->reset();
        director_->setRenderer(nullptr);
        director_->setWinSize({1280, 720});
    }

    // The director's frame (only what changed) against the same scene drawn whole, straight from
    // the nodes, over it (so the next frame starts from the same pixels either way).
    void expectSameAsWhole(const std::string& what) {
        // No time passes, so whatever differs from the frame before comes from the changes the
        // test made.
        director_->drawFrame(0);
        Image partial, whole;
        ASSERT_TRUE(renderer_->readPixels(partial));
        renderer_->beginFrame({0, 0, 0, 255});
        // Visiting the scene directly goes around the director, so getLastDrawnAreas() still
        // describes the partial frame when this returns.
        scene_->visit(*renderer_, AffineTransform::identity());
        renderer_->endFrame();
        ASSERT_TRUE(renderer_->readPixels(whole));
        // A failed assertion leaves only this helper, not the test that called it, so a caller
        // that loops has to ask HasFatalFailure() itself.
        ASSERT_EQ(differingPixels(partial, whole), 0) << "after " << what;
    }

    Node* makeNode(std::mt19937& random) {
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        switch (pick(4)) {
            case 0: {
                // At least half of the layers are opaque; the others take any alpha, 0 included.
                auto* layer = LayerColor::create({uint8_t(pick(256)), uint8_t(pick(256)), uint8_t(pick(256)),
                                                  uint8_t(pick(2) ? 255 : pick(256))},
                                                 float(10 + pick(120)), float(10 + pick(90)));
                return layer;
            }
            case 1: {
                // A frame of the sheet, sometimes stored turned.
                const bool rotated = pick(3) == 0;
                // The origin is at most 19 and the size 20 x 28, so a frame ends by 47 whether
                // turned or not, inside the 64 x 64 sheet.
                auto* frame = SpriteFrame::create(sheet_.get(),
                                                  Rect(float(pick(20)), float(pick(20)), 20, 28), rotated);
                return Sprite::createWithSpriteFrame(frame);
            }
            case 2: {
                // The view is at most 139 x 109 and its container 200 x 300, so the content is
                // always larger than the clip at first.
                auto* view = ScrollView::create(Size(float(40 + pick(100)), float(30 + pick(80))));
                view->getContainer()->setContentSize(Size(200, 300));
                return view;
            }
            default:
                return Sprite::createWithTexture(textures_[std::size_t(pick(int(textures_.size())))].get());
        }
    }

    // Every node under the scene, the scene first.
    std::vector<Node*> allNodes() {
        // These are plain pointers that hold nothing alive: the list is good only until a node is
        // removed, so change() builds a new one each time.
        std::vector<Node*> nodes;
        std::function<void(Node*)> walk = [&](Node* n) {
            nodes.push_back(n);
            for (Node* child : n->getChildren()) walk(child);
        };
        walk(scene_.get());
        return nodes;
    }

    // A change where the one picked does not apply: a child of the scene moves.
    std::string moveSomething(std::mt19937& random) {
        // With no child to move the scene stays as it was, and the next frame may well be idle.
        if (scene_->getChildren().empty()) return "nothing";
        Node* child = scene_->getChildren()[random() % scene_->getChildrenCount()].get();
        child->setPosition(float(random() % kWidth), float(random() % kHeight));
        return "moving a child of the scene";
    }

    // One random change of the kinds a game makes; its name for the failure message.
    std::string change(std::mt19937& random) {
        // Gives 0 to n - 1, so n must be at least 1.
        auto pick = [&](int n) { return int(random() % unsigned(n)); };
        // Steps of a quarter, shifted down by an eighth of the range: for 640 that is -80 to
        // 559.75, for 80 it is -10 to 69.75. Nodes thus land between pixels and partly off the
        // screen.
        auto coordinate = [&](int range) { return float(pick(range * 4)) / 4 - float(range) / 8; };
        std::vector<Node*> nodes = allNodes();
        // The scene itself stays put: moved away, it would hide every change after.
        Node* node = nodes[std::size_t(pick(int(nodes.size())))];
        // The scene is entry 0. Three times out of four it is swapped for one of the others, since
        // many changes do not apply to it.
        if (node == scene_.get() && nodes.size() > 1 && pick(4))
            node = nodes[1 + std::size_t(pick(int(nodes.size()) - 1))];
        const bool isScene = node == scene_.get();
        auto* sprite = dynamic_cast<Sprite*>(node);
        // Adding has two of the thirteen values and removing one, so that the scene tends to fill
        // up although a removal takes a whole subtree.
        switch (pick(13)) {
            case 0:
            case 1: {
                Node* child = makeNode(random);
                // Half of the new nodes go under the node picked, which builds nested trees where
                // a parent's change moves its children too.
                Node* parent = pick(2) ? scene_.get() : node;
                if (parent == scene_.get()) {
                    child->setPosition(coordinate(kWidth), coordinate(kHeight));
                } else {
                    child->setPosition(coordinate(80), coordinate(80));  // near its parent
                }
                parent->addChild(child, pick(5) - 2);
                return "adding a " + child->describe();
            }
            case 2:
                // A scroll view's container stays: the view keeps a plain pointer to it.
                if (isScene || dynamic_cast<ScrollView*>(node->getParent())) return moveSomething(random);
                // This may destroy the node and all below it, so neither node nor nodes is used
                // afterwards.
                node->removeFromParent();
                return "removing a node";
            case 3:
                if (isScene) return moveSomething(random);
                node->setPosition(coordinate(kWidth), coordinate(kHeight));
                return "moving a node";
            case 4:
                if (isScene) return moveSomething(random);
                // Each axis is scaled on its own, from 1/6 to 2 and never to zero.
                node->setScaleX(float(pick(12) + 1) / 6);
                node->setScaleY(float(pick(12) + 1) / 6);
                return "scaling a node";
            case 5:
                // A hidden node is always shown again and a visible one is hidden one time in
                // three, so the scene does not fade away over the steps. The scene itself stays
                // visible.
                node->setVisible(isScene || !node->isVisible() || pick(3) != 0);
                return "showing or hiding a node";
            case 6:
                if (isScene) return moveSomething(random);
                node->setZOrder(pick(5) - 2);
                return "re-ordering a node";
            case 7:
                if (sprite && pick(2)) {
                    sprite->setOpacity(uint8_t(pick(2) ? 255 : pick(256)));
                    return "a sprite's opacity";
                }
                if (sprite) {
                    sprite->setColor({uint8_t(pick(256)), 255, uint8_t(pick(256))});
                    return "recolouring a sprite";
                }
                if (auto* layer = dynamic_cast<LayerColor*>(node)) {
                    layer->setOpacity(uint8_t(pick(256)));
                    return "a layer's opacity";
                }
                return moveSomething(random);
            case 8:
                // Stays null for anything but a sprite, and for a sprite without a frame; both
                // fall through to the branches below.
                if (SpriteFrame* shown = sprite ? sprite->getSpriteFrame() : nullptr; shown && pick(2)) {
                    // The same size, other pixels: only the picture tells the frames apart.
                    if (shown->getTexture() == sheet_.get()) {
                        sprite->setSpriteFrame(SpriteFrame::create(
                            sheet_.get(), Rect(float(pick(20)), float(pick(20)), 20, 28), pick(2) == 0));
                        return "another frame of the sheet";
                    }
                    const Texture2D* old = shown->getTexture();
                    // Size and opacity are taken from the old picture while the argument is built,
                    // before the sprite changes over to the new one.
                    sprite->setTexture(Texture2D::create(
                        patternImage(old->getPixelsWide(), old->getPixelsHigh(), random(), old->isOpaque())));
                    return "a picture of the same size";
                }
                if (sprite) {
                    // Here the sides are 16 to 31 pixels, so the picture's size usually changes
                    // along with its pixels.
                    sprite->setTexture(
                        Texture2D::create(patternImage(16 + pick(16), 16 + pick(16), random(), pick(2))));
                    return "a texture replaced";
                }
                node->setContentSize(Size(float(10 + pick(150)), float(10 + pick(100))));
                return "a new content size";
            case 9:
                if (sprite) {
                    // Either flag may be given the value it already has, so this can also be a
                    // change that alters nothing.
                    sprite->setFlipX(pick(2));
                    sprite->setFlipY(pick(2));
                    return "mirroring a sprite";
                }
                return moveSomething(random);
            case 10:
                if (auto* view = dynamic_cast<ScrollView*>(node)) {
                    view->setContentOffset(Vec2(0, -float(pick(200))));
                    return "scrolling";
                }
                // Reached when the node picked is no scroll view: each view in the scene gets an
                // even chance, the first to win it is resized, and if none does a child moves
                // instead.
                for (Node* other : nodes) {
                    if (auto* view = dynamic_cast<ScrollView*>(other); view && pick(2)) {
                        view->setViewSize(Size(float(20 + pick(120)), float(20 + pick(100))));
                        return "a new clip";
                    }
                }
                return moveSomething(random);
            case 11: {
                SpriteFrame* shown = sprite ? sprite->getSpriteFrame() : nullptr;
                Texture2D* picture = shown ? shown->getTexture() : nullptr;
                // Several sprites may show this one picture, so a single update can change the
                // screen in many places at once.
                if (!picture || !picture->isUpdatable()) return moveSomething(random);
                const int w = picture->getPixelsWide(), h = picture->getPixelsHigh();
                Image pixels = picture->pixels();
                // The patch may reach past the picture: at 64 x 64 it can start at 63 and be 32
                // wide. The loop paints only the part inside, while updatePixels() is given the
                // patch uncut. Both halves must be at least 1 for pick(), which the 40 x 36 and 64
                // x 64 pictures satisfy.
                const PixelRect patch{pick(w), pick(h), 1 + pick(w / 2), 1 + pick(h / 2)};
                const uint8_t alphas[] = {0, 128, 255};
                for (int y = patch.y; y < std::min(patch.top(), h); ++y)
                    for (int x = patch.x; x < std::min(patch.right(), w); ++x)
                        setPixel(
                            pixels, x, y,
                            {uint8_t(pick(256)), uint8_t(pick(256)), uint8_t(pick(256)), alphas[pick(3)]});
                picture->updatePixels(pixels.rgba.data(), patch);
                return "painting on a picture";
            }
            default:
                if (isScene) return moveSomething(random);
                node->setAnchorPoint(Vec2(float(pick(3)) / 2, float(pick(3)) / 2));
                return "a new anchor";
        }
    }

    Director* director_ = Director::shared();
    // Declared before the textures and the scene, so it is destroyed after them.
    std::unique_ptr<Renderer> renderer_;
    std::vector<RefPtr<Texture2D>> textures_;
    RefPtr<Texture2D> sheet_;
    RefPtr<Scene> scene_;
};

TEST_F(DamageRedrawTest, EveryChangeToARandomSceneRedrawsTheSamePixelsAsAWholeFrame) {
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        std::mt19937 random(seed);
        // Each seed starts from an empty scene, whatever the one before left in it.
        scene_->removeAllChildren();
        int partial = 0, idle = 0;
        for (int step = 0; step < 250; ++step) {
            // Sometimes several changes land in one frame.
            std::string what = change(random);
            if (random() % 4 == 0) what += ", " + change(random);
            expectSameAsWhole(what + " (step " + std::to_string(step) + ")");
            if (HasFatalFailure()) return;
            const auto& areas = director_->getLastDrawnAreas();
            // No area means the change made no visible difference; one area of the full size is a
            // whole redraw and counts as neither idle nor partial.
            if (areas.empty())
                ++idle;
            else if (!(areas.size() == 1 && areas[0] == PixelRect{0, 0, kWidth, kHeight}))
                ++partial;
        }
        // The partial path is what this test is about.
        EXPECT_GT(partial, 60) << idle << " idle";
    }
}

TEST_F(DamageRedrawTest, AnIdleFrameDrawsNothingAndAMoveRedrawsWhereTheSpriteWasAndIs) {
    Sprite* sprite = Sprite::createWithTexture(textures_[0].get());  // 24 x 18
    sprite->setAnchorPoint({0, 0});
    sprite->setPosition(10, 10);
    scene_->addChild(LayerColor::create({0, 0, 90, 255}, kWidth, kHeight));
    scene_->addChild(sprite);
    director_->drawFrame(0);
    // The frame before drew the new nodes; nothing has changed since, so this one has nothing to
    // draw.
    director_->drawFrame(0);
    EXPECT_TRUE(director_->getLastDrawnAreas().empty());

    sprite->setPosition(200, 100);
    expectSameAsWhole("a move");
    const std::vector<PixelRect>& areas = director_->getLastDrawnAreas();
    long long drawn = 0;
    for (const PixelRect& r : areas) drawn += r.area();
    // The old place at 10, 10 and the new one at 200, 100 lie far apart, so they are expected as
    // two areas and not as one that spans both.
    ASSERT_EQ(areas.size(), 2u);
    EXPECT_TRUE(overlapping(areas[0], {10, 10, 24, 18}) || overlapping(areas[1], {10, 10, 24, 18}));
    // With one pixel of margin a 24 x 18 picture takes 26 x 20 = 520 pixels, 1040 for both places,
    // which is below the bound of 1134.
    EXPECT_LT(drawn, 2 * 27 * 21);  // each picture with a pixel of margin around it

    director_->setFullRedraw(true);
    // Nothing has changed here either, yet with the full redraw on the whole screen is drawn.
    director_->drawFrame(0);
    const std::vector<PixelRect> screen{PixelRect{0, 0, kWidth, kHeight}};
    EXPECT_EQ(director_->getLastDrawnAreas(), screen);
}

TEST(CoverRects, GivesFewDisjointRectanglesThatCoverEveryInput) {
    std::mt19937 random(5);
    for (int round = 0; round < 200; ++round) {
        std::vector<PixelRect> input;
        // The count runs from 0 to 29 and either side of a rectangle may be 0, so an empty list
        // and empty rectangles are tried as well.
        const int count = int(random() % 30);
        for (int i = 0; i < count; ++i) {
            input.push_back(
                {int(random() % 600), int(random() % 400), int(random() % 90), int(random() % 60)});
        }
        const std::vector<PixelRect> cover = coverRects(input, 6);
        EXPECT_LE(cover.size(), 6u);
        for (std::size_t i = 0; i < cover.size(); ++i)
            for (std::size_t j = i + 1; j < cover.size(); ++j) EXPECT_FALSE(overlapping(cover[i], cover[j]));
        for (const PixelRect& r : input) {
            if (r.empty()) continue;
            long long covered = 0;
            // The covers are disjoint, so no pixel is counted twice and the sum equals the input's
            // area only when all of it is covered.
            for (const PixelRect& c : cover) covered += intersection(r, c).area();
            EXPECT_EQ(covered, r.area());
        }
    }
}

}  // namespace
}  // namespace engine
