// The scene flow: launch, welcome, home, the loading hub and where it leads, and the scene changes
// of the home, menu and play screens.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "engine/director.h"
#include "engine/menu.h"
#include "engine/sound_engine.h"
#include "menu/HomeLayer.h"
#include "menu/MenuLayer.h"
#include "play/ContentLayer.h"
#include "screens/LoadingLayer.h"
#include "screens/ZelkinLayer.h"
#include "support/game_fixture.h"

namespace {

using florimo_test::GameTest;

// Runs the game in the world that GameTest supplies and checks which layer each step leads to. A
// test launches, asks AppManager for a scene or calls a layer's handler itself, then steps frames
// or seconds and looks at the layer on screen. The loading screen takes its destination from
// AppPreference and the plant from AppManager, so the tests that ask for it directly store what
// they need first. These singletons, the sound log and the host calls carry over from step to
// step, which is why tests clear the logs before checking what one step did. Loops that launch in
// each row restart the program at the row's end.
class SceneFlowTest : public GameTest {
  protected:
    // Launched and past the welcome screen.
    void launchToHome() {
        world().launch();
        // The welcome screen stays 2.3 s, so 2.4 s is just enough to leave it.
        world().advance(2.4);
        // A failed ASSERT returns from this helper only; the calling test still goes on.
        ASSERT_NE(world().layerAs<HomeLayer>(), nullptr);
    }

    std::string layerName() const {
        engine::Node* layer = world_->layer();
        // The tables compare this text with layer names. With no layer it is empty, so a check
        // fails with a message instead of reading through null.
        return layer ? layer->describe() : "";
    }

    // A button stand-in: the handlers read only the sender's tag.
    static engine::RefPtr<engine::Node> sender(int tag) {
        // Callers pass sender(tag).get(): the temporary RefPtr keeps the node alive until the
        // handler call has returned, and no longer.
        engine::RefPtr<engine::Node> node(engine::Node::create());
        node->setTag(tag);
        return node;
    }

    bool soundRecorded(const std::string& entry) const {
        // The entry must match whole, file path included. The log keeps growing until
        // clearSounds(), so a check on one step alone needs the log cleared before it.
        for (const std::string& s : world_->soundLog())
            if (s == entry) return true;
        return false;
    }
};

TEST_F(SceneFlowTest, LaunchShowsWelcomeThenHomeAfterTwoPointThreeSeconds) {
    world().launch();
    EXPECT_NE(world().layerAs<ZelkinLayer>(), nullptr);
    EXPECT_EQ(AppManager::shareInstance()->getCurrentSceneType(), kSceneTypeWelcome);

    // 2.25 s is just short of the welcome's 2.3 s and 0.1 s more makes 2.35 s, so the change is
    // pinned between the two.
    world().advance(2.25);
    EXPECT_NE(world().layerAs<ZelkinLayer>(), nullptr) << "the welcome screen stays 2.3 s";
    world().advance(0.1);
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);
    EXPECT_EQ(AppManager::shareInstance()->getCurrentSceneType(), kSceneTypeHome);

    // Nothing the welcome screen scheduled runs again.
    world().advance(5);
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);
}

TEST_F(SceneFlowTest, SceneTypesOutsideOneToFiveChangeNothing) {
    launchToHome();
    engine::Scene* home = world().scene();
    // 0 and 6 lie directly beside the valid range of 1 to 5; -1 and 100 lie further out.
    for (int type : {0, 6, -1, 100}) {
        SCOPED_TRACE(type);
        AppManager::shareInstance()->runSceneWithId(SceneType(type));
        // A requested scene shows only after a frame. Without this step the old scene would still
        // be there and the check would pass whatever the call did.
        world().frame();
        // The scene pointer is compared, not the layer's type, so a freshly built second home
        // screen would fail too.
        EXPECT_EQ(world().scene(), home);
        EXPECT_EQ(AppManager::shareInstance()->getCurrentSceneType(), kSceneTypeHome);
    }
}

// One trip through the loading screen: the three values stored beforehand and the text that
// describe() must give for the layer it ends on.
struct LoadingCase {
    SceneType destination;
    PlantOption series;
    int plant;
    const char* layer;
};

