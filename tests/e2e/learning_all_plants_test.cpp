// Every plant's learning panel on the real content kit, in Chinese and in English: the entry
// reading and the first prompt 2 s later, each character's reading and writing frame by frame, the
// pinyin and English readings, and in Chinese the rhyme song and the silence of the encyclopaedia.
// Headless and scripted on the virtual clock, with the sound engine's record.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/menu.h"
#include "engine/sound_engine.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "menu/PlantCatalogue.h"
#include "play/MainPlayLayers.h"
#include "play/SeriesTables.h"
#include "play/WikiLayer.h"
#include "support/game_fixture.h"
#include "support/play_fixture.h"
#include "support/play_records.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace florimo_test {
namespace {

namespace fs = std::filesystem;

// The index counts from 0 and is cast straight to PlantType, while printed names and sound files
// use index + 1, so index 0 reads "w_1.mp3".
struct Plant {
    PlantOption series;
    int index;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in Plant's own namespace;
// without it a failure would print the parameter as raw bytes.
void PrintTo(const Plant& p, std::ostream* out) {
    *out << AppPreference::getOptionName(p.series) << " plant " << p.index + 1;
}

// Runs while the tests are being registered, before any GameWorld exists, so it may lean only on
// the static series tables. A plant added to those tables gets its own test without a change here.
std::vector<Plant> allPlants() {
    std::vector<Plant> plants;
    for (int s = 0; s < kPlantOptionCount; ++s)
        for (int i = 0; i < plantCountOfSeries(PlantOption(s)); ++i) plants.push_back({PlantOption(s), i});
    return plants;
}

class LearningAllPlants : public ::testing::TestWithParam<Plant> {
  protected:
    // The order matters: the world supplies the storage folder, the packs are unpacked into it,
    // and only then does the game launch. A failed ASSERT in unpackPacks leaves just that helper,
    // but GoogleTest then skips the test body.
    void SetUp() override {
        ASSERT_TRUE(florimo_test::contentKitBuilt());
        world_ = std::make_unique<GameWorld>(WorldOptions(320, 180, realContentDir()));
        unpackPacks(GetParam());
        world_->launch();
    }
    void TearDown() override { world_.reset(); }

    void unpackPacks(const Plant& p) {
        const PlantEntry* entry = findPlantOfSeries(p.series, PlantType(p.index));
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(unpackPlantPacks(FLORIMO_CONTENT_DIR, AppPreference::getOptionName(p.series), p.index,
                                     entry->pictureStem, world_->storage()))
            << entry->pictureStem;
    }

    // Language and series are shared singletons that outlive a scene, so both are set before the
    // scene is asked for. The sounds are cleared between that request and the first frame, which
    // leaves the panel's entry reading at the head of the record.
    PlayLayer* open(const Plant& p, int language) {
        DataCenter::shareInstance()->language = language;
        AppPreference::shareInstance()->currentOption = p.series;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(p.index));
        world_->clearSounds();
        world_->frame();
        return world_->layerAs<PlayLayer>();
    }

    void tap(const engine::Node* node) {
        const engine::Rect box = node->boundingBox();
        world_->tap(box.midX(), box.midY());
    }

    // Bare names of the sounds started since the last clear, with their operation.
    std::vector<std::string> started() const {
        // Stops are left out, so comparing the whole list proves both the order of the sounds and
        // that nothing else started.
        std::vector<std::string> out;
        for (const auto& call : world_->sounds())
            if (call.op == "playEffect" || call.op == "playBackgroundMusic")
                out.push_back(call.op + " " + baseName(call.path));
        return out;
    }
    // Gives the virtual time of the first match, or -1 when the sound never started.
    double timeOf(const std::string& startedName) const {
        for (const auto& call : world_->sounds())
            if (call.op + " " + baseName(call.path) == startedName) return call.time;
        return -1;
    }

