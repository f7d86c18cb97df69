// Image buttons and toggles: the pressed look is the same picture 10% larger around its centre.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/sprite_frame_cache.h"
#include "screens/ButtonItem.h"
#include "support/game_fixture.h"

namespace {

// Supplies the same kind of picture in two forms: loose PNG files, named by path with
// kResourceTypeFile, and frames of a sheet, named without a folder with kResourceTypeFrame.
// wide.png is 100 x 40 in both, so one set of expected numbers serves either form.
class ButtonItemTest : public florimo_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        const std::string root = world().resources();
        florimo_test::writeTestPng(root + "/Images/test/wide.png", 100, 40);
        florimo_test::writeTestPng(root + "/Images/test/other.png", 30, 30);
        florimo_test::writeSheet(root + "/Images/test/sheet.plist",
                                 {{"wide.png", 100, 40}, {"square.png", 64, 64}});
        // The sheet is loaded after it is written and before a test body runs, since the frame
        // tests look their pictures up by bare name.
        engine::SpriteFrameCache::shared()->addSpriteFramesWithFile("Images/test/sheet.plist");
    }

    // A menu holding `item` at the design origin of a running scene.
    void show(engine::MenuItem* item, float x, float y) {
        item->setPosition(x, y);
        engine::Menu* menu = engine::Menu::create({item});
        // With the menu at (0, 0), the position of the item is also its position on the design
        // area, so tests can tap at the coordinates they passed in.
        menu->setPosition(0, 0);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(menu);
        engine::Director::shared()->runWithScene(scene);
        // One frame runs with the scene before the caller sends its taps.
        world().frame();
    }
};

// Compares the pressed node with the normal size for a file, a wide frame and a square frame. Two
// different widths and heights make sure the shift is worked out per axis from the picture and
// isn't a constant.
TEST_F(ButtonItemTest, PressedLookIsTheSamePictureEnlargedAroundItsCentre) {
    struct Case {
        const char* name;
        ResourceType type;
        float width, height;
    };
    const Case cases[] = {
        {"Images/test/wide.png", kResourceTypeFile, 100, 40},
        {"wide.png", kResourceTypeFrame, 100, 40},
        {"square.png", kResourceTypeFrame, 64, 64},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        [&] {  // an ASSERT ends this row only: the next rows still run
            engine::MenuItemSprite* item = ButtonItem::itemFromNormalImage(c.name, c.type);
            ASSERT_NE(item, nullptr);
            EXPECT_EQ(item->getContentSize(), engine::Size(c.width, c.height));
            engine::Node* pressed = item->getSelectedImage();
            ASSERT_NE(pressed, nullptr);
            EXPECT_FLOAT_EQ(pressed->getScaleX(), 1.1f);
            EXPECT_FLOAT_EQ(pressed->getScaleY(), 1.1f);
            const engine::Rect box = pressed->boundingBox();
            // Growth of 10% around the centre puts 5% of the size on either side. For the 64 x 64
            // frame the box starts at -3.2 and is 70.4 wide, so it ends at 67.2 and its middle is
            // still 32.
            EXPECT_NEAR(box.origin.x, -c.width * 0.05f, 1e-4);
            EXPECT_NEAR(box.origin.y, -c.height * 0.05f, 1e-4);
            EXPECT_NEAR(box.size.width, c.width * 1.1f, 1e-4);
            EXPECT_NEAR(box.size.height, c.height * 1.1f, 1e-4);
            EXPECT_NEAR(box.midX(), c.width / 2, 1e-4) << "centred on the normal picture";
            EXPECT_NEAR(box.midY(), c.height / 2, 1e-4);
        }();
    }
    // The 100 x 40 picture, in numbers: 110 x 44, shifted by (-5, -2).
    engine::Node* pressed =
        ButtonItem::itemFromNormalImage("wide.png", kResourceTypeFrame)->getSelectedImage();
    EXPECT_NEAR(pressed->getPositionX(), -5, 1e-4);
    EXPECT_NEAR(pressed->getPositionY(), -2, 1e-4);
}