TEST_F(SceneFlowTest, LoadingLeadsToTheStoredDestinationWithTheStoredPlantAfterThreeSeconds) {
    const LoadingCase cases[] = {
        {kSceneTypeMainMenu, kPlantOptionFruit1, 0, "MenuLayer"},
        {kSceneTypeHome, kPlantOptionQuelite, 0, "HomeLayer"},
        {kSceneTypeMainPlay, kPlantOptionCrops1, 2, "MainPlayLayerCrop1"},
        {kSceneTypeMainPlay, kPlantOptionVegetable1, 7, "MainPlayLayerVegetables1"},
        {kSceneTypeMainPlay, kPlantOptionQuelite, 5, "MainPlayLayerQuelite"},
    };
    // One launch serves all rows. Each row starts where the one before ended, so loading is
    // entered from the home and menu screens and from play layers as well.
    launchToHome();
    for (const LoadingCase& c : cases) {
        SCOPED_TRACE(c.layer);
        [&] {  // an ASSERT ends this row only: the next rows still run
            AppPreference::shareInstance()->currentOption = c.series;
            AppPreference::shareInstance()->setLoadSceneType(c.destination);
            // The plant is stored here and the scene call below names none, so the check that
            // follows shows that going to the loading screen does not reset it.
            AppManager::shareInstance()->setMainPlaySceneID(PlantType(c.plant));
            AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
            world().frame();
            ASSERT_NE(world().layerAs<LoadingLayer>(), nullptr);
            EXPECT_EQ(AppManager::shareInstance()->getMainPlaySceneID(), c.plant)
                << "loading keeps the plant";

            world().advance(2.95);
            EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr) << "the wait is 3 s";
            world().advance(0.1);
            EXPECT_EQ(layerName(), c.layer);
            EXPECT_EQ(AppManager::shareInstance()->getCurrentSceneType(), c.destination);
            // Only the three play rows end on a ContentLayer. For the menu and home rows the cast
            // gives null and the plant check is left out.
            if (auto* play = world().layerAs<ContentLayer>()) {
                EXPECT_EQ(play->plantType, c.plant);
            }
            EXPECT_TRUE(world().logged("secendId = " + std::to_string(c.plant)));
        }();
    }
}

TEST_F(SceneFlowTest, EachSeriesOpensItsOwnPlayLayer) {
    // The position in this table is the series' number in PlantOption: series 4, for example, must
    // open MainPlayLayerFlower1. The loop runs to kPlantOptionCount, so a new series needs its
    // entry here, in the same order as the enum.
    const char* const layers[] = {
        "MainPlayLayerVegetables1", "MainPlayLayerVegetable2", "MainPlayLayerFruit1",
        "MainPlayLayerFruit2",      "MainPlayLayerFlower1",    "MainPlayLayerFlower2",
        "MainPlayLayerCrop1",       "MainPlayLayerCrops2",     "MainPlayLayerQuelite"};
    world().launch();
    for (int series = 0; series < kPlantOptionCount; ++series) {
        SCOPED_TRACE(layers[series]);
        AppPreference::shareInstance()->currentOption = PlantOption(series);
        // With the plant given in the call, the play scene opens directly, without the loading
        // screen and its 3 s.
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(3));
        world().frame();
        EXPECT_EQ(layerName(), layers[series]);
        auto* play = world().layerAs<ContentLayer>();
        ASSERT_NE(play, nullptr);
        EXPECT_EQ(play->plantType, 3);
        EXPECT_EQ(AppManager::shareInstance()->getMainPlaySceneID(), 3);
        EXPECT_TRUE(world().logged("MainPlaySceneID = 3"));
        EXPECT_TRUE(world().logged("option = " + std::to_string(series)));
    }
}

TEST_F(SceneFlowTest, LoadingScreenSilencesTheMusicOfTheHomeScreen) {
    launchToHome();
    // The music must have started before its stop means anything. The log is then cleared, so that
    // the stop found below belongs to the loading screen.
    EXPECT_TRUE(soundRecorded("playBackgroundMusic Sound/common/bg.mp3"));
    world().clearSounds();

    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeHome);
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
    world().frame();
    EXPECT_TRUE(soundRecorded("stopBackgroundMusic"));
    // The log shows that the stop was asked for; this shows that the engine's own state followed.
    EXPECT_FALSE(engine::SoundEngine::shared()->isBackgroundMusicPlaying());
}

// A home button's tag, the series its handler must store and the category number the menu must
// then report. The categories do not follow the order of the tags: 19 leads to 14, while 20 leads
// to 12.
struct CategoryCase {
    int buttonTag;
    PlantOption series;
    int shownCategory;
};

