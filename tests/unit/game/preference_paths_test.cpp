// Screen ratios and the resource path scheme: string files and the series sound folders, packaged
// for vegetable1 and under the storage folder for every other series.
#include <gtest/gtest.h>

#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "support/game_fixture.h"

namespace {

using florimo_test::GameWorld;
using florimo_test::WorldOptions;

// The expected ratios are the window size over 1280 by 720, each axis on its own. A 1024x600
// window gives 1024/1280 = 0.8 across and 600/720, about 0.833, down, so the two need not be
// equal.
TEST(PreferenceRatios, FollowTheWindowAtCreation) {
    struct Case {
        int width, height;
        float ratioX, ratioY;
    };
    for (const Case c : {Case{1920, 1080, 1.5f, 1.5f}, Case{1024, 600, 0.8f, 600.0f / 720.0f},
                         Case{1280, 720, 1.0f, 1.0f}}) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height);
        // The world is built inside the loop because the window size is fixed when it is created;
        // each case's world is gone before the next one is made.
        GameWorld world(WorldOptions{c.width, c.height});
        world.launch();
        EXPECT_FLOAT_EQ(AppPreference::shareInstance()->getRatioX(), c.ratioX);
        EXPECT_FLOAT_EQ(AppPreference::shareInstance()->getRatioY(), c.ratioY);
    }
}

class PreferencePathsTest : public florimo_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        world().launch();
    }
    AppPreference* preference() { return AppPreference::shareInstance(); }
};

TEST_F(PreferencePathsTest, StartsOnTheSeasoningsBoundForThePlayScene) {
    EXPECT_EQ(preference()->currentOption, kPlantOptionQuelite);
    EXPECT_EQ(preference()->stringsOption, kPlantOptionQuelite);
    EXPECT_EQ(preference()->getLoadSceneType(), kSceneTypeMainPlay);
    EXPECT_TRUE(preference()->isAutoMove);
}

// Getters are called through member function pointers, so one loop covers them all. Each getter
// has two rows: vegetable1 without the storage prefix, and another series with it.
TEST_F(PreferencePathsTest, SoundFoldersArePackagedForVegetable1AndDownloadedForTheRest) {
    using Folder = const char* (AppPreference::*)() const;
    struct Case {
        const char* name;
        Folder folder;
        PlantOption series;
        bool downloaded;
        const char* path;
    };
    const Case cases[] = {
        {"word_zh", &AppPreference::getWord_zhSongPath, kPlantOptionVegetable1, false,
         "Sound/vegetable1/word_zh/"},
        {"word_zh", &AppPreference::getWord_zhSongPath, kPlantOptionFruit2, true, "Sound/fruit2/word_zh/"},
        {"word_en", &AppPreference::getWord_enSongPath, kPlantOptionVegetable1, false,
         "Sound/vegetable1/word_en/"},
        {"word_en", &AppPreference::getWord_enSongPath, kPlantOptionCrops2, true, "Sound/crops2/word_en/"},
        {"wiki", &AppPreference::getWikiSongPath, kPlantOptionVegetable1, false, "Sound/vegetable1/wiki/"},
        {"wiki", &AppPreference::getWikiSongPath, kPlantOptionQuelite, true, "Sound/quelite/wiki/"},
        {"plantSong", &AppPreference::getPlantSongPath, kPlantOptionVegetable1, false,
         "Sound/vegetable1/plantSong/"},
        {"plantSong", &AppPreference::getPlantSongPath, kPlantOptionFlower1, true,
         "Sound/flower1/plantSong/"},
        {"gou", &AppPreference::getGouSoundPath, kPlantOptionVegetable1, false, "Sound/vegetable1/"},
        {"gou", &AppPreference::getGouSoundPath, kPlantOptionVegetable2, true, "Sound/vegetable2/"},
        {"grow", &AppPreference::getGrowSoundPath, kPlantOptionVegetable1, false, "Sound/vegetable1/grow/"},
        {"grow", &AppPreference::getGrowSoundPath, kPlantOptionCrops1, true, "Sound/crops1/grow/"},
    };
    // The prefix comes from DataCenter and is first checked against the fixture's own storage
    // folder; with a wrong prefix the downloaded rows below would prove nothing.
    const std::string storage = DataCenter::shareInstance()->getSavePath();
    ASSERT_EQ(storage, world().storage());
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " of series " << int(c.series));
        // The getters take no argument, so the series reaches them through currentOption. It
        // changes without a new launch, which means the path has to follow the value at the time
        // of the call.
        preference()->currentOption = c.series;
        // For word_zh of fruit2 this expects the storage path followed directly by
        // "Sound/fruit2/word_zh/". No separator is added, so the storage path must bring its own
        // trailing slash.
        EXPECT_EQ((preference()->*c.folder)(), (c.downloaded ? storage : std::string()) + c.path);
        EXPECT_STREQ(AppPreference::getCommonSoundPath(), "Sound/common/");
    }
}

TEST_F(PreferencePathsTest, StringFilesAndSeriesNamesFollowTheCurrentSeries) {
    // The loop index serves both as the PlantOption value and as the position here, so the names
    // must stay in the order of the enum.
    const char* const names[] = {"vegetable1", "vegetable2", "fruit1", "fruit2", "flower1",
                                 "flower2",    "crops1",     "crops2", "quelite"};
    for (int series = 0; series < kPlantOptionCount; ++series) {
        SCOPED_TRACE(series);
        EXPECT_STREQ(AppPreference::getOptionName(PlantOption(series)), names[series]);
        preference()->currentOption = PlantOption(series);
        EXPECT_EQ(std::string(preference()->getXMLFilePath("Localizable_en.xml")),
                  std::string("language/") + names[series] + "XML/Localizable_en.xml");
    }
    // 9 is one past the last series. EXPECT_STREQ tells an empty string from a null pointer, so
    // the answer has to be a real empty string.
    EXPECT_STREQ(AppPreference::getOptionName(PlantOption(9)), "");
}

}  // namespace
