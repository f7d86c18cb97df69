// Menus under real touches: which item a touch hits, activation only when the touch ends on the
// item it began on, an overlay's menu before the screen's, toggles and sprite items.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "engine/touch.h"
#include "scene_graph_fixture.h"

namespace engine {
namespace {

using testing::SceneGraphTest;
using Phase = TouchDispatcher::Phase;

// Runs a scene before each test and collects activations by item name, so a test can compare the
// whole sequence of callbacks at once.
class MenuItemsTest : public SceneGraphTest {
  protected:
    void SetUp() override {
        SceneGraphTest::SetUp();
        scene_ = runScene();
    }
    // A plain item of 100 x 60 centred on (x, y) that records its activations.
    MenuItem* item(const std::string& name, float x, float y) {
        // The name is copied into the callback, which runs long after this call has returned; the
        // item must not be activated after the fixture is gone, as the callback also holds this.
        MenuItem* i = MenuItem::create([this, name](Node*) { activated_.push_back(name); });
        i->setContentSize({100, 60});
        i->setPosition(x, y);
        return i;
    }
    // Finger at an engine point (origin bottom left), sent as the window point it comes from.
    void touch(Phase phase, Vec2 engine, int id = 1) {
        // Read on each call because a test may resize the window. With a height of 720, the engine
        // point (200, 200) is sent as (200, 520).
        const float h = Director::shared()->getWinSize().height;
        Director::shared()->getTouchDispatcher()->dispatch(Touch::create(id, {engine.x, h - engine.y}),
                                                           phase);
    }
    // Both phases carry the same default id, so the end belongs to the touch that has just begun.
    void tap(Vec2 engine) {
        touch(Phase::Began, engine);
        touch(Phase::Ended, engine);
    }

