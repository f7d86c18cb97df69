// The home screen: its focus map by remote keys, what OK does on each point, the language toggle,
// the first-start message box, and the one attention swell at a time.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/menu.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture.h"
#include "menu/GardenProgress.h"
#include "screens/LoadingLayer.h"
#include "screens/MessageBoxLayer.h"
#include "support/screens_fixture.h"

namespace florimo_test {
namespace {

// Fixture for the screen's six focus points, 200 to 205. The key paths start from 201, so they
// hold only for a freshly opened screen.
class HomeScreenTest : public ScreensTest {
  protected:
    // From the fruits (the point that holds the focus when the screen opens) to every point.
    const std::map<int, std::vector<int>> pathTo = {
        {200, {kUp}},          {201, {}}, {202, {kRight}}, {203, {kDown}}, {204, {kRight, kDown}},
        {205, {kLeft, kLeft}},
    };

    engine::Node* child(int tag) const { return home()->getChildByTag(tag); }
    // The buttons are children of the menu node, not of the screen itself, so the lookup takes two
    // steps and needs an open home screen.
    engine::Node* button(int tag) const { return child(HomeLayer::kMenuTag)->getChildByTag(tag); }
    // The width of the picture a language-dependent node shows (30 Chinese, 40 English in the kit).
    float widthOf(int tag) const { return child(tag) ? child(tag)->getContentSize().width : -1; }
};

// Six points with four directions make 24 rows. The map is not symmetric: left from 201 leads to
// 200, but left from 200 leads to 205, and down on 203, 204 and 205 stays where it is.
TEST_F(HomeScreenTest, EveryFocusPointMovesAlongItsMapInEachDirection) {
    struct Row {
        int from, key, to;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {200, kUp, 200},    {200, kLeft, 205},  {200, kDown, 201},  {200, kRight, 201},
        {201, kUp, 200},    {201, kLeft, 200},  {201, kDown, 203},  {201, kRight, 202},
        {202, kUp, 200},    {202, kLeft, 201},  {202, kDown, 204},  {202, kRight, 203},
        {203, kUp, 201},    {203, kLeft, 202},  {203, kDown, 203},  {203, kRight, 204},
        {204, kUp, 202},    {204, kLeft, 203},  {204, kDown, 204},  {204, kRight, 205},
        {205, kUp, 202},    {205, kLeft, 204},  {205, kDown, 205},  {205, kRight, 200},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "from " << row.from << " key " << row.key);
        [&] {  // an ASSERT ends this row only: the next rows still run
            // Opened anew for each row, so that the focus is back on 201 and the path applies.
            openHome();
            ASSERT_EQ(focusTag(), 201);
            keys(pathTo.at(row.from));
            // Confirms the path arrived before the tested key is pressed. For 204, right goes to
            // 202 and down to 204; a broken path then stops the row here and is not mistaken for a
            // wrong move.
            ASSERT_EQ(focusTag(), row.from);
            keys({row.key});
            EXPECT_EQ(focusTag(), row.to);
            EXPECT_EQ(visibleHands(), std::vector<int>{row.to}) << "one hand, on the focused point";
        }();
    }
}

TEST_F(HomeScreenTest, OkOnACategoryPointOpensItsFirstSeriesThroughLoading) {
    struct Row {
        int point;
        PlantOption series;
    };
    // Point 200 is absent because OK there switches the language and opens no series.
    const std::vector<Row> rows = {
        {201, kPlantOptionFruit1},  {202, kPlantOptionVegetable1}, {203, kPlantOptionFlower1},
        {204, kPlantOptionQuelite}, {205, kPlantOptionCrops1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.point);
        [&] {  // an ASSERT ends this row only: the next rows still run
            openHome();
            keys(pathTo.at(row.point));
            // Clears what opening and moving logged, so the front entry is the first sound action
            // caused by OK.
            world().clearSounds();
            keys({kOk});
            // The choice and the scene type are already stored when the key returns; the loading
            // layer is looked for one frame later.
            EXPECT_EQ(AppPreference::shareInstance()->currentOption, row.series);
            EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), kSceneTypeMainMenu);
            // Ends the row on an empty log, because front() needs at least one entry.
            ASSERT_FALSE(world().soundLog().empty());
            EXPECT_EQ(world().soundLog().front(), "pauseBackgroundMusic");
            world().frame();
            EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr);
        }();
    }
}

