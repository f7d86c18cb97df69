// The play screen's remote control: no keys in its first 3 s, then the 16 markers and their map
// with the steps over controls that cannot be used (hidden plant buttons, an emptied lower slot,
// no tabs in English), OK acting on the control under the hand, and the overlay's hand-back.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "screens/PlantInfo.h"
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

constexpr int kUp = kControlKeyUp, kDown = kControlKeyDown, kLeft = kControlKeyLeft,
              kRight = kControlKeyRight, kOk = kControlKeyConfirm;

class PlayFocusTest : public PlayTest {
  protected:
    // A plant's play screen with its markers built.
    void openWithMarkers(PlantOption option = kPlantOptionCrops1, int plant = 0) {
        openPlant(option, plant);
        world().advance(3.05);
        ASSERT_NE(marker(0), nullptr);
    }
    PlantInfo* marker(int index) const {
        return dynamic_cast<PlantInfo*>(play()->getChildByTag(ContentLayer::kFocusTagBase + index));
    }
    int focusIndex() const {
        return play()->focusItem ? play()->focusItem->getTag() - ContentLayer::kFocusTagBase : -1;
    }
    std::vector<int> visibleMarkers() const {
        std::vector<int> shown;
        for (int i = 0; i < ContentLayer::kFocusCount; ++i)
            if (marker(i) && marker(i)->isVisible()) shown.push_back(i);
        return shown;
    }
    void keys(const std::vector<int>& codes) {
        for (int code : codes) world().remoteKey(code);
    }

  public:
    // Stand-ins for the two tabs of the encyclopaedia panel, where it has them (Chinese).
    void giveTabs() {
        rhymeTab = engine::MenuItemToggle::create({engine::MenuItem::create(), engine::MenuItem::create()});
        wikiTab = engine::MenuItemToggle::create({engine::MenuItem::create(), engine::MenuItem::create()});
        play()->rhymeTabItem = rhymeTab.get();
        play()->wikiTabItem = wikiTab.get();
    }
    void showPlantButtons() {
        play()->prePlantItem->setVisible(true);
        play()->nextPlantItem->setVisible(true);
    }
    void emptyLowerSlot() { play()->propSprite2->removeFromParent(); }

    engine::RefPtr<engine::MenuItemToggle> rhymeTab, wikiTab;
};

TEST_F(PlayFocusTest, KeysDoNothingForThreeSecondsThenTheHandStandsByTheUpperTool) {
    openPlant(kPlantOptionCrops1, 0);
    world().advance(2.9);
    keys({kDown, kOk});
    EXPECT_EQ(marker(0), nullptr);
    EXPECT_EQ(upper()->getState(), kPropStateNormal) << "OK did not send a tool";
    EXPECT_FALSE(isListeningToRemote(play()));
    world().advance(0.15);
    EXPECT_TRUE(isListeningToRemote(play()));
    EXPECT_EQ(visibleMarkers(), std::vector<int>{0});
    EXPECT_EQ(marker(0)->getPosition(), engine::Vec2(1218.33f, 553.33f));
    EXPECT_EQ(marker(0)->getAnchorPoint(), engine::Vec2(0, 1));
}

