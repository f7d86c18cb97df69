/*
 * Drives the shared sound engine through SDL_mixer with short generated tones in a temporary
 * resource folder. A play or preload request for an uncached effect queues a decode; once that has
 * finished, a frame or an explicit delivery puts the effect in the cache and starts the handles
 * waiting for it. The tests watch three things: the engine's own answers, the mixer's channel
 * counts, and the calls seen by a recorder stamped with the director's time. The engine and the
 * director are singletons, so the fixture resets them around each test, and a test that needs
 * sound must call init itself.
 */
#include "engine/sound_engine.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/tone_wav.h"

namespace fs = std::filesystem;

namespace {

class SoundEngineTest : public ::testing::Test {
  protected:
    // Leaves the audio device closed on purpose: one test checks the engine without init. The
    // resource root is remembered before it is replaced, so TearDown can put it back.
    void SetUp() override {
        dir_ = folder_.path();
        ASSERT_FALSE(dir_.empty());
        fs::create_directories(dir_ + "Sound/common");
        writeToneWav(dir_ + "Sound/common/shuihu.wav", 0.3);
        writeToneWav(dir_ + "Sound/common/long.wav", 5.0);
        std::ofstream(dir_ + "Sound/common/broken.wav") << "RIFF, but nothing after it";
        savedRoot_ = engine::FileUtils::shared()->getResourceRoot();
        engine::FileUtils::shared()->setResourceRoot(dir_);
        engine::Director::shared()->reset();
        // The recorder captures this fixture while the engine outlives it, so TearDown has to
        // remove it.
        sound()->setRecorder([this](const engine::SoundCall& c) { calls_.push_back(c); });
        // Records are stamped with the director's running time, not the wall clock, so a test sets
        // the expected time by the length of the frames it draws.
        sound()->setClock([] { return engine::Director::shared()->getTotalTime(); });
    }
    // The recorder goes before shutdown, so nothing shutdown does can reach calls_. The shared
    // state is then put back for the next test, which uses the same engine and director.
    void TearDown() override {
        sound()->setDeterministic(false);
        sound()->setRecorder(nullptr);
        sound()->setClock(nullptr);
        sound()->shutdown();
        engine::FileUtils::shared()->setResourceRoot(savedRoot_);
        engine::Director::shared()->reset();
    }
    static engine::SoundEngine* sound() { return engine::SoundEngine::shared(); }
    // Lets every queued decode finish and hands it over, as the next frame would.
    static void settle() {
        // Waiting has to come first: a decode still running has nothing to hand over, and the
        // effect would be missing from the checks that follow.
        sound()->waitForPending();
        sound()->deliverDecoded();
    }
    // Goes through the director rather than calling deliverDecoded, so it also proves that drawing
    // a frame delivers finished decodes.
    static void frame() { engine::Director::shared()->drawFrame(1.0f / 60); }