// A child taps the big word under a crate: it opens the crate's category, in either language
// (whose name pictures differ in size), near its far end as at its middle.
TEST_F(HomeScreenTest, TheNameUnderACrateOpensItsCategoryLikeTheCrate) {
    const PlantOption series[] = {kPlantOptionVegetable1, kPlantOptionFruit1, kPlantOptionQuelite,
                                  kPlantOptionFlower1, kPlantOptionCrops1};
    for (int language : {1, 0}) {
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(testing::Message() << "language " << language << " name " << 12 + i);
            openHome();
            if (DataCenter::shareInstance()->language != language) home()->lanuageBtClick(nullptr);
            AppPreference::shareInstance()->currentOption = kPlantOptionFlower2;
            const engine::Rect name = child(12 + i)->boundingBox();
            world().tap(name.maxX() - 2, name.midY());
            EXPECT_EQ(AppPreference::shareInstance()->currentOption, series[i]);
            world().frame();
            EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr);
        }
    }
}

TEST_F(HomeScreenTest, TheLanguageToggleSwitchesEveryLanguagePictureAndBackByKeyAndByTouch) {
    openHome();
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    // Checks the whole language state at once, so a picture or sheet left behind in the old
    // language fails. Language 1 is Chinese and 0 is English, while the toggle counts the other
    // way: index 0 for Chinese, 1 for English.
    auto expectLanguage = [&](int language) {
        const float width = language == 1 ? 30 : 40;
        EXPECT_EQ(DataCenter::shareInstance()->language, language);
        for (int tag = 10; tag <= 16; ++tag) EXPECT_EQ(widthOf(tag), width) << "tag " << tag;
        EXPECT_EQ(home()->getLanguageToggle()->getSelectedIndex(), language == 1 ? 0u : 1u);
        // Only the shown language's name sheet stays in the cache.
        EXPECT_EQ(frames->hasSpriteFrame("shucai_ch.png"), language == 1);
        EXPECT_EQ(frames->hasSpriteFrame("shucai_en.png"), language == 0);
    };
    expectLanguage(1);
    // Up leads from 201 to the toggle at 200. The focus stays there, so the way back below needs
    // OK alone.
    keys({kUp, kOk});
    expectLanguage(0);
    EXPECT_EQ(focusTag(), 200) << "the hand stays on the toggle";
    keys({kOk});
    expectLanguage(1);

    // A touch flips the toggle's picture itself first; the screen follows it the same way.
    engine::MenuItemToggle* toggle = home()->getLanguageToggle();
    // Measured once and used for both taps; its centre has to hit the toggle in either language.
    const engine::Rect box = toggle->boundingBox();
    world().tap(box.midX(), box.midY());
    expectLanguage(0);
    world().tap(box.midX(), box.midY());
    expectLanguage(1);
}