TEST_F(PlayFocusTest, EveryVariantOfTheScreenLeadsTheHandToAControlThatCanBeUsed) {
    using Setup = std::function<void(PlayFocusTest&)>;
    const Setup asBuilt = [](PlayFocusTest&) {};
    const Setup grown = [](PlayFocusTest& t) { t.showPlantButtons(); };
    const Setup emptied = [](PlayFocusTest& t) { t.emptyLowerSlot(); };
    const Setup grownAndEmptied = [](PlayFocusTest& t) {
        t.showPlantButtons();
        t.emptyLowerSlot();
    };
    const Setup withTabs = [](PlayFocusTest& t) { t.giveTabs(); };
    struct Row {
        const char* variant;
        Setup setup;
        std::vector<int> path;  // from marker 0
        int to;
    };
    const std::vector<int> toSeasoning = {kLeft, kLeft, kDown, kDown, kDown, kDown, kDown};
    auto then = [](std::vector<int> path, std::initializer_list<int> more) {
        path.insert(path.end(), more);
        return path;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {"as built",       asBuilt,   {},                       0},
        {"as built",       asBuilt,   {kUp},                    0},
        {"as built",       asBuilt,   {kRight},                 0},
        {"as built",       asBuilt,   {kDown},                  1},
        {"as built",       asBuilt,   {kDown, kUp},             0},
        {"as built",       asBuilt,   {kDown, kDown},           3},   // next-plant button hidden
        {"as built",       asBuilt,   {kDown, kDown, kRight},   1},   // 2 hidden: the lower tool
        {"as built",       asBuilt,   {kDown, kDown, kUp},      1},
        {"as built",       asBuilt,   {kDown, kDown, kLeft},    5},   // previous-plant button hidden
        {"as built",       asBuilt,   {kLeft},                  5},
        {"as built",       asBuilt,   {kLeft, kRight},          0},   // no second character yet
        {"as built",       asBuilt,   {kLeft, kDown},           3},   // no tabs
        {"as built",       asBuilt,   {kLeft, kLeft},           9},
        {"as built",       asBuilt,   {kLeft, kLeft, kRight},   5},
        {"as built",       asBuilt,   {kLeft, kLeft, kDown},    10},
        {"as built",       asBuilt,   {kLeft, kLeft, kDown, kRight}, 5},  // no tabs
        {"as built",       asBuilt,   {kLeft, kLeft, kDown, kUp}, 9},
        {"as built",       asBuilt,   toSeasoning,              14},
        {"as built",       asBuilt,   then(toSeasoning, {kDown}), 3},
        {"as built",       asBuilt,   then(toSeasoning, {kUp}),   13},
        {"as built",       asBuilt,   then(toSeasoning, {kLeft}), 14},
        {"grown",          grown,     {kDown, kDown},           2},
        {"grown",          grown,     {kDown, kDown, kLeft},    3},
        {"grown",          grown,     {kDown, kDown, kLeft, kLeft}, 4},
        {"grown",          grown,     {kDown, kDown, kLeft, kLeft, kRight}, 3},
        {"grown",          grown,     {kDown, kDown, kLeft, kLeft, kLeft}, 5},
        {"grown",          grown,     {kDown, kDown, kLeft, kRight}, 2},
        {"grown",          grown,     {kDown, kDown, kUp},      1},
        {"emptied",        emptied,   {kDown},                  3},
        {"emptied",        emptied,   {kDown, kUp},             0},  // the lower slot is passed over
        {"grown, emptied", grownAndEmptied, {kDown},            2},
        {"grown, emptied", grownAndEmptied, {kDown, kUp},       0},
        {"grown, emptied", grownAndEmptied, {kDown, kLeft, kRight}, 2},
        {"with tabs",      withTabs,  {kLeft, kDown},           7},
        {"with tabs",      withTabs,  {kLeft, kDown, kRight},   8},
        {"with tabs",      withTabs,  {kLeft, kDown, kRight, kRight}, 0},
        {"with tabs",      withTabs,  {kLeft, kDown, kDown},    3},   // 4 hidden: the label
        {"with tabs",      withTabs,  {kLeft, kDown, kLeft},    10},
        {"with tabs",      withTabs,  {kLeft, kLeft, kDown, kRight}, 7},
        {"with tabs",      withTabs,  {kLeft, kDown, kUp},      5},
    };
    // clang-format on
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ", " << row.variant);
        openWithMarkers();
        row.setup(*this);
        keys(row.path);
        EXPECT_EQ(focusIndex(), row.to);
        EXPECT_EQ(visibleMarkers(), std::vector<int>{row.to});
    }
}

TEST_F(PlayFocusTest, TheCharacterMarkersStandByTheCharactersOfOneTwoOrThreeCharacterNames) {
    struct Row {
        int characters;
        engine::Vec2 first, second;
        bool secondMirrored;
    };
    const std::vector<Row> rows = {
        {1, {230, 514.33f}, {230, 514.33f}, true},
        {2, {128, 533.33f}, {491.67f, 533.33f}, false},
        {3, {128, 533.33f}, {230, 514.33f}, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.characters);
        openPlant(kPlantOptionCrops1, 0);
        play()->characterCount = row.characters;
        world().advance(3.05);
        EXPECT_EQ(marker(5)->getPosition(), row.first);
        EXPECT_EQ(marker(6)->getPosition(), row.second);
        EXPECT_EQ(marker(6)->isFlipX(), row.secondMirrored);
        EXPECT_EQ(marker(15)->getPosition(), engine::Vec2(535.67f, 514.33f));
        for (int mirrored : {4, 5, 7}) EXPECT_TRUE(marker(mirrored)->isFlipX()) << mirrored;
    }
}