TEST_F(SceneFlowTest, HomeCategoryButtonStoresTheFirstSeriesAndLeadsThroughLoadingToTheMenu) {
    const CategoryCase cases[] = {
        {17, kPlantOptionVegetable1, 10}, {18, kPlantOptionFruit1, 11}, {19, kPlantOptionQuelite, 14},
        {20, kPlantOptionFlower1, 12},    {21, kPlantOptionCrops1, 13},
    };
    for (const CategoryCase& c : cases) {
        SCOPED_TRACE(c.buttonTag);
        [&] {  // an ASSERT ends this row only: the next rows still run
            launchToHome();
            world().clearSounds();
            // The handler is called directly. The checks up to the next frame show that it stores
            // the series and the destination and pauses the music at once, before any scene
            // changes.
            world().layerAs<HomeLayer>()->onButtonClick(sender(c.buttonTag).get());
            EXPECT_EQ(AppPreference::shareInstance()->currentOption, c.series);
            EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), kSceneTypeMainMenu);
            EXPECT_TRUE(soundRecorded("pauseBackgroundMusic"));

            world().frame();
            EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr);
            world().advance(3.05);
            auto* menu = world().layerAs<MenuLayer>();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->getShownCategory(), c.shownCategory);
            // The next row launches from the start again, so this one must not leave its menu
            // running.
            world().restartProgram();
        }();
    }
}

TEST_F(SceneFlowTest, HomeBackTwiceWithinTwoSecondsExitsAfterOneToast) {
    struct Case {
        double gap;
        bool exits;
    };
    // 1.0 s and 1.9 s fall inside the two seconds, 2.2 s falls outside.
    for (const Case c : {Case{1.0, true}, Case{1.9, true}, Case{2.2, false}}) {
        SCOPED_TRACE(c.gap);
        launchToHome();
        world().clearHostCalls();
        world().back();
        EXPECT_EQ(world().hostCallsNamed("showTost"), std::vector<std::string>{"再按一次退出!"});
        EXPECT_FALSE(engine::Director::shared()->hasEnded());

        world().advance(c.gap);
        world().back();
        EXPECT_EQ(engine::Director::shared()->hasEnded(), c.exits);
        EXPECT_EQ(world().exited(), c.exits) << "the host's toExit";
        // A Back that exits shows no toast, so the count stays at 1. After 2.2 s the first press
        // has lapsed, and the second counts as a new first press with a toast of its own, which
        // makes 2.
        EXPECT_EQ(world().hostCallsNamed("showTost").size(), c.exits ? 1u : 2u);
        world().restartProgram();
    }
}

TEST_F(SceneFlowTest, FirstMenuVisitStartsTheMusicAndClearsTheFirstStartFlag) {
    world().launch();
    // The flag must still be set after the launch, or finding it cleared below would prove nothing
    // about the menu.
    ASSERT_TRUE(AppPreference::shareInstance()->getIsFirstStart());
    // Going to the menu straight from the welcome screen leaves out the home screen, which plays
    // the same file and would put the same entry in the log.
    AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
    world().frame();
    EXPECT_TRUE(soundRecorded("playBackgroundMusic Sound/common/bg.mp3"));
    EXPECT_FALSE(AppPreference::shareInstance()->getIsFirstStart());

    // Without this the entry from the first visit would still be found, and the check that the
    // second visit starts no music would fail.
    world().clearSounds();
    AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
    world().frame();
    EXPECT_FALSE(soundRecorded("playBackgroundMusic Sound/common/bg.mp3"));
}

TEST_F(SceneFlowTest, MenuHomeButtonGoesThroughLoadingWhileBackGoesHomeDirectly) {
    world().launch();
    AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
    world().frame();
    world().layerAs<MenuLayer>()->homeBtClickHandler(nullptr);
    world().frame();
    EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr);
    world().advance(3.05);
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);

    AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
    world().frame();
    world().back();
    // One frame is enough here because Back does not pass through the loading screen; the home
    // button above needs its 3 s first.
    world().frame();
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);
}

