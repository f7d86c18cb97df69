// The play screen's remote control: no keys in its first 3 s, then the 16 markers and their map
// with the steps over controls that cannot be used (hidden plant buttons, an emptied lower slot,
// no tabs in English), OK acting on the control under the hand, and the overlay's hand-back.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "screens/PlantInfo.h"
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

// Tests open the screen with openWithMarkers, press keys, then read the result in two ways:
// focusIndex tells which control the screen holds as focused, visibleMarkers tells which hands are
// drawn. A marker is found by its tag, kFocusTagBase plus its index, so the numbers in the tests
// are those indexes.
class PlayFocusTest : public PlayTest {
  protected:
    // A plant's play screen with its markers built.
    void openWithMarkers(PlantOption option = kPlantOptionCrops1, int plant = 0) {
        // Advancing 3.05 s goes just past the three seconds without keys, at the end of which the
        // markers appear. A failed ASSERT here returns from this helper only, and the calling test
        // runs on.
        openPlant(option, plant);
        world().advance(3.05);
        ASSERT_NE(marker(0), nullptr);
    }
    // The result is null both when no child has the tag and when that child is not a PlantInfo, so
    // a null marker(0) serves as the sign that the markers are not built yet.
    PlantInfo* marker(int index) const {
        return dynamic_cast<PlantInfo*>(play()->getChildByTag(ContentLayer::kFocusTagBase + index));
    }
    // Subtracting the tag base gives the index: a tag of kFocusTagBase + 9 yields 9. With no
    // focused item the result is -1, which matches no marker.
    int focusIndex() const {
        return play()->focusItem ? play()->focusItem->getTag() - ContentLayer::kFocusTagBase : -1;
    }
    // Indexes come out in ascending order. Comparing the whole list with a single index also
    // catches a hand left behind: a move from 0 to 3 that failed to hide the old marker would give
    // {0, 3}.
    std::vector<int> visibleMarkers() const {
        std::vector<int> shown;
        for (int i = 0; i < ContentLayer::kFocusCount; ++i)
            if (marker(i) && marker(i)->isVisible()) shown.push_back(i);
        return shown;
    }

  public:
    // These two are public because the setup lambdas call them through a PlayFocusTest reference.
    // A test body belongs to a derived class, and C++ does not let it reach protected members
    // through a base reference.
    void showPlantButtons() {
        play()->prePlantItem->setVisible(true);
        play()->nextPlantItem->setVisible(true);
    }
    // Takes the lower tool off the screen directly, so the empty slot can be tried without growing
    // the plant to the stage that empties it.
    void emptyLowerSlot() { play()->propSprite2->removeFromParent(); }
};