TEST_F(HomeScreenTest, TheFirstStartBoxAppearsOnlyOnTheVeryFirstStart) {
    // Goes through the real launch instead of openHome(), because the box depends on the stored
    // first-start flag.
    world().launch();
    world().advance(2.4);
    ASSERT_NE(home(), nullptr);
    EXPECT_NE(dynamic_cast<MessageBoxLayer*>(child(HomeLayer::kMessageBoxTag)), nullptr);
    EXPECT_TRUE(visibleHands().empty()) << "the box has the remote, the screen shows no hand";
    // The flag is already cleared while the box is still open, before anything is pressed.
    EXPECT_FALSE(AppPreference::shareInstance()->getIsFirstStart());
    // If these keys reached the screen, the focus would go 200, 205, 205, 200 and end on the
    // toggle, so finding 201 proves they were held back.
    keys({kUp, kLeft, kDown, kRight});
    EXPECT_EQ(focusTag(), 201) << "arrows do nothing under the box";

    // The box opens the first vegetables, although the focus beneath it is on the fruits, whose
    // own OK would give kPlantOptionFruit1.
    keys({kOk});
    EXPECT_EQ(AppPreference::shareInstance()->currentOption, kPlantOptionVegetable1);
    EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), kSceneTypeMainMenu);
    world().advance(3.1);
    ASSERT_NE(menu(), nullptr);
    EXPECT_EQ(menu()->getShownCategory(), 10);

    // The cleared flag survives the restart, so the same launch now shows the hand and no box.
    world().restartProgram();
    world().launch();
    world().advance(2.4);
    ASSERT_NE(home(), nullptr);
    EXPECT_EQ(child(HomeLayer::kMessageBoxTag), nullptr);
    EXPECT_EQ(visibleHands(), std::vector<int>{201}) << "the hand stands on the fruits";
    keys({kRight});
    EXPECT_EQ(focusTag(), 202);
}

TEST_F(HomeScreenTest, OneButtonAtATimeSwellsAndTheChainGoesOnForever) {
    openHome();
    // A button counts as swelling while it has a running action. The loop requires exactly one
    // such button at the start of each cycle.
    auto swelling = [&] {
        std::vector<int> tags;
        for (int tag = 17; tag <= 21; ++tag)
            if (button(tag)->getNumberOfRunningActions() > 0) tags.push_back(tag);
        return tags;
    };
    std::set<int> picked;
    for (int cycle = 0; cycle < 12; ++cycle) {
        const std::vector<int> now = swelling();
        ASSERT_EQ(now.size(), 1u) << "cycle " << cycle;
        // Taken once per cycle, so both scale checks measure the button that began the swell and
        // not whichever one is active later.
        engine::Node* b = button(now.front());
        world().advance(2.0);
        EXPECT_NEAR(b->getScale(), 1.2f, 0.01f) << "swollen after 2 s";
        world().advance(2.0);
        EXPECT_NEAR(b->getScale(), 1.0f, 0.01f) << "back after 4 s";
        // With the two steps of 2 seconds this makes 5.5 seconds a cycle and 66 for all twelve, by
        // which time the next swell must be under way. A drift in the chain would move the scale
        // checks off the peak and the end of the swell.
        world().advance(1.5);
        picked.insert(now.front());
    }
    // The set folds repeats, so this asks for at least two different buttons over twelve picks,
    // not for all five.
    EXPECT_GT(picked.size(), 1u) << "the button is picked at random";
}

// The garden's progress is read once a visit: a damaged file is reported once, not again for the
// plate or on a language switch.
TEST_F(HomeScreenTest, TheProgressFileIsReadOnceWhenTheScreenOpens) {
    writeTextFile(world().storage() + GardenProgress::kFileName, "not a progress file\n");
    const std::string damaged = "progress: " + world().storage() + GardenProgress::kFileName + " is damaged";
    auto reports = [&] {
        const std::vector<std::string> lines = world().logLines();
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& line) { return line.find(damaged) == 0; });
    };
    world().clearLog();
    openHome();
    EXPECT_EQ(reports(), 1);
    keys({kUp, kOk, kOk});  // English and back
    home()->lanuageBtClick(nullptr);
    EXPECT_EQ(reports(), 1);
}

TEST_F(HomeScreenTest, LeavingTheScreenLetsGoOfTheRemote) {
    HomeLayer* layer = openHome();
    EXPECT_TRUE(isListeningToRemote(layer));
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
    // Holds a reference across the scene change in the next frame, so the layer still exists when
    // it is asked about the remote. The check therefore shows that leaving the screen ends the
    // listening, not the destruction of the layer.
    engine::RefPtr<HomeLayer> kept(layer);
    world().frame();
    EXPECT_FALSE(isListeningToRemote(layer));
}

}  // namespace
}  // namespace florimo_test