    // An ASSERT here ends the check for this language only; the caller still goes on to the next
    // one.
    void checkPanel(const Plant& p, int language) {
        const bool chinese = language == 1;
        const PlantEntry* word = findPlantOfSeries(p.series, PlantType(p.index));
        ASSERT_NE(word, nullptr);
        const std::string n = std::to_string(p.index + 1);
        const std::string lang = chinese ? "zh" : "en";
        PlayLayer* layer = open(p, language);
        ASSERT_NE(layer, nullptr);
        world_->advance(2.2);

        // The name at once, the first prompt as music 2 s later.
        const std::string reading = "playEffect " + (chinese ? "w_" + n : "word_" + n + "_en") + ".mp3";
        // The catalogue picks the variant: the cucumber has 3, which gives "p_1_3_zh.mp3" in
        // Chinese and "p_1_3_en.mp3" in English.
        const std::string prompt =
            "playBackgroundMusic p_1_" + std::to_string(word->promptVariant) + "_" + lang + ".mp3";
        EXPECT_EQ(started(), (std::vector<std::string>{reading, prompt}));
        // A delay can only end on a frame, so one frame of 1/60 s is allowed, with a little more
        // for rounding. If either sound is missing, its -1 makes this fail too.
        EXPECT_NEAR(timeOf(prompt) - timeOf(reading), 2.0, 1.0 / 60 + 1e-6);

        // Each character: its reading, frames 1 to n at 0.25 s, then frame 1 and the reading stopped.
        WordSprite* characters[3] = {layer->wordSprite1, layer->wordSprite2, layer->wordSprite3};
        for (int k = 0; k < layer->characterCount; ++k) {
            SCOPED_TRACE("character " + std::to_string(k + 1));
            WordSprite* c = characters[k];
            ASSERT_TRUE(c && c->hasPicture());
            EXPECT_EQ(c->getFrameCount(), word->frameCounts[k]);
            world_->clearSounds();
            tap(c);
            EXPECT_EQ(started(),
                      std::vector<std::string>{"playEffect w_" + n + "_" + std::to_string(k + 1) + ".mp3"});
            std::vector<int> shown, expected;
            // Moves the samples inside the 0.25 s windows, away from the moments the picture
            // changes: about 0.09 s after the tap, then 0.34, 0.59 and so on. With 4 frames the
            // loop ends near 1.09 s, just past the end of the writing at 1.0, so frame 1 must be
            // back.
            world_->advance(0.125 - 2.0 / 60);
            for (int f = 1; f <= c->getFrameCount(); ++f) {
                shown.push_back(shownPictureNumber(c));
                expected.push_back(f);
                world_->advance(0.25);
            }
            EXPECT_EQ(shown, expected);
            EXPECT_EQ(shownPictureNumber(c), 1);
            EXPECT_FALSE(c->isWriting());
            // started() drops stops, so the end of the reading is looked for in the raw record.
            EXPECT_EQ(world_->sounds().back().op, "stopEffect");
        }

        // The pinyin reads the Chinese name in either language; the English label the English one.
        for (int k = 0; k < 3; ++k) {
            // A label can be null, so all three places are tried and the empty ones skipped.
            // Whichever syllable is tapped, the whole name is read, not the single character.
            if (!layer->pinyinLabel(k)) continue;
            world_->clearSounds();
            tap(layer->pinyinLabel(k));
            EXPECT_EQ(started(), std::vector<std::string>{"playEffect w_" + n + ".mp3"});
        }
        world_->clearSounds();
        tap(layer->englishLabel);
        EXPECT_EQ(started(), std::vector<std::string>{"playEffect word_" + n + "_en.mp3"});

        if (!chinese) {
            EXPECT_EQ(layer->rhymeTabItem, nullptr);
            ASSERT_NE(layer->englishWikiLayer, nullptr);
            EXPECT_FALSE(layer->wikiTitleLabel->getString().empty());
            // The English panel has no rhyme tab, so going on would tap a null item.
            return;
        }
        // The rhyme tab sings the plant's song; the encyclopaedia tab stops all sound.
        std::string song = word->englishName;
        // The first blank becomes an underscore to match the song's file name, so "sweet potato"
        // would give "sweet_potato_song.mp3"; a name without a blank stays as it is.
        if (const auto blank = song.find(' '); blank != std::string::npos) song[blank] = '_';
        world_->clearSounds();
        tap(layer->rhymeTabItem);
        EXPECT_EQ(started(), std::vector<std::string>{"playBackgroundMusic " + song + "_song.mp3"});
        world_->clearSounds();
        tap(layer->wikiTabItem);
        // Compares every recorded operation, so the stops must come in this order and no sound may
        // start.
        EXPECT_EQ(world_->soundOps(), (std::vector<std::string>{"stopAllEffects", "stopBackgroundMusic"}));
    }

    std::unique_ptr<GameWorld> world_;
};

TEST_P(LearningAllPlants, TeachesItsNameInChineseAndInEnglish) {
    // Both languages run in one world and the log is not cleared between them, so the check below
    // covers both panels.
    for (int language : {1, 0}) {
        SCOPED_TRACE(language == 1 ? "Chinese" : "English");
        checkPanel(GetParam(), language);
    }
    // Every picture, sound and text the panels asked for was in the kit.
    for (const std::string& line : world_->logLines())
        for (const char* missing :
             {"WordSprite:", "no text for", "not found", "no frame named", "no picture"})
            EXPECT_EQ(line.find(missing), std::string::npos) << line;
}

// GoogleTest needs unique names of letters, digits and underscores; series plus number keeps them
// unique.
std::string plantName(const ::testing::TestParamInfo<Plant>& info) {
    return std::string(AppPreference::getOptionName(info.param.series)) + "_" +
           std::to_string(info.param.index + 1);
}

INSTANTIATE_TEST_SUITE_P(Plants, LearningAllPlants, ::testing::ValuesIn(allPlants()), plantName);

// The program's --lang: the cucumber's name and first prompt in the language it starts in.
TEST(LearningProgram, StartsInTheLanguageItIsGiven) {
    ASSERT_TRUE(florimo_test::contentKitBuilt());
    struct Row {
        std::vector<std::string> lang;
        std::vector<std::string> sounds;
    };
    const std::vector<Row> rows = {
        {{}, {"playEffect w_1.mp3", "playBackgroundMusic p_1_3_zh.mp3"}},
        {{"--lang", "en"}, {"playEffect word_1_en.mp3", "playBackgroundMusic p_1_3_en.mp3"}},
    };
    for (const Row& row : rows) {
        // Each row gets a fresh folder, so nothing stored by the first run can decide the language
        // of the second. File names are appended directly, so the path must end in a slash.
        const florimo_test::TempDir folder("florimo-lang");
        const std::string& dir = folder.path();
        // Six seconds leave room for the reading and for the prompt 2 s after it.
        ASSERT_TRUE(writeTextFile(dir + "script.txt", "wait 6\nquit\n"));
        std::vector<std::string> args = {FLORIMO_PROGRAM, "--headless",       "--size",    "320x180",
                                         "--resources",   realContentDir(),   "--storage", dir + "storage/",
                                         "--script",      dir + "script.txt", "--record",  dir + "rec",
                                         "--open",        "vegetable1",       "0"};
        // An empty row adds nothing, which tests the default language, Chinese.
        args.insert(args.end(), row.lang.begin(), row.lang.end());
        const ProcessResult run =
            runProcess(args, {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}}, "", 60);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(startedSounds(dir + "rec/sound.jsonl"), row.sounds);
    }
}

}  // namespace
}  // namespace florimo_test
