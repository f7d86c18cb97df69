// The first-start message box: a touch anywhere or the OK key closes it, with or without a
// delegate; arrows and other keys do nothing; the screen below gets no touch while it is open.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "commonClasses/Common/DataCenter.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "screens/MessageBoxLayer.h"
#include "screens/PlantInfo.h"
#include "support/game_fixture.h"

namespace {

// Opens the box over a screen that holds one menu button, then checks what closes it, who hears of
// it and what it draws. The fixture builds the scene for each test, and open() adds the box under
// tag 23. isOpen() looks that tag up again, so closed means no longer a child of the screen. Two
// counters witness the input: the delegate's clicks and the screen's taps. The tests of its looks
// walk the box's children and tell them apart by dynamic type.
struct CountingDelegate final : MessageBoxProtocol {
    int clicks = 0;
    void onClick() override { ++clicks; }
};

class MessageBoxTest : public florimo_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The two pictures differ in size, so a later check of a node's size shows which file it
        // came from.
        florimo_test::writeTestPng(world().resources() + "/Images/common/home/shouye_kuang.png", 80, 60);
        florimo_test::writeTestPng(world().resources() + "/Images/common/home/shou.png", 24, 20);
        screen = engine::Layer::create();
        auto* below = engine::MenuItem::create([this](engine::Node*) { ++screenTaps; });
        below->setContentSize({100, 100});
        // The tap at (110, 110) further down hits this button whether the position is its centre
        // (50 to 150) or its corner (100 to 200).
        below->setPosition(100, 100);
        engine::Menu* menu = engine::Menu::create({below});
        menu->setPosition(0, 0);
        screen->addChild(menu);
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(screen);
        engine::Director::shared()->runWithScene(scene);
        world().frame();
    }

    MessageBoxLayer* open(MessageBoxProtocol* delegate) {
        MessageBoxLayer* box = MessageBoxLayer::create();
        // The box gets a plain pointer to a local of the test, so the tests close the box before
        // that local goes out of scope.
        box->delegate = delegate;
        screen->addChild(box, 0, 23);
        world().frame();
        return box;
    }
    bool isOpen() const { return screen->getChildByTag(23) != nullptr; }

    engine::Layer* screen = nullptr;
    int screenTaps = 0;
};

TEST_F(MessageBoxTest, ATouchAnywhereClosesTheBoxAndTellsTheDelegateOnce) {
    // The last point lies on the button below: a touch let through there would raise screenTaps.
    // The other three miss it.
    const engine::Vec2 points[] = {{1, 1}, {640, 360}, {1279, 719}, {110, 110}};
    for (bool withDelegate : {true, false}) {
        for (const engine::Vec2& p : points) {
            SCOPED_TRACE(testing::Message()
                         << (withDelegate ? "delegate " : "no delegate ") << p.x << "," << p.y);
            // A fresh delegate each round keeps the expected count at 1, while screenTaps runs on
            // through all eight rounds.
            CountingDelegate delegate;
            MessageBoxLayer* box = open(withDelegate ? &delegate : nullptr);
            EXPECT_TRUE(engine::NotificationCenter::shared()->hasObserver(box, "controlNotity"));
            world().tap(p.x, p.y);
            EXPECT_FALSE(isOpen());
            EXPECT_EQ(delegate.clicks, withDelegate ? 1 : 0);
            EXPECT_EQ(screenTaps, 0) << "the screen below never sees the touch";
            world().frame();
        }
    }
    world().tap(110, 110);
    EXPECT_EQ(screenTaps, 1) << "once the box is gone the screen takes touches again";
}

