// The shell on the real content kit: every name it builds finds its file, and the road from the
// welcome screen through home, loading, menu and play back home works with the kit's resources.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/image.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "menu/HomeLayer.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"
#include "play/ContentLayer.h"
#include "screens/LoadingLayer.h"
#include "screens/ZelkinLayer.h"
#include "support/game_fixture.h"

namespace {

using florimo_test::GameTest;
using florimo_test::WorldOptions;

// Checks the shell against the generated content kit instead of the small fixture kit. The fixture
// refuses to start without that kit, then builds a fresh world per test. Two tests ask the game's
// own singletons for strings and sound paths and look the answers up in the kit. The third walks
// one path on the virtual clock, where each tap or wait leads to the screen the next step casts
// to, so its steps can't be reordered.
class ShellRoadTest : public GameTest {
  protected:
    WorldOptions worldOptions() const override {
        return WorldOptions(1280, 720, florimo_test::realContentDir());
    }
    void SetUp() override {
        // A fatal failure here leaves SetUp before the world exists; gtest then skips the test
        // body, so world() is never dereferenced while null.
        ASSERT_TRUE(florimo_test::contentKitBuilt());
        GameTest::SetUp();
    }
    bool inKit(const std::string& path) const { return engine::FileUtils::shared()->isFileReadable(path); }
    // Distinct colours of the last frame, counted up to `enough`.
    std::size_t colours(std::size_t enough = 16) {
        engine::Image image;
        // An unreadable frame counts as no colours, so a "more than" expectation fails instead of
        // passing by accident.
        if (!world().renderer()->readPixels(image)) return 0;
        std::set<uint32_t> seen;
        // Looks at every 97th pixel, about 9,500 of the 921,600 in a 1280 x 720 frame. As 1280 is
        // no multiple of 97, the sampled columns shift from row to row. Alpha is ignored.
        for (std::size_t i = 0; i + 3 < image.rgba.size() && seen.size() < enough; i += 4 * 97)
            seen.insert(uint32_t(image.rgba[i]) << 16 | uint32_t(image.rgba[i + 1]) << 8 | image.rgba[i + 2]);
        return seen.size();
    }
};

TEST_F(ShellRoadTest, EveryStringsFileOfTheKitAnswersEveryKeyInBothLanguages) {
    world().launch();
    AppPreference* preference = AppPreference::shareInstance();
    DataCenter* data = DataCenter::shareInstance();
    for (int series = 0; series < kPlantOptionCount; ++series) {
        preference->currentOption = PlantOption(series);
        preference->initXML();
        for (int plant = 1; plant <= plantCountOfSeries(PlantOption(series)); ++plant) {
            for (const char* key :
                 {"wiki_content%d", "guid_content%d", "en_wiki_content%d", "wiki_title%d"}) {
                char name[30];
                std::snprintf(name, sizeof name, key, plant);
                for (int language : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << AppPreference::getOptionName(PlantOption(series))
                                                    << " " << name << " language " << language);
                    // Switched after initXML() with no reload between, so one load has to serve
                    // both languages.
                    data->language = language;
                    EXPECT_STRNE(preference->getLocalizedStringByKey(name), "");
                }
            }
        }
    }
}

TEST_F(ShellRoadTest, PackagedSoundsLieWhereTheSoundManagerLooksForThem) {
    world().launch();
    AppPreference::shareInstance()->currentOption = kPlantOptionVegetable1;
    AudioManager* audio = AudioManager::shareInstance();
    for (const char* name : AudioManager::commonMusic)
        EXPECT_TRUE(inKit(audio->getPath(kPlantOptionVegetable1, name))) << name;
    EXPECT_TRUE(inKit(audio->getPath(kPlantOptionVegetable1, "guo.mp3")));
    // For these names only the folder has to be in the kit; the sound files themselves may be
    // absent.
    for (const char* first : {"w_1.mp3", "word_1.mp3", "p_1_1_zh.mp3"}) {
        const std::string path = audio->getPath(kPlantOptionVegetable1, first);
        EXPECT_TRUE(std::filesystem::is_directory(
            engine::FileUtils::shared()->fullPathForFilename(engine::FileUtils::directoryOf(path))))
            << path;
    }
}

TEST_F(ShellRoadTest, FromWelcomeThroughTheMenuToAPackagedPlantAndBackHome) {
    world().launch();
    auto* welcome = world().layerAs<ZelkinLayer>();
    ASSERT_NE(welcome, nullptr);
    // Relies on the picture being the welcome layer's first child.
    auto* picture = dynamic_cast<engine::Sprite*>(welcome->getChildren().front().get());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getContentSize(), engine::Size(1280, 720)) << "the welcome picture covers the design";
    // A blank or single-colour frame would give 1.
    EXPECT_GT(colours(), 4u) << "the welcome picture is drawn";

    // Rounds to 141 frames of 1/60 s.
    world().advance(2.35);
    ASSERT_NE(world().layerAs<HomeLayer>(), nullptr);
    bool music = false;
    // Each later call overwrites the result, so the last background music started decides.
    for (const auto& call : world().sounds())
        if (call.op == "playBackgroundMusic") music = inKit(call.path) && call.loop;
    EXPECT_TRUE(music) << "the home screen plays the kit's bg.mp3 in a loop";

    // Design coordinates start at the bottom left: y 390 becomes 330 from the top at this height.
    // The tap draws two frames itself, so the loading screen is expected without further waiting.
    world().tap(590, 390);  // the vegetables, by their top-left corner
    ASSERT_NE(world().layerAs<LoadingLayer>(), nullptr);
    EXPECT_EQ(AppPreference::shareInstance()->currentOption, kPlantOptionVegetable1);
    world().advance(3.05);
    auto* menu = world().layerAs<MenuLayer>();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getShownCategory(), 10);

    world().tap(200, 560);  // the cucumber, the first plant of the grid
    // Read before time advances, while the loading screen still stands between menu and play.
    EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), kSceneTypeMainPlay);
    world().advance(3.05);
    auto* play = world().layerAs<ContentLayer>();
    ASSERT_NE(play, nullptr);
    EXPECT_EQ(play->describe(), "MainPlayLayerVegetables1");
    // The first plant is 0 here, while the numbers in the strings keys start at 1.
    EXPECT_EQ(play->plantType, 0);
    world().advance(1);

    world().back();
    world().advance(3.1);
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);
}

}  // namespace