TEST_F(PlayFocusTest, OkOnAToolSendsItFlyingExactlyAsATapWould) {
    openWithMarkers();
    const engine::Vec2 byTap = whereToolStartsWorking(upper());
    ASSERT_TRUE(advanceUntil([&] { return stage() == 1 && play()->isGrowFinished; }));

    openWithMarkers();
    Props* tool = upper();
    keys({kOk});
    EXPECT_EQ(tool->getState(), kPropStateTouched) << "picked up at once";
    ASSERT_TRUE(advanceUntil([&] { return tool->getState() == kPropStateDoing; }, 2));
    EXPECT_EQ(tool->getPosition(), byTap);
    ASSERT_TRUE(advanceUntil([&] { return stage() == 1 && play()->isGrowFinished; }));

    // The lower tool by its own marker.
    keys({kDown});
    Props* can = lower();
    ASSERT_TRUE(advanceUntil([&] { return can->getState() == kPropStateNormal; }, 2));
    keys({kOk});
    EXPECT_EQ(can->getState(), kPropStateTouched);
}

TEST_F(PlayFocusTest, WhenTheLowerSlotIsEmptiedTheHandGoesUpToTheUpperTool) {
    openWithMarkers(kPlantOptionCrops1, 0);
    keys({kDown});
    ASSERT_EQ(focusIndex(), 1);
    ASSERT_TRUE(growTo(play()->pestStage()));
    EXPECT_FALSE(play()->isOnScreen(lower()));
    EXPECT_EQ(visibleMarkers(), std::vector<int>{0});
    EXPECT_TRUE(world().logged("==>value = 1"));
}

TEST_F(PlayFocusTest, OkOnTheButtonsLeavesForHomeOrTheChosenCategory) {
    struct Row {
        std::vector<int> path;
        SceneType destination;
        PlantOption series;
    };
    const std::vector<int> toHome = {kLeft, kLeft};
    // clang-format off
    const std::vector<Row> rows = {
        {toHome,                                   kSceneTypeHome,     kPlantOptionCrops1},
        {{kLeft, kLeft, kDown},                    kSceneTypeMainMenu, kPlantOptionVegetable1},
        {{kLeft, kLeft, kDown, kDown},             kSceneTypeMainMenu, kPlantOptionFruit1},
        {{kLeft, kLeft, kDown, kDown, kDown},      kSceneTypeMainMenu, kPlantOptionFlower1},
        {{kLeft, kLeft, kDown, kDown, kDown, kDown}, kSceneTypeMainMenu, kPlantOptionCrops1},
        {{kLeft, kLeft, kDown, kDown, kDown, kDown, kDown}, kSceneTypeMainMenu, kPlantOptionQuelite},
    };
    // clang-format on
    for (const Row& row : rows) {
        openWithMarkers(kPlantOptionCrops1, 1);
        keys(row.path);
        keys({kOk});
        EXPECT_TRUE(play()->isLeaving());
        EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), row.destination);
        EXPECT_EQ(AppPreference::shareInstance()->currentOption, row.series);
    }
}

TEST_F(PlayFocusTest, TheDownloadOverlayTakesTheRemoteAndOkOrBackGivesItBackWhereItWas) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "Back" : "OK");
        openWithMarkers(kPlantOptionCrops1, 0);
        keys({kLeft, kLeft});
        ASSERT_EQ(focusIndex(), 9);
        EXPECT_FALSE(play()->checkExitImage("soybean_", "大豆", 0));
        ASSERT_NE(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
        EXPECT_TRUE(visibleMarkers().empty());
        keys({kDown, kRight, kUp});
        EXPECT_EQ(focusIndex(), 9) << "arrows do nothing underneath";

        if (byBack)
            world().back();
        else
            keys({kOk});
        world().frame();
        EXPECT_EQ(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
        EXPECT_FALSE(play()->isLeaving()) << "only the overlay closed";
        EXPECT_EQ(visibleMarkers(), std::vector<int>{9});
        keys({kDown});
        EXPECT_EQ(focusIndex(), 10);
    }
}

}  // namespace
}  // namespace florimo_test