TEST_F(PlayFocusTest, KeysDoNothingForThreeSecondsThenTheHandStandsByTheUpperTool) {
    openPlant(kPlantOptionCrops1, 0);
    // The clock stands 0.1 s short of the limit. The next step of 0.15 s brings it to 3.05 s, so
    // the two halves of the test lie on either side of the three seconds.
    world().advance(2.9);
    // Both keys would leave a trace if they were taken: Down would put the hand on marker 1 and OK
    // would send a tool. After the wait the hand must still be at 0, so the early Down was not
    // kept for later either.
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

// A step towards a control that cannot be used goes on to another one. In the grown and emptied
// variant Down from 0 passes the empty slot 1 and lands on 2; in English Down from 5 finds no tab
// 7 and lands on 3. Each row gives the keys and the one marker that must show at the end.
TEST_F(PlayFocusTest, EveryVariantOfTheScreenLeadsTheHandToAControlThatCanBeUsed) {
    using Setup = std::function<void(PlayFocusTest&)>;
    const Setup asBuilt = [](PlayFocusTest&) {};
    const Setup grown = [](PlayFocusTest& t) { t.showPlantButtons(); };
    const Setup emptied = [](PlayFocusTest& t) { t.emptyLowerSlot(); };
    const Setup grownAndEmptied = [](PlayFocusTest& t) {
        t.showPlantButtons();
        t.emptyLowerSlot();
    };
    struct Plant {
        const char* name;
        PlantOption option;
        int index;
        int language;  // 1 Chinese (with the tabs), 0 English (without)
    };
    const Plant corn{"玉米", kPlantOptionCrops1, 0, 1};
    const Plant cornInEnglish{"Corn", kPlantOptionCrops1, 0, 0};
    const Plant pear{"梨", kPlantOptionFruit2, 4, 1};
    const Plant tomato{"西红柿", kPlantOptionVegetable1, 2, 1};
    struct Row {
        Plant plant;
        const char* variant;
        Setup setup;
        std::vector<int> path;  // from marker 0
        int to;
    };
    // Two steps left reach Home, marker 9, and the five steps down pass 10, 11, 12 and 13 to end
    // on 14.
    const std::vector<int> toSeasoning = {kLeft, kLeft, kDown, kDown, kDown, kDown, kDown};
    // The path is taken by value, so toSeasoning stays as it is and can be extended again by the
    // next row. Adding one kDown gives eight keys.
    auto then = [](std::vector<int> path, std::initializer_list<int> more) {
        path.insert(path.end(), more);
        return path;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {corn,          "as built", asBuilt,   {},                       0},
        {corn,          "as built", asBuilt,   {kUp},                    0},
        {corn,          "as built", asBuilt,   {kRight},                 0},
        {corn,          "as built", asBuilt,   {kDown},                  1},
        {corn,          "as built", asBuilt,   {kDown, kUp},             0},
        {corn,          "as built", asBuilt,   {kDown, kDown},           3},   // next-plant button hidden
        {corn,          "as built", asBuilt,   {kDown, kDown, kRight},   1},   // 2 hidden: the lower tool
        {corn,          "as built", asBuilt,   {kDown, kDown, kUp},      1},
        {corn,          "as built", asBuilt,   {kDown, kDown, kLeft},    5},   // previous-plant button hidden
        {corn,          "as built", asBuilt,   {kLeft},                  5},
        {corn,          "as built", asBuilt,   {kLeft, kRight},          6},
        {corn,          "as built", asBuilt,   {kLeft, kRight, kRight},  0},   // no third character
        {corn,          "as built", asBuilt,   {kLeft, kRight, kLeft},   5},
        {corn,          "as built", asBuilt,   {kLeft, kRight, kDown},   8},
        {corn,          "as built", asBuilt,   {kLeft, kDown},           7},
        {corn,          "as built", asBuilt,   {kLeft, kDown, kRight},   8},
        {corn,          "as built", asBuilt,   {kLeft, kDown, kRight, kRight}, 0},
        {corn,          "as built", asBuilt,   {kLeft, kDown, kRight, kUp}, 6},
        {corn,          "as built", asBuilt,   {kLeft, kDown, kDown},    3},   // 4 hidden: the label
        {corn,          "as built", asBuilt,   {kLeft, kDown, kLeft},    10},
        {corn,          "as built", asBuilt,   {kLeft, kDown, kUp},      5},
        {corn,          "as built", asBuilt,   {kLeft, kLeft},           9},
        {corn,          "as built", asBuilt,   {kLeft, kLeft, kRight},   5},
        {corn,          "as built", asBuilt,   {kLeft, kLeft, kDown},    10},
        {corn,          "as built", asBuilt,   {kLeft, kLeft, kDown, kRight}, 7},
        {corn,          "as built", asBuilt,   {kLeft, kLeft, kDown, kUp}, 9},
        {corn,          "as built", asBuilt,   toSeasoning,              14},
        {corn,          "as built", asBuilt,   then(toSeasoning, {kDown}), 3},
        {corn,          "as built", asBuilt,   then(toSeasoning, {kUp}),   13},
        {corn,          "as built", asBuilt,   then(toSeasoning, {kLeft}), 14},
        {corn,          "grown",    grown,     {kDown, kDown},           2},
        {corn,          "grown",    grown,     {kDown, kDown, kLeft},    3},
        {corn,          "grown",    grown,     {kDown, kDown, kLeft, kLeft}, 4},
        {corn,          "grown",    grown,     {kDown, kDown, kLeft, kLeft, kRight}, 3},
        {corn,          "grown",    grown,     {kDown, kDown, kLeft, kLeft, kLeft}, 5},
        {corn,          "grown",    grown,     {kDown, kDown, kLeft, kRight}, 2},
        {corn,          "grown",    grown,     {kDown, kDown, kUp},      1},
        {corn,          "grown",    grown,     {kLeft, kDown, kDown},    4},
        {corn,          "emptied",  emptied,   {kDown},                  3},
        {corn,          "emptied",  emptied,   {kDown, kUp},             0},   // the lower slot is passed over
        {corn,          "grown, emptied", grownAndEmptied, {kDown},      2},
        {corn,          "grown, emptied", grownAndEmptied, {kDown, kUp}, 0},
        {corn,          "grown, emptied", grownAndEmptied, {kDown, kLeft, kRight}, 2},
        {cornInEnglish, "no tabs",  asBuilt,   {kLeft, kDown},           3},
        {cornInEnglish, "no tabs",  asBuilt,   {kLeft, kRight, kDown},   3},
        {cornInEnglish, "no tabs",  asBuilt,   {kLeft, kLeft, kDown, kRight}, 5},
        {cornInEnglish, "no tabs",  asBuilt,   {kLeft, kRight},          6},
        {pear,          "one character", asBuilt, {kLeft, kRight},       0},
        {pear,          "one character", asBuilt, {kLeft, kDown},        7},
        {tomato,        "three characters", asBuilt, {kLeft, kRight},    6},
        {tomato,        "three characters", asBuilt, {kLeft, kRight, kRight}, 15},
        {tomato,        "three characters", asBuilt, {kLeft, kRight, kRight, kRight}, 0},
        {tomato,        "three characters", asBuilt, {kLeft, kRight, kRight, kLeft}, 6},
        {tomato,        "three characters", asBuilt, {kLeft, kRight, kRight, kDown}, 8},
    };
    // clang-format on
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ", " << row.plant.name << ", " << row.variant);
        // The language is set before the screen opens, because the tabs are there in Chinese and
        // absent in English.
        DataCenter::shareInstance()->language = row.plant.language;
        openWithMarkers(row.plant.option, row.plant.index);
        // The variant is applied after the markers exist and before the first key, so the steps
        // meet the controls in their changed state.
        row.setup(*this);
        keys(row.path);
        // The focused item and the drawn hand are checked apart: the first could be right while
        // the old marker stays visible or the new one stays hidden.
        EXPECT_EQ(focusIndex(), row.to);
        EXPECT_EQ(visibleMarkers(), std::vector<int>{row.to});
    }
}

