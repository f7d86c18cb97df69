// Where a bare sound name is looked for: the shared folder, or a folder of the current series,
// packaged for vegetable1 and downloaded for the others; the first matching rule wins.
#include <gtest/gtest.h>

#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "support/game_fixture.h"

namespace {

class AudioPathTest : public florimo_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        world().launch();
    }
    std::string path(PlantOption series, const char* name) {
        return AudioManager::shareInstance()->getPath(series, name);
    }
};

TEST_F(AudioPathTest, EveryRuleAndItsCollisionsInADownloadedSeries) {
    struct Case {
        const char* name;
        const char* folder;  // under the storage folder, unless it is the shared one
    };
    const Case cases[] = {
        // The nine shared sounds, whatever their prefix would say.
        {"bg.mp3", "Sound/common/"},
        {"big_brand.mp3", "Sound/common/"},
        {"boji.mp3", "Sound/common/"},
        {"chengzhang.mp3", "Sound/common/"},
        {"hand.mp3", "Sound/common/"},
        {"huafei.mp3", "Sound/common/"},
        {"shachongji.mp3", "Sound/common/"},
        {"shuihu.mp3", "Sound/common/"},
        {"treasure.mp3", "Sound/common/"},
        // Growing prompts, readings, words, the "guo" sounds and songs.
        {"p_2_4_en.mp3", "Sound/crops1/grow/"},
        {"wiki_2.mp3", "Sound/crops1/wiki/"},
        {"word_3.mp3", "Sound/crops1/word_en/"},
        {"w_3_1.mp3", "Sound/crops1/word_zh/"},
        {"w_2.mp3", "Sound/crops1/word_zh/"},
        {"guo.mp3", "Sound/crops1/"},
        {"a_song.mp3", "Sound/crops1/plantSong/"},
        {"_song.mp3", "Sound/crops1/plantSong/"},
        // Everything else lies in the series root.
        {"song.mp3", "Sound/crops1/"},
        {"key_3_2.mp3", "Sound/crops1/"},
        // Earlier rules win, prefixes are case-sensitive, near-misses fall through.
        {"p_1_song.mp3", "Sound/crops1/grow/"},
        {"wiki_song.mp3", "Sound/crops1/wiki/"},
        {"guo_song.mp3", "Sound/crops1/"},
        {"P_1.mp3", "Sound/crops1/"},
        {"wik_1.mp3", "Sound/crops1/"},
        {"Bg.mp3", "Sound/crops1/"},
        {"bg.mp3.bak", "Sound/crops1/"},
    };
    // The series named, not the current one.
    AppPreference::shareInstance()->currentOption = kPlantOptionVegetable1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string folder(c.folder);
        const std::string base = folder == "Sound/common/" ? "" : world().storage();
        EXPECT_EQ(path(kPlantOptionCrops1, c.name), base + folder + c.name);
    }
}

TEST_F(AudioPathTest, Vegetable1SoundsArePackaged) {
    EXPECT_EQ(path(kPlantOptionVegetable1, "w_1.mp3"), "Sound/vegetable1/word_zh/w_1.mp3");
    EXPECT_EQ(path(kPlantOptionVegetable1, "p_1_2_zh.mp3"), "Sound/vegetable1/grow/p_1_2_zh.mp3");
    EXPECT_EQ(path(kPlantOptionVegetable1, "guo.mp3"), "Sound/vegetable1/guo.mp3");
    EXPECT_EQ(path(kPlantOptionVegetable1, "bg.mp3"), "Sound/common/bg.mp3");
}

TEST_F(AudioPathTest, PreloadAndUnloadOfOneNameAddressTheSameEntry) {
    AudioManager::shareInstance()->preloadSoundEffect(kPlantOptionFruit2, "p_3_1.mp3");
    AudioManager::shareInstance()->unloadSoundEffect(kPlantOptionFruit2, "p_3_1.mp3");
    const std::string expected = world().storage() + "Sound/fruit2/grow/p_3_1.mp3";
    EXPECT_EQ(world().soundLog(),
              (std::vector<std::string>{"preloadEffect " + expected, "unloadEffect " + expected}));
}

TEST_F(AudioPathTest, ANullNameIsReportedAndPlaysNothing) {
    world().clearSounds();
    AudioManager* audio = AudioManager::shareInstance();
    EXPECT_EQ(audio->playSoundEffect(kPlantOptionFruit1, nullptr), 0u);
    audio->preloadSoundEffect(kPlantOptionFruit1, nullptr);
    audio->playBackgroundMusic(kPlantOptionFruit1, nullptr, true);
    EXPECT_TRUE(
        world().logged("ASSERT jni/Classes/commonClasses/lumoBaseLib/AudioManager playSoundEffect: music "
                       "path must no-null"));
    EXPECT_TRUE(world().logged("preloadSoundEffect: music path must no-null"));
    for (const auto& call : world().sounds()) {
        EXPECT_NE(call.op, "playEffect");
        EXPECT_NE(call.op, "preloadEffect");
        EXPECT_NE(call.op, "playBackgroundMusic");
    }
}

}  // namespace