// Enlarging belongs to the form with a single picture. When a pressed picture is given, it keeps
// its own 30 x 30 size and sits at (0, 0) of the item; it is neither fitted to the 100 x 40
// picture nor centred on it.
TEST_F(ButtonItemTest, TwoImageButtonsShowTheirOwnPressedPictureUnscaled) {
    engine::MenuItemSprite* item = ButtonItem::itemFromNormalImage(
        "Images/test/wide.png", "Images/test/other.png", kResourceTypeFile, nullptr);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getSelectedImage()->getContentSize(), engine::Size(30, 30));
    EXPECT_FLOAT_EQ(item->getSelectedImage()->getScaleX(), 1.0f);
    EXPECT_EQ(item->getSelectedImage()->getPosition(), engine::Vec2(0, 0));
}

TEST_F(ButtonItemTest, ATapCallsTheSelectorOnItsTarget) {
    struct Target {
        std::vector<engine::Node*> clicks;
        void clicked(engine::Node* sender) { clicks.push_back(sender); }
    } target;
    // The target is a plain struct on the stack, so the callback needs no engine base class, but
    // the target has to outlive the taps sent below.
    engine::MenuItemSprite* item =
        ButtonItem::itemFromNormalImage("Images/test/wide.png", kResourceTypeFile, &target, &Target::clicked);
    show(item, 300, 200);
    world().tap(300, 200);
    // Stops the test when the click is missing, as the next line reads the first element.
    ASSERT_EQ(target.clicks.size(), 1u);
    EXPECT_EQ(target.clicks[0], item);
    // This point is 100 units to the right of the item's position, as far as the whole picture is
    // wide, so it falls outside and the count must stay at 1.
    world().tap(400, 200);
    EXPECT_EQ(target.clicks.size(), 1u) << "a tap beside the picture";
}

// The callback stores the index it sees at the moment it runs. A single tap must store 1; a toggle
// that called back before flipping would store 0.
TEST_F(ButtonItemTest, TogglesStartOnTheFirstPictureAndFlipBeforeTheirCallback) {
    std::vector<unsigned> seen;
    engine::MenuItemToggle* toggle = ButtonItem::toggleFromNormalImage(
        "wide.png", "square.png", kResourceTypeFrame, [&](engine::Node* sender) {
            seen.push_back(static_cast<engine::MenuItemToggle*>(sender)->getSelectedIndex());
        });
    ASSERT_NE(toggle, nullptr);
    // The anchor (0, 1) makes the position of a toggle its top-left corner, so screens place it by
    // that corner.
    EXPECT_EQ(toggle->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(toggle->getSelectedIndex(), 0u);
    EXPECT_EQ(toggle->getContentSize(), engine::Size(100, 40));
    show(toggle, 200, 500);  // top-left corner
    // Placed at (200, 500), the 100 x 40 picture covers x from 200 to 300 and y from 460 to 500.
    // The tap hits its middle.
    world().tap(250, 480);
    EXPECT_EQ(seen, std::vector<unsigned>{1});
    // The shown item has changed along with the index: this is the size of square.png.
    EXPECT_EQ(toggle->getSelectedItem()->getContentSize(), engine::Size(64, 64));
}

// A missing picture doesn't lead to a null item, neither for a file nor for a frame, so screens
// may position the result and add it to a menu without a check.
TEST_F(ButtonItemTest, AMissingPictureGivesAnEmptyButtonAndALogLine) {
    engine::MenuItemSprite* item = ButtonItem::itemFromNormalImage("Images/test/none.png", kResourceTypeFile);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->getContentSize(), engine::Size(0, 0));
    engine::MenuItemSprite* frame = ButtonItem::itemFromNormalImage("none.png", kResourceTypeFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(world().logged("none.png"));
}

}  // namespace