    // Destroyed with the fixture, after TearDown has shut the engine down, so the tones stay in
    // place while decodes may still read them.
    florimo_test::TempDir folder_{"florimo-sound"};
    std::string dir_, savedRoot_;
    std::vector<engine::SoundCall> calls_;
};

// A failed sound must look the same to the caller as a good one: a non-zero handle and a full
// record, with only the log, the cache and the silent mixer telling the difference.
TEST_F(SoundEngineTest, MissingOrUndecodableEffectIsLoggedRecordedAndStillGetsAHandle) {
    ASSERT_TRUE(sound()->init(true));
    // Moves the director's clock from 0 to 1.25, which a float holds exactly, so the recorded time
    // can be compared as a double.
    engine::Director::shared()->drawFrame(1.25f);
    for (const char* path : {"Sound/common/none.mp3", "Sound/common/broken.wav"}) {
        LogCapture log;
        const unsigned handle = sound()->playEffect(path);
        EXPECT_NE(handle, 0u);
        settle();
        EXPECT_TRUE(log.contains(path)) << path;
        EXPECT_FALSE(sound()->isEffectCached(path));
        EXPECT_FALSE(sound()->isEffectPlaying(handle));
        EXPECT_EQ(Mix_Playing(-1), 0);
        // Stops the test here if nothing was recorded, since back() on an empty vector is
        // undefined.
        ASSERT_FALSE(calls_.empty());
        const engine::SoundCall& call = calls_.back();
        EXPECT_EQ(call.op, "playEffect");
        EXPECT_EQ(call.path, path);  // as given, not the full path
        EXPECT_EQ(call.handle, handle);
        EXPECT_DOUBLE_EQ(call.time, 1.25);
    }
}

// The cache must treat a path relative to the resource root and the full path as one key. The test
// preloads by the short form, plays and unloads by the full one, and still expects a single entry.
TEST_F(SoundEngineTest, PreloadAndUnloadMeetTheSameEntryWhateverTheSpelling) {
    ASSERT_TRUE(sound()->init(true));
    sound()->preloadEffect("Sound/common/shuihu.wav");
    settle();
    EXPECT_TRUE(sound()->isEffectCached(dir_ + "Sound/common/shuihu.wav"));
    const unsigned handle = sound()->playEffect(dir_ + "Sound/common/shuihu.wav");
    EXPECT_TRUE(sound()->isEffectPlaying(handle)) << "a preloaded effect starts at once";
    EXPECT_EQ(sound()->cachedEffectCount(), 1u);
    EXPECT_EQ(Mix_Playing(-1), 1);

    sound()->unloadEffect(dir_ + "Sound/common/shuihu.wav");
    EXPECT_FALSE(sound()->isEffectCached("Sound/common/shuihu.wav"));
    EXPECT_EQ(sound()->cachedEffectCount(), 0u);
    EXPECT_EQ(Mix_Playing(-1), 0);  // never left playing freed samples
    // Unloading something that was never loaded must be harmless, and it is still recorded, hence
    // the second unloadEffect in the list below.
    sound()->unloadEffect("Sound/common/never-loaded.wav");

    std::vector<std::string> ops;
    for (const auto& c : calls_) ops.push_back(c.op);
    EXPECT_EQ(ops, (std::vector<std::string>{"preloadEffect", "playEffect", "unloadEffect", "unloadEffect"}));
}

TEST_F(SoundEngineTest, HandlesAreUniqueAndStoppingAnOldHandleSparesTheNewSoundOnItsChannel) {
    ASSERT_TRUE(sound()->init(true));
    std::set<unsigned> handles;
    // Every third request, 14 of the 40, names a missing file, so failed sounds must draw their
    // handles from the same unique run as good ones.
    for (int i = 0; i < 40; ++i)
        handles.insert(sound()->playEffect(i % 3 ? "Sound/common/shuihu.wav" : "x.mp3"));
    EXPECT_EQ(handles.size(), 40u);
    EXPECT_EQ(handles.count(0u), 0u);
    settle();
    EXPECT_GT(Mix_Playing(-1), 0);
    sound()->stopAllEffects();
    EXPECT_EQ(Mix_Playing(-1), 0);

    sound()->preloadEffect("Sound/common/long.wav");
    settle();
    // Looped, so the sound cannot run out by itself and be mistaken for one that was stopped.
    const unsigned first = sound()->playEffect("Sound/common/long.wav", true);
    sound()->stopEffect(first);
    const unsigned second = sound()->playEffect("Sound/common/long.wav", true);  // takes the freed channel
    // The first handle is stopped a second time, now that its channel may belong to the second
    // sound. A handle must therefore stand for one playback and not for a channel number.
    sound()->stopEffect(first);
    EXPECT_EQ(Mix_Playing(-1), 1) << "a stale handle stopped someone else's sound";
    sound()->pauseEffect(second);
    EXPECT_EQ(Mix_Paused(-1), 1);
    sound()->resumeEffect(second);
    EXPECT_EQ(Mix_Paused(-1), 0);
    sound()->stopEffect(second);
    EXPECT_EQ(Mix_Playing(-1), 0);
}

// Music does not go through the effect queue: it is playing as soon as the call returns, with no
// settle or frame in between. A paused track counts as not playing, unlike a paused effect.
TEST_F(SoundEngineTest, MusicPlaysPausesResumesAndStops) {
    ASSERT_TRUE(sound()->init(true));
    sound()->playBackgroundMusic("Sound/common/long.wav", true);
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(sound()->currentMusicPath(), "Sound/common/long.wav");
    sound()->pauseBackgroundMusic();
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    sound()->resumeBackgroundMusic();
    EXPECT_TRUE(sound()->isBackgroundMusicPlaying());
    sound()->stopBackgroundMusic(true);
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    EXPECT_EQ(sound()->currentMusicPath(), "");

    LogCapture log;
    sound()->playBackgroundMusic("Sound/common/none.mp3", false);
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    EXPECT_TRUE(log.contains("Sound/common/none.mp3"));
    // The failed request is recorded like any other, with its loop flag as passed.
    ASSERT_FALSE(calls_.empty());
    EXPECT_EQ(calls_.back().op, "playBackgroundMusic");
    EXPECT_FALSE(calls_.back().loop);
}

TEST_F(SoundEngineTest, WithoutAnAudioDeviceEveryCallIsAcceptedAndRecorded) {
    // Guards the premise: were a device left open by an earlier test, the checks below would prove
    // nothing.
    ASSERT_FALSE(sound()->isAudioOpen());
    const unsigned a = sound()->playEffect("Sound/common/shuihu.wav", true);
    const unsigned b = sound()->playEffect("Sound/common/shuihu.wav");
    EXPECT_NE(a, 0u);
    EXPECT_NE(a, b);
    sound()->preloadEffect("Sound/common/shuihu.wav");
    sound()->stopEffect(a);
    sound()->pauseAllEffects();
    sound()->resumeAllEffects();
    sound()->playBackgroundMusic("Sound/common/long.wav", true);
    EXPECT_FALSE(sound()->isBackgroundMusicPlaying());
    sound()->stopBackgroundMusic();
    std::vector<std::string> ops;
    for (const auto& c : calls_) ops.push_back(c.op);
    // Queries such as isBackgroundMusicPlaying leave no record; the eight calls that ask for
    // something do, in the order made. Index 3 below is therefore the stopEffect.
    EXPECT_EQ(ops, (std::vector<std::string>{"playEffect", "playEffect", "preloadEffect", "stopEffect",
                                             "pauseAllEffects", "resumeAllEffects", "playBackgroundMusic",
                                             "stopBackgroundMusic"}));
    EXPECT_TRUE(calls_[0].loop);
    EXPECT_EQ(calls_[3].handle, a);
}

// Follows one effect through its three states: requested, decoded but not delivered, and delivered
// by a frame. Until the last it is neither playing nor cached, so game code sees no change in the
// middle of a frame.
TEST_F(SoundEngineTest, AnUncachedEffectStartsAtTheNextFrameNotInsidePlayEffect) {
    ASSERT_TRUE(sound()->init(true));
    const unsigned handle = sound()->playEffect("Sound/common/shuihu.wav");
    EXPECT_FALSE(sound()->isEffectPlaying(handle));
    sound()->waitForPending();
    EXPECT_FALSE(sound()->isEffectPlaying(handle)) << "decoded, but only a frame may start it";
    EXPECT_FALSE(sound()->isEffectCached("Sound/common/shuihu.wav"));
    frame();
    EXPECT_TRUE(sound()->isEffectPlaying(handle));
    EXPECT_TRUE(sound()->isEffectCached("Sound/common/shuihu.wav"));

    engine::Director::shared()->reset();  // the delivery is one of the director's own steps
    const unsigned later = sound()->playEffect("Sound/common/long.wav", true);
    sound()->waitForPending();
    frame();
    EXPECT_TRUE(sound()->isEffectPlaying(later));

    // Deliveries add no records: each call is recorded once, when made.
    ASSERT_EQ(calls_.size(), 2u);
    EXPECT_EQ(calls_[0].op, "playEffect");
    EXPECT_EQ(calls_[0].handle, handle);
    // The request came before any frame was drawn, so the clock still stood at 0.
    EXPECT_DOUBLE_EQ(calls_[0].time, 0.0);
    EXPECT_EQ(calls_[1].handle, later);
    EXPECT_TRUE(calls_[1].loop);
}

// Each case cancels a request between playEffect and the frame that would start it. Stopping
// cancels only the playback, so the decoded effect still reaches the cache; unloading gives up the
// cached result as well.
TEST_F(SoundEngineTest, StoppingOrUnloadingAPendingEffectMeansItNeverStarts) {
    ASSERT_TRUE(sound()->init(true));
    // Makes one frame enough to deliver the request, so a silent mixer afterwards means the cancel
    // worked and not that the decode was late.
    sound()->setDeterministic(true);
    const std::string path = "Sound/common/long.wav";
    struct Case {
        const char* name;
        std::function<void(unsigned)> cancel;
        bool staysCached;
    };
    const Case cases[] = {
        {"stopEffect", [](unsigned h) { sound()->stopEffect(h); }, true},
        {"stopAllEffects", [](unsigned) { sound()->stopAllEffects(); }, true},
        {"unloadEffect", [&path](unsigned) { sound()->unloadEffect(path); }, false},
    };
    for (const Case& c : cases) {
        const unsigned handle = sound()->playEffect(path, true);
        c.cancel(handle);
        frame();
        EXPECT_FALSE(sound()->isEffectPlaying(handle)) << c.name;
        EXPECT_EQ(Mix_Playing(-1), 0) << c.name;
        EXPECT_EQ(sound()->isEffectCached(path), c.staysCached) << c.name;
        // Empties the cache so the next case begins with a pending request again; a cached effect
        // would start inside playEffect, before the cancel.
        sound()->unloadEffect(path);
    }
}

// The mixer's decoders leak on a few bytes; such files never reach them, as effects or as music.
TEST_F(SoundEngineTest, FilesTooShortToBeSoundAreRefusedBeforeDecoding) {
    ASSERT_TRUE(sound()->init(true));
    // A fresh file for each size, cut from a 36-character text that begins like a WAV header, so a
    // plausible start is not enough to pass. Size 0 gives an empty file.
    for (const std::size_t size : {0, 1, 4, 8, 11, 31}) {
        const std::string name = "Sound/common/short" + std::to_string(size) + ".mp3";
        std::ofstream(dir_ + name, std::ios::binary)
            << std::string("RIFF$...WAVEfmt 0123456789abcdefghij").substr(0, size);
        LogCapture logs;
        const std::size_t before = sound()->decodeCount();
        const unsigned handle = sound()->playEffect(name);
        sound()->preloadEffect(name);
        EXPECT_NE(handle, 0u);
        // Checked before settle: the count rises when a decode is queued, so no change means the
        // file was refused at the request itself.
        EXPECT_EQ(sound()->decodeCount(), before) << size << " bytes";
        sound()->playBackgroundMusic(name, false);
        EXPECT_FALSE(sound()->isBackgroundMusicPlaying()) << size << " bytes";
        EXPECT_TRUE(logs.contains("is too short to be sound")) << size << " bytes";
        settle();
        EXPECT_FALSE(sound()->isEffectCached(name));
    }
    // After all the refusals the engine must still take, decode and start a proper file.
    const unsigned real = sound()->playEffect("Sound/common/shuihu.wav");
    settle();
    EXPECT_TRUE(sound()->isEffectPlaying(real)) << "a real sound still plays";
}

// A pause or resume given while the effect is still on its way must be remembered and applied when
// it starts. The first stays paused, the second is paused and then resumed, and the third is
// requested after the general pause and so is untouched.
TEST_F(SoundEngineTest, APendingEffectKeepsThePausesItWasGiven) {
    ASSERT_TRUE(sound()->init(true));
    sound()->setDeterministic(true);
    const unsigned one = sound()->playEffect("Sound/common/long.wav", true);
    const unsigned two = sound()->playEffect("Sound/common/shuihu.wav", true);
    sound()->pauseAllEffects();
    const unsigned after = sound()->playEffect("Sound/common/long.wav", true);  // asked for after the pause
    sound()->resumeEffect(two);
    frame();
    EXPECT_TRUE(sound()->isEffectPlaying(one));
    EXPECT_TRUE(sound()->isEffectPlaying(two));
    EXPECT_TRUE(sound()->isEffectPlaying(after));
    // Mix_Playing counts paused channels too, so all three show here and Mix_Paused tells the held
    // one apart.
    EXPECT_EQ(Mix_Playing(-1), 3);
    EXPECT_EQ(Mix_Paused(-1), 1) << "only the first was paused when it started";
    sound()->resumeAllEffects();
    EXPECT_EQ(Mix_Paused(-1), 0);
}

// Requests for a path share one decode whether it is queued, finished or cached, and however the
// path is spelt.
TEST_F(SoundEngineTest, APathRequestedManyTimesIsDecodedOnce) {
    ASSERT_TRUE(sound()->init(true));
    const std::size_t before = sound()->decodeCount();
    sound()->preloadEffect("Sound/common/shuihu.wav");
    const unsigned a = sound()->playEffect("Sound/common/shuihu.wav");
    const unsigned b = sound()->playEffect(dir_ + "Sound/common/shuihu.wav");
    // Unloaded while on its way, then asked for again: the decode in flight serves the new request.
    sound()->preloadEffect("Sound/common/long.wav");
    sound()->unloadEffect("Sound/common/long.wav");
    const unsigned c = sound()->playEffect("Sound/common/long.wav");
    // Six calls but two decodes, one for each file. The count is read before settle, so it shows
    // that the sharing happens at request time.
    EXPECT_EQ(sound()->decodeCount() - before, 2u);
    settle();
    for (unsigned handle : {a, b, c}) EXPECT_TRUE(sound()->isEffectPlaying(handle)) << handle;
    EXPECT_EQ(sound()->cachedEffectCount(), 2u);
    // Now cached, so playing it adds no decode.
    sound()->playEffect("Sound/common/shuihu.wav");
    EXPECT_EQ(sound()->decodeCount() - before, 2u);
}

// Effects decoded only to be played are kept while they fit a budget: beyond it the least recently
// played that is not sounding goes; one still sounding stays, and so does a preloaded one.
TEST_F(SoundEngineTest, PlayedEffectsBeyondTheBudgetGoLeastRecentlyPlayedFirst) {
    ASSERT_TRUE(sound()->init(true));
    // Nine seconds each: any two of them hold more than the budget at 44.1 kHz, three at 22.05 kHz.
    for (const char* name : {"a", "b", "c", "d", "kept"})
        writeToneWav(dir_ + "Sound/common/" + name + ".wav", 9.0);
    auto path = [](const char* name) { return std::string("Sound/common/") + name + ".wav"; };
    sound()->preloadEffect(path("kept"));
    // Looped, so it sounds throughout and may never be dropped, although it becomes the least
    // recently played of all.
    const unsigned sounding = sound()->playEffect(path("a"), true);
    settle();
    const unsigned b = sound()->playEffect(path("b"));
    settle();
    // While b sounds it is protected as a is, even with the two over the budget. Stopping it makes
    // it the one candidate when c arrives.
    sound()->stopEffect(b);
    const unsigned c = sound()->playEffect(path("c"));
    settle();
    EXPECT_TRUE(sound()->isEffectPlaying(sounding));
    EXPECT_FALSE(sound()->isEffectCached(path("b"))) << "the oldest that is not sounding";
    for (const char* name : {"a", "c", "kept"}) EXPECT_TRUE(sound()->isEffectCached(path(name))) << name;

    // The same step once more: c is now silent and a still sounds, so c has to make room for d.
    sound()->stopEffect(c);
    sound()->playEffect(path("d"));
    settle();
    EXPECT_FALSE(sound()->isEffectCached(path("c")));
    for (const char* name : {"a", "d", "kept"}) EXPECT_TRUE(sound()->isEffectCached(path(name))) << name;
    EXPECT_TRUE(sound()->isEffectPlaying(sounding)) << "never freed under a sounding channel";
    // Played again, a freed effect is decoded again.
    const std::size_t before = sound()->decodeCount();
    const unsigned again = sound()->playEffect(path("b"));
    settle();
    EXPECT_EQ(sound()->decodeCount(), before + 1);
    EXPECT_TRUE(sound()->isEffectPlaying(again));
}

// No wait before the frame: in deterministic mode the frame itself must see all six decodes
// through, however long the workers take. Otherwise a sound's first frame would depend on the
// machine's speed.
TEST_F(SoundEngineTest, DeterministicDeliveryStartsEveryEffectAtTheFirstFrameAfterItsRequest) {
    ASSERT_TRUE(sound()->init(true));
    sound()->setDeterministic(true);
    for (int i = 0; i < 6; ++i) writeToneWav(dir_ + "Sound/common/d" + std::to_string(i) + ".wav", 2.0);
    std::vector<unsigned> handles;
    for (int i = 0; i < 6; ++i)
        handles.push_back(sound()->playEffect("Sound/common/d" + std::to_string(i) + ".wav"));
    frame();
    for (unsigned handle : handles) EXPECT_TRUE(sound()->isEffectPlaying(handle)) << handle;
}

// Shuts down with work in two states at once: one effect decoded but not handed over, and eight
// more requested just before, which may be queued, running or done.
TEST_F(SoundEngineTest, ShutdownWithDecodesInFlightOrUndeliveredFreesEverything) {
    ASSERT_TRUE(sound()->init(true));
    for (int i = 0; i < 8; ++i) writeToneWav(dir_ + "Sound/common/s" + std::to_string(i) + ".wav", 3.0);
    sound()->playEffect("Sound/common/shuihu.wav");
    sound()->waitForPending();  // decoded, never delivered
    for (int i = 0; i < 8; ++i) sound()->playEffect("Sound/common/s" + std::to_string(i) + ".wav");
    sound()->shutdown();
    EXPECT_EQ(sound()->cachedEffectCount(), 0u);
    // A late delivery after shutdown must find nothing and must not fill the cache again.
    sound()->deliverDecoded();  // nothing left to deliver
    EXPECT_EQ(sound()->cachedEffectCount(), 0u);

    ASSERT_TRUE(sound()->init(true));  // and the engine works again afterwards
    const unsigned handle = sound()->playEffect("Sound/common/shuihu.wav");
    settle();
    EXPECT_TRUE(sound()->isEffectPlaying(handle));
}

}  // namespace