TEST_F(PlayFocusTest, TheCharacterMarkersStandByTheCharactersOfOneTwoOrThreeCharacterNames) {
    struct Row {
        PlantOption option;
        int index;
        int characters;
        // These are the places of markers 5 and 6. With one character both share (230, 514.33).
        // With three, marker 6 takes that same place for the middle character, and marker 15 is
        // the one for the third.
        engine::Vec2 first, second;
        bool secondMirrored;
    };
    const std::vector<Row> rows = {
        {kPlantOptionFruit2, 4, 1, {230, 514.33f}, {230, 514.33f}, true},       // 梨
        {kPlantOptionCrops1, 0, 2, {128, 533.33f}, {491.67f, 533.33f}, false},  // 玉米
        {kPlantOptionVegetable1, 2, 3, {128, 533.33f}, {230, 514.33f}, true},   // 西红柿
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.characters);
        [&] {  // an ASSERT ends this row only: the next rows still run
            openWithMarkers(row.option, row.index);
            ASSERT_EQ(play()->characterCount, row.characters);
            EXPECT_EQ(marker(5)->getPosition(), row.first);
            EXPECT_EQ(marker(6)->getPosition(), row.second);
            EXPECT_EQ(marker(6)->isFlipX(), row.secondMirrored);
            // Marker 15 has the same place in every row, also for names with fewer than three
            // characters, where the hand cannot step onto it.
            EXPECT_EQ(marker(15)->getPosition(), engine::Vec2(535.67f, 514.33f));
            for (int mirrored : {4, 5, 7}) EXPECT_TRUE(marker(mirrored)->isFlipX()) << mirrored;
        }();
    }
}