// Home again from the plant menu, by its home button through the loading screen or by Back
// directly: either way the home screen's music plays there.
TEST_F(SceneFlowTest, TheHomeScreensMusicPlaysAfterTheMenuEitherWayHome) {
    for (const bool byBack : {false, true}) {
        SCOPED_TRACE(byBack ? "Back" : "home button");
        launchToHome();
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
        world().advance(0.5);
        world().clearSounds();
        if (byBack) {
            world().back();
        } else {
            world().layerAs<MenuLayer>()->homeBtClickHandler(nullptr);
        }
        // Long enough for the slower way, with its 3 s of loading. Back arrives sooner and simply
        // stays on the home screen for the rest.
        world().advance(3.5);
        ASSERT_NE(world().layerAs<HomeLayer>(), nullptr);
        std::string lastMusic;  // the last word on the music track
        // Starting, stopping, pausing and resuming the music all carry this word, so the last such
        // entry decides. A stop followed by a play passes; a play followed by a stop fails.
        for (const std::string& s : world().soundLog())
            if (s.find("BackgroundMusic") != std::string::npos) lastMusic = s;
        EXPECT_EQ(lastMusic, "playBackgroundMusic Sound/common/bg.mp3");
        world().restartProgram();
    }
}

TEST_F(SceneFlowTest, PickingAPlantStoresItsSeriesAndIndexAndOpensItsPlayScene) {
    // A category can span two series, with its indexes running on from the first into the second.
    // Fruit index 9 is plant 1 of the second series, as the first takes 0 to 7; flower index 5 is
    // plant 0 of its second series.
    struct Case {
        PlantOption shown;
        int index;  // in the category
        PlantOption series;
        int plant;
        const char* layer;
    };
    const Case cases[] = {
        {kPlantOptionFruit1, 9, kPlantOptionFruit2, 1, "MainPlayLayerFruit2"},
        {kPlantOptionVegetable1, 2, kPlantOptionVegetable1, 2, "MainPlayLayerVegetables1"},
        {kPlantOptionFlower1, 5, kPlantOptionFlower2, 0, "MainPlayLayerFlower2"},
        {kPlantOptionQuelite, 7, kPlantOptionQuelite, 7, "MainPlayLayerQuelite"},
    };
    world().launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.layer);
        [&] {  // an ASSERT ends this row only: the next rows still run
            // The plant's picture pack and its series' voice pack are on the device.
            const int category = MenuLayer::getMenuOptinTag(c.shown);
            florimo_test::writeTestPng(
                world().storage() + MenuLayer::getLoadImageName(category, c.index, c.shown), 4, 4);
            // The voice folder goes by the series the pick ends in, the picture above by the shown
            // series and the category index. For fruit index 9 these are two different series.
            florimo_test::writeTextFile(
                world().storage() + "Sound/" + AppPreference::getOptionName(c.series) + "/guo.mp3", "voice");
            AppPreference::shareInstance()->currentOption = c.shown;
            AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
            world().frame();
            // The menu's plant buttons carry the tag 100 plus the category index, so index 9 is
            // sent as 109.
            world().layerAs<MenuLayer>()->plantClickHandler(sender(100 + c.index).get());
            AppPreference* preference = AppPreference::shareInstance();
            EXPECT_EQ(preference->getLoadSceneType(), kSceneTypeMainPlay);
            // Read before any time passes: the handler itself has already replaced the shown
            // series with the plant's own.
            EXPECT_EQ(preference->currentOption, c.series);
            EXPECT_EQ(preference->stringsOption, c.series) << "strings follow the series";
            EXPECT_EQ(AppManager::shareInstance()->getMainPlaySceneID(), c.plant);

            world().advance(3.1);
            EXPECT_EQ(layerName(), c.layer);
            ASSERT_NE(world().layerAs<ContentLayer>(), nullptr);
            EXPECT_EQ(world().layerAs<ContentLayer>()->plantType, c.plant);
        }();
    }
}

TEST_F(SceneFlowTest, PlayHomeButtonAndBackKeyLeadHomeThroughLoading) {
    world().launch();
    // The second row starts from the home screen the first one reached, without a restart.
    for (bool byKey : {false, true}) {
        SCOPED_TRACE(byKey ? "Back key" : "home button");
        AppPreference::shareInstance()->currentOption = kPlantOptionFruit1;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(4));
        world().frame();
        world().clearHostCalls();
        if (byKey)
            world().back();
        else
            world().layerAs<ContentLayer>()->homeClickHandler(nullptr);
        EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), kSceneTypeHome);
        // Comparing the whole list means that each way out reports the event exactly once. It
        // relies on the host calls being cleared in every row.
        EXPECT_EQ(world().hostCallsNamed("sendUmengEvent"), std::vector<std::string>{"Back_Home"});
        world().frame();
        EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr);
        world().advance(3.05);
        EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);
    }
}

}  // namespace