TEST_F(MessageBoxTest, OnlyTheOkKeyClosesTheBox) {
    for (bool withDelegate : {true, false}) {
        SCOPED_TRACE(withDelegate ? "delegate" : "no delegate");
        CountingDelegate delegate;
        open(withDelegate ? &delegate : nullptr);
        // All six keys go to the same box, so one check afterwards catches a box that closed on
        // any of them.
        for (int key : {19, 20, 21, 22, 24, 4}) world().remoteKey(key);
        EXPECT_TRUE(isOpen());
        EXPECT_EQ(delegate.clicks, 0);
        world().remoteKey(23);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(delegate.clicks, withDelegate ? 1 : 0);
        world().frame();
        world().remoteKey(23);  // the closed box no longer listens
        EXPECT_EQ(delegate.clicks, withDelegate ? 1 : 0);
    }
}

TEST_F(MessageBoxTest, ShowsThePictureAndAFixedHandOverTheConfirmArea) {
    MessageBoxLayer* box = open(nullptr);
    PlantInfo* hand = nullptr;
    for (engine::Node* child : box->getChildren())
        if (auto* marker = dynamic_cast<PlantInfo*>(child)) hand = marker;
    ASSERT_NE(hand, nullptr);
    EXPECT_TRUE(hand->isVisible());
    EXPECT_EQ(hand->getPosition(), engine::Vec2(707, 251));
    // With this anchor the unscaled 24 by 20 picture spans x 707 to 731 and y 231 to 251.
    EXPECT_EQ(hand->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(hand->getZOrder(), 10);
    EXPECT_EQ(hand->getContentSize(), engine::Size(24, 20)) << "shou.png when no m_shou frame is loaded";
    EXPECT_EQ(hand->left, -1);
    EXPECT_EQ(hand->down, -1);
    EXPECT_EQ(hand->option, kPlantOptionQuelite);
}

TEST_F(MessageBoxTest, TheHandPrefersTheFrameOfTheHomeSheet) {
    florimo_test::writeSheet(world().resources() + "/Images/common/home/home.plist",
                             {{"Images/common/home/m_shou.png", 40, 36}});
    // The sheet is loaded before the box is made. shou.png from SetUp is still there, so 40 by 36
    // proves a preference, not a lack of choice.
    engine::SpriteFrameCache::shared()->addSpriteFramesWithFile("Images/common/home/home.plist");
    MessageBoxLayer* box = open(nullptr);
    // Without this flag the test would pass on a box that has no hand at all.
    bool found = false;
    for (engine::Node* child : box->getChildren()) {
        if (auto* marker = dynamic_cast<PlantInfo*>(child)) {
            EXPECT_EQ(marker->getContentSize(), engine::Size(40, 36));
            found = true;
        }
    }
    EXPECT_TRUE(found);
}

// The Chinese box greets in both languages; in English the English-only box, or the Chinese one
// when the kit lacks it.
TEST_F(MessageBoxTest, GreetsInTheCurrentLanguage) {
    struct Row {
        int language;
        bool englishBoxInKit;
        float width;  // 80 the Chinese box, 90 the English one
    };
    // The order matters: the third row removes the English picture the second one wrote, so width
    // 80 there comes from the fallback. The first row has both pictures, so its 80 comes from the
    // language.
    const Row rows[] = {{1, true, 80}, {0, true, 90}, {0, false, 80}};
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << "language " << row.language << (row.englishBoxInKit ? "" : ", no box"));
        const std::string english = world().resources() + "/Images/common/home/shouye_kuang_en.png";
        if (row.englishBoxInKit)
            florimo_test::writeTestPng(english, 90, 60);
        else
            std::remove(english.c_str());
        DataCenter::shareInstance()->language = row.language;
        MessageBoxLayer* box = open(nullptr);
        // No row expects -1, so a box without a picture fails.
        float width = -1;
        for (engine::Node* child : box->getChildren())
            if (dynamic_cast<engine::Sprite*>(child) && !dynamic_cast<PlantInfo*>(child))
                width = child->getContentSize().width;
        EXPECT_EQ(width, row.width);
        box->itemBtHandler(nullptr);
        world().frame();
    }
}

}  // namespace