// The proof that OK acted is the usage event the control sends to the host. The tomato is used
// because its three characters give a target for markers 5, 6 and 15 alike.
TEST_F(PlayFocusTest, OkOnACharacterATabOrTheEnglishNameActsAsATouchOnIt) {
    struct Row {
        const char* control;
        std::vector<int> path;
        const char* event;
    };
    const std::vector<Row> rows = {
        {"first character", {kLeft}, "Chinese_Miaohong"},
        {"second character", {kLeft, kRight}, "Chinese_Miaohong"},
        {"third character", {kLeft, kRight, kRight}, "Chinese_Miaohong"},
        {"rhyme tab", {kLeft, kDown}, "Chinese_Carers"},
        {"encyclopaedia tab", {kLeft, kDown, kRight}, "Chinese_rhymes"},
        {"English name", {kDown, kDown}, "English_read"},
    };
    // The tomato's characters with their writing frames, packaged with the app.
    const PlantEntry* tomato = findPlantOfSeries(kPlantOptionVegetable1, PlantType(2));
    ASSERT_NE(tomato, nullptr);
    // Frames are numbered from 1 up to and including the syllable's frame count. The folder is the
    // stem without its underscore, while the file keeps it: a stem like "soybean_" would give
    // soybean/soybean_1.png.
    for (int k = 0; k < 3; ++k) {
        const std::string stem = tomato->syllableStems[k];
        const std::string prefix = world().resources() + "/Images/vegetable1/" +
                                   DataCenter::replaceStr(stem, "_", "", -1) + "/" + stem;
        for (int frame = 1; frame <= tomato->frameCounts[k]; ++frame)
            writeTestPng(prefix + std::to_string(frame) + ".png", 90, 90);
    }
    for (const Row& row : rows) {
        SCOPED_TRACE(row.control);
        openWithMarkers(kPlantOptionVegetable1, 2);
        keys(row.path);
        // Calls made while opening the screen and walking to the control are dropped here, so an
        // event found below can come only from the OK.
        world().clearHostCalls();
        keys({kOk});
        const std::vector<std::string> events = world().hostCallsNamed("sendUmengEvent");
        // The event has to be among those sent; other events beside it do not fail the row.
        EXPECT_NE(std::find(events.begin(), events.end(), row.event), events.end());
    }
}

TEST_F(PlayFocusTest, OkOnAToolSendsItFlyingExactlyAsATapWould) {
    openWithMarkers();
    // The first round uses a tap to learn the place where the tool starts to work. That place is
    // the measure for the round with OK, so no coordinates are written down here.
    const engine::Vec2 byTap = whereToolStartsWorking(upper());
    ASSERT_TRUE(advanceUntil([&] { return stage() == 1 && play()->isGrowFinished; }));

    // Opening the plant again puts it back at its first stage with the tools at home. The tool is
    // fetched after this call because it belongs to the newly opened screen.
    openWithMarkers();
    Props* tool = upper();
    keys({kOk});
    EXPECT_EQ(tool->getState(), kPropStateTouched) << "picked up at once";
    // The position is compared only once the state is kPropStateDoing, which is when the flight
    // has ended; earlier the tool would still be on its way.
    ASSERT_TRUE(advanceUntil([&] { return tool->getState() == kPropStateDoing; }, 2));
    EXPECT_EQ(tool->getPosition(), byTap);
    ASSERT_TRUE(advanceUntil([&] { return stage() == 1 && play()->isGrowFinished; }));

    // The lower tool by its own marker.
    keys({kDown});
    Props* can = lower();
    // A tool takes a command only at rest, so the test waits for the can to be in its normal state
    // before pressing OK.
    ASSERT_TRUE(advanceUntil([&] { return can->getState() == kPropStateNormal; }, 2));
    keys({kOk});
    EXPECT_EQ(can->getState(), kPropStateTouched);
}

// The hand is put on marker 1 first, since the case matters only when the focused control itself
// disappears. No key is pressed after that: the move from 1 to 0 has to come from the screen.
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
    // From marker 9 each further Down reaches the next category button, so the rows walk through
    // markers 9 to 14 in order.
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
        // Two of the rows expect kPlantOptionCrops1, the series already open, so the series alone
        // could not tell Home from the crops button. The destination scene separates them.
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
        // The soybean pictures are not there, so the check returns false and puts the download
        // overlay on the screen as a child.
        EXPECT_FALSE(play()->checkExitImage("soybean_", "大豆", 0));
        ASSERT_NE(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
        // No hand is drawn under the overlay, yet focusItem keeps its value, which is why
        // focusIndex can still give 9 below and the hand can return to the same control.
        EXPECT_TRUE(visibleMarkers().empty());
        keys({kDown, kRight, kUp});
        EXPECT_EQ(focusIndex(), 9) << "arrows do nothing underneath";

        if (byBack)
            world().back();
        else
            keys({kOk});
        // The overlay is looked for only after one more frame, which gives its removal time to
        // take effect.
        world().frame();
        EXPECT_EQ(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
        EXPECT_FALSE(play()->isLeaving()) << "only the overlay closed";
        EXPECT_EQ(visibleMarkers(), std::vector<int>{9});
        // A step from 9 to 10 shows that the play screen really listens again and has not merely
        // drawn its hand.
        keys({kDown});
        EXPECT_EQ(focusIndex(), 10);
    }
}

}  // namespace
}  // namespace florimo_test