    Scene* scene_ = nullptr;
    // Names in the order of activation; a repeated tap adds a repeated name.
    std::vector<std::string> activated_;
};

TEST_F(MenuItemsTest, OverlaysMenuGetsTheTouchBeforeTheMenuUnderIt) {
    Layer* screen = Layer::create();
    screen->addChild(Menu::create({item("screen", 200, 200)}));
    scene_->addChild(screen);
    Layer* overlay = Layer::create();
    overlay->addChild(Menu::create({item("overlay", 200, 200)}));
    scene_->addChild(overlay);  // added later, on top

    // Both items cover x 150..250 and y 170..230, so this point lies in each and only the order of
    // the menus decides.
    tap({210, 190});
    EXPECT_EQ(activated_, (std::vector<std::string>{"overlay"}));

    overlay->removeFromParent();  // closing the overlay hands the touches back
    tap({210, 190});
    EXPECT_EQ(activated_, (std::vector<std::string>{"overlay", "screen"}));
}

// One gesture: the flags in aSelectedAfterEachMove pair up with moves by index, so the two vectors
// need the same length. An empty expected list means that nothing may be activated.
struct GestureCase {
    const char* name;
    std::vector<Vec2> moves;  // after beginning on item a at (200, 200)
    Vec2 end;
    std::vector<bool> aSelectedAfterEachMove;
    std::vector<std::string> expected;
};

class MenuGestureTest : public MenuItemsTest, public ::testing::WithParamInterface<GestureCase> {};

TEST_P(MenuGestureTest, ItemActivatesOnlyWhenTheTouchEndsOnTheItemItBeganOn) {
    const GestureCase& c = GetParam();
    MenuItem* a = item("a", 200, 200);
    scene_->addChild(Menu::create({a, item("b", 400, 200)}));
    touch(Phase::Began, {200, 200});
    // The item is selected as soon as the touch begins, before any move or end.
    EXPECT_TRUE(a->isSelected());
    std::vector<bool> selected;
    for (Vec2 p : c.moves) {
        touch(Phase::Moved, p);
        selected.push_back(a->isSelected());
    }
    touch(Phase::Ended, c.end);
    EXPECT_EQ(selected, c.aSelectedAfterEachMove);
    // Whatever the gesture, the end of the touch clears the selection, even when the item is not
    // activated.
    EXPECT_FALSE(a->isSelected());
    EXPECT_EQ(activated_, c.expected);
}

// Item a covers x 150..250 and y 170..230, item b x 350..450. So (240, 225) is still inside a,
// (320, 200) lies in the gap between them, and (400, 200) is the middle of b. Ending there
// activates neither, since the touch began on a.
INSTANTIATE_TEST_SUITE_P(
    Gestures, MenuGestureTest,
    ::testing::Values(GestureCase{"Tap", {}, {200, 200}, {}, {"a"}},
                      GestureCase{"SlideWithinTheItem", {{230, 220}}, {240, 225}, {true}, {"a"}},
                      GestureCase{"SlideOff", {{320, 200}}, {320, 200}, {false}, {}},
                      GestureCase{
                          "SlideOffAndBack", {{320, 200}, {210, 200}}, {210, 200}, {false, true}, {"a"}},
                      GestureCase{"SlideOntoAnotherItem", {{400, 200}}, {400, 200}, {false}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MenuItemsTest, TouchHitsTheTopmostVisibleEnabledItemEdgesIncluded) {
    // Covers x 150..250 and y 170..230; upper covers x 200..300 on the same rows and wins the
    // shared part because it comes later in the menu.
    MenuItem* lower = item("lower", 200, 200);
    MenuItem* upper = item("upper", 250, 200);  // overlaps lower on x 200..250
    Menu* menu = Menu::create({lower, upper});
    scene_->addChild(menu);

    struct Case {
        Vec2 point;
        const char* expected;
    };
    // (150, 170) and (300, 230) are the exact outer corners of the two items and count as hits,
    // while 149 and 231 are one unit outside.
    for (const Case c : {Case{{225, 200}, "upper"}, Case{{150, 170}, "lower"}, Case{{300, 230}, "upper"},
                         Case{{149, 200}, nullptr}, Case{{200, 231}, nullptr}}) {
        MenuItem* hit = menu->itemForTouch(c.point);
        // Turns the hit pointer into a name for a readable failure. EXPECT_STREQ takes two null
        // pointers as equal, which is how a miss matches its expected nullptr.
        EXPECT_STREQ(hit == lower   ? "lower"
                     : hit == upper ? "upper"
                                    : nullptr,
                     c.expected)
            << c.point.x << "," << c.point.y;
    }
    // Each state is tried alone: upper is enabled again before it is hidden, so the second result
    // can only come from its visibility.
    upper->setEnabled(false);
    EXPECT_EQ(menu->itemForTouch({225, 200}), lower);
    upper->setEnabled(true);
    upper->setVisible(false);
    EXPECT_EQ(menu->itemForTouch({225, 200}), lower);
}

TEST_F(MenuItemsTest, MenuClaimsNothingWhenHiddenDisabledOrMissed) {
    Layer* parent = Layer::create();
    Menu* menu = Menu::create({item("a", 200, 200)});
    parent->addChild(menu);
    scene_->addChild(parent);
    int behind = 0;
    // Counts the touches that get past the menu. Returning false declines the touch, so the count
    // rises once per tap, at the Began phase.
    struct Behind final : TouchDelegate {
        int* count;
        explicit Behind(int* c) : count(c) {}
        bool touchBegan(Touch*) override { return ++*count, false; }
    } receiver(&behind);
    Director::shared()->getTouchDispatcher()->addTargetedDelegate(&receiver, 0, false);

    tap({600, 600});  // no item there: the touch goes on
    // Only the parent is hidden and the menu's own flag stays true, so the menu has to look at its
    // ancestors too.
    parent->setVisible(false);
    tap({200, 200});
    parent->setVisible(true);
    menu->setEnabled(false);
    tap({200, 200});
    // One for each tap the menu let through: the miss, the hidden parent and the disabled menu.
    EXPECT_EQ(behind, 3);
    EXPECT_TRUE(activated_.empty());
    menu->setEnabled(true);
    tap({200, 200});
    EXPECT_EQ(behind, 3);  // swallowed by the menu
    EXPECT_EQ(activated_, (std::vector<std::string>{"a"}));
}

TEST_F(MenuItemsTest, ItemsUnderAStretchedLayerAreHitWhereTheyAreDrawn) {
    Director::shared()->setWinSize({1920, 1080});
    Layer* base = Layer::create();
    base->setContentSize({1280, 720});
    base->setAnchorPoint({0, 0});
    // The item's centre goes from design (640, 360) to window (960, 540) and its size to 150 x 90.
    // It therefore reaches 75 to the right of the centre: an offset of 70 hits and 80 misses.
    base->setScale(1.5f);
    base->addChild(Menu::create({item("a", 640, 360)}));
    scene_->addChild(base);
    tap({960 + 70, 540 + 40});  // design (686.7, 386.7): inside the 100 x 60 item
    tap({960 + 80, 540});       // design (693.3, 360): outside
    EXPECT_EQ(activated_, (std::vector<std::string>{"a"}));
}

TEST_F(MenuItemsTest, ToggleFlipsBeforeItsCallbackRuns) {
    MenuItem* off = MenuItem::create();
    off->setContentSize({40, 40});
    MenuItem* on = MenuItem::create();
    on->setContentSize({60, 50});
    std::vector<unsigned> seenIndex;
    std::vector<Node*> seenChild;
    // Declared before create so that the callback can take it by reference; it holds the toggle by
    // the time a tap runs the callback.
    MenuItemToggle* toggle = nullptr;
    toggle = MenuItemToggle::create({off, on}, [&](Node* sender) {
        EXPECT_EQ(sender, toggle);
        seenIndex.push_back(toggle->getSelectedIndex());
        seenChild.push_back(toggle->getChildren().front().get());
    });
    // Hung from its top left corner, the toggle covers x 100..140 and y 260..300 at 40 x 40, and x
    // 100..160 and y 250..300 at 60 x 50. The tap at (120, 280) is inside either way.
    toggle->setAnchorPoint({0, 1});
    toggle->setPosition(100, 300);
    scene_->addChild(Menu::create({toggle}));
    EXPECT_EQ(toggle->getContentSize(), (Size{40, 40}));

    tap({120, 280});
    tap({120, 280});
    // The first tap moves from index 0 to 1 and the second wraps round to 0; the callback sees the
    // new index each time, not the one that was tapped.
    EXPECT_EQ(seenIndex, (std::vector<unsigned>{1, 0}));
    EXPECT_EQ(seenChild, (std::vector<Node*>{on, off}));
    // Only the shown state is a child; the other one is swapped out rather than hidden.
    EXPECT_EQ(toggle->getChildrenCount(), 1u);

    toggle->setSelectedIndex(1);
    EXPECT_EQ(toggle->getContentSize(), (Size{60, 50}));
    EXPECT_EQ(on->boundingBox(), Rect(0, 0, 60, 50));  // the shown state covers the toggle
    toggle->setSelectedIndex(7);                       // out of range: logged, nothing changes
    EXPECT_EQ(toggle->getSelectedIndex(), 1u);
}

TEST_F(MenuItemsTest, SpriteItemShowsItsSelectedImageWhilePressed) {
    Node* normal = Node::create();
    normal->setContentSize({80, 30});
    Node* pressed = Node::create();
    pressed->setContentSize({80, 30});
    pressed->setPosition(2, -2);  // the caller's offset is kept
    MenuItemSprite* button =
        MenuItemSprite::create(normal, pressed, [this](Node*) { activated_.push_back("b"); });
    button->setPosition(300, 300);
    scene_->addChild(Menu::create({button}));

    // The item takes the normal image's size, and that image is anchored at its corner so that it
    // fills the item exactly.
    EXPECT_EQ(button->getContentSize(), (Size{80, 30}));
    EXPECT_EQ(normal->getAnchorPoint(), (Vec2{0, 0}));
    EXPECT_EQ(pressed->getPosition(), (Vec2{2, -2}));
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());

    // Exactly one of the two images is visible at a time, and the end of the touch restores the
    // normal one.
    touch(Phase::Began, {300, 300});
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());
    touch(Phase::Ended, {300, 300});
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(activated_, (std::vector<std::string>{"b"}));

    // Without a selected image the normal one stays while pressed.
    MenuItemSprite* plain = MenuItemSprite::create(Node::create(), nullptr);
    // Called directly, without a touch, on an item whose selected image is null.
    plain->selected();
    EXPECT_TRUE(plain->getNormalImage()->isVisible());
}

TEST_F(MenuItemsTest, LabelItemTakesItsLabelsSize) {
    Label* label = Label::create("Replay", "Arial", 24);
    // Stops the test here if no label could be made, since the lines below dereference it.
    ASSERT_NE(label, nullptr);
    MenuItemLabel* item = MenuItemLabel::create(label);
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    EXPECT_EQ(label->getPosition(), (Vec2{0, 0}));
    EXPECT_EQ(label->getAnchorPoint(), (Vec2{0, 0}));
    item->setString("Replay the growing");
    // Compared with the label's current size rather than a number, because the width of the text
    // depends on the font.
    EXPECT_EQ(item->getContentSize(), label->getContentSize());
    // A null label still gives an item, with no size.
    EXPECT_EQ(MenuItemLabel::create(nullptr)->getContentSize(), (Size{0, 0}));
}

TEST_F(MenuItemsTest, CallbackRemovingItsOwnMenuIsSafe) {
    Layer* box = Layer::create();
    Menu* menu = Menu::create();
    MenuItem* close = item("close", 200, 200);
    // Replaces the recording callback made by item(), so this tap leaves activated_ empty.
    close->setCallback([box](Node*) { box->removeFromParent(); });
    menu->addChild(close);
    box->addChild(menu);
    scene_->addChild(box);
    // Without this frame the pool's references would keep the box, menu and item alive through the
    // tap, and the case of a callback that frees its own item would not be reached.
    Director::shared()->drawFrame(kFrame);  // drained: the scene alone holds the box
    tap({200, 200});
    EXPECT_EQ(scene_->getChildrenCount(), 0u);
    tap({200, 200});  // the menu has gone from the dispatcher
}

}  // namespace
}  // namespace engine
