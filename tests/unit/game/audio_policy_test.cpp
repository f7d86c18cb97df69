// One sound at a time, as the sound records show it: an effect silences music and other effects,
// music silences effects, and music an effect stopped stays stopped.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/sound_engine.h"
#include "support/game_fixture.h"

namespace {

using Log = std::vector<std::string>;

// The tests drive AudioManager and then compare the world's records of engine calls, so they check
// the exact calls and their order, not what can be heard.
class AudioPolicyTest : public florimo_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // No screens: nothing but the test makes a sound.
        AppPreference::shareInstance()->currentOption = kPlantOptionVegetable1;
        // Clearing comes last in the set-up: the tests compare the whole log, and one entry left
        // over from here would break them.
        world().clearSounds();
    }
    AudioManager* audio() { return AudioManager::shareInstance(); }
};

TEST_F(AudioPolicyTest, AnEffectStopsTheMusicForGoodAndEveryOtherEffect) {
    audio()->playBackgroundMusic(kPlantOptionVegetable1, "bg.mp3", true);
    const unsigned first = audio()->playSoundEffect(kPlantOptionVegetable1, "boji.mp3");
    const unsigned second = audio()->playSoundEffect(kPlantOptionVegetable1, "w_1.mp3");
    // Time passes before the log is read, so music that came back after an effect would add an
    // entry behind the last playEffect.
    world().advance(5);
    EXPECT_NE(first, second);
    // Starting music gives two entries and an effect three, so 2 + 3 + 3 = 8. The second effect
    // sends stopBackgroundMusic again although the music is already stopped: the stop doesn't
    // depend on what is playing. The two paths also show that bg.mp3 and boji.mp3 come from the
    // common folder and w_1.mp3 from the word folder of the series.
    EXPECT_EQ(world().soundLog(), (Log{
                                      "stopAllEffects",
                                      "playBackgroundMusic Sound/common/bg.mp3",
                                      "stopBackgroundMusic",
                                      "stopAllEffects",
                                      "playEffect Sound/common/boji.mp3",
                                      "stopBackgroundMusic",
                                      "stopAllEffects",
                                      "playEffect Sound/vegetable1/word_zh/w_1.mp3",
                                  }));
    EXPECT_FALSE(engine::SoundEngine::shared()->isBackgroundMusicPlaying());
    // The log strings leave out the loop flag, so it is read from the records themselves.
    for (const auto& call : world().sounds()) {
        if (call.op == "playEffect") {
            EXPECT_FALSE(call.loop) << "effects play once";
        }
    }
}

TEST_F(AudioPolicyTest, MusicStopsEveryEffectBeforeItStartsAndLoopsAsAsked) {
    audio()->playSoundEffect(kPlantOptionVegetable1, "huafei.mp3");
    // Drops the entries of the effect, leaving just what the start of the music causes.
    world().clearSounds();
    audio()->playBackgroundMusic(kPlantOptionVegetable1, "bg.mp3", false);
    // An ASSERT, because back() on the next line needs a record to exist.
    ASSERT_EQ(world().soundLog(), (Log{"stopAllEffects", "playBackgroundMusic Sound/common/bg.mp3"}));
    EXPECT_FALSE(world().sounds().back().loop);
    audio()->playBackgroundMusic(kPlantOptionVegetable1, "bg.mp3", true);
    EXPECT_TRUE(world().sounds().back().loop);
}

TEST_F(AudioPolicyTest, StoppingPausingAndResumingReachTheSoundEngine) {
    const unsigned handle = audio()->playSoundEffect(kPlantOptionVegetable1, "treasure.mp3");
    world().clearSounds();
    audio()->stopSoundEffect(handle);
    audio()->pauseBackgroundMusic();
    audio()->resumeBackgroundMusic();
    audio()->stopBackgroundMusic();
    audio()->stopAllEffects();
    EXPECT_EQ(world().soundLog(), (Log{"stopEffect", "pauseBackgroundMusic", "resumeBackgroundMusic",
                                       "stopBackgroundMusic", "stopAllEffects"}));
    // The log line "stopEffect" doesn't say which effect was meant. After the clearing above, the
    // first record is that stop, and it has to carry the handle playSoundEffect returned.
    EXPECT_EQ(world().sounds().front().handle, handle);
}

}  // namespace
