// Every plant grown by the program from planting to harvest by taps on its tools, headless, on the
// real content kit, then started again: the records must show the tool sounds, the prompts, the
// stage pictures, the pest at its point, the replay sign and the neighbour buttons, in order.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "menu/PlantCatalogue.h"
#include "play/SeriesTables.h"
#include "support/game_fixture.h"
#include "support/play_records.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace florimo_test {
namespace {

namespace fs = std::filesystem;

struct Plant {
    int series;  // PlantOption value
    int index;   // in the series
    const PlantEntry* entry;
};

void PrintTo(const Plant& p, std::ostream* out);

std::vector<Plant> allPlants() {
    std::vector<Plant> plants;
    for (const PlantCategory& category : kPlantCategories)
        for (int i = 0; i < category.count; ++i) {
            const bool second = i >= category.firstSeriesCount;
            plants.push_back({int(second ? category.secondSeries : category.firstSeries),
                              second ? i - category.firstSeriesCount : i, &category.plants[i]});
        }
    std::sort(plants.begin(), plants.end(), [](const Plant& a, const Plant& b) {
        return a.series != b.series ? a.series < b.series : a.index < b.index;
    });
    return plants;
}

std::string seriesName(const Plant& p) {
    return AppPreference::getOptionName(PlantOption(p.series));
}
bool has(const Plant& p, PlantExceptionKind kind) {
    return findPlantException(PlantOption(p.series), p.index, kind) != nullptr;
}
bool isFlower(const Plant& p) {
    return seriesName(p).rfind("flower", 0) == 0;
}

void PrintTo(const Plant& p, std::ostream* out) {
    *out << seriesName(p) << " plant " << p.index + 1 << " (" << p.entry->englishName << ")";
}

// How this plant's growth goes, as its series and its row of the kit's catalogue (the plant table
// and the growth's exceptions the build writes from it) say it must.
struct Expected {
    std::vector<std::string> toolSounds;  // the sound of the tool used at each stage
    std::vector<bool> lowerTap;           // tap the lower slot at that stage
    std::vector<std::string> pictures;    // the plant's stage-picture log lines, in order
    int pestStage = 3;
    bool pest = true;
};

Expected expectedFor(const Plant& p) {
    Expected e;
    const bool noCan = has(p, kExceptionNoWateringCan);
    e.pest = !has(p, kExceptionNoPest);
    e.pestStage = has(p, kExceptionEarlyPest) ? 2 : 3;
    std::string harvest = "guo.mp3";
    if (const PlantException* tool =
            findPlantException(PlantOption(p.series), p.index, kExceptionHarvestTool))
        harvest = tool->tool == kToolOilPress ? "zhayouji.mp3" : tool->tool == kToolBoji ? "boji.mp3" : "?";
    const int stages = isFlower(p) ? 5 : 6;
    for (int s = 0; s < stages; ++s) {
        const bool lower = s == 1 && !noCan;
        e.lowerTap.push_back(lower);
        std::string sound = lower ? "shuihu.mp3" : "huafei.mp3";
        if (s == e.pestStage && e.pest) sound = "shachongji.mp3";
        if (s == 4) sound = isFlower(p) ? "guo.mp3" : "hand.mp3";
        if (s == 5) sound = harvest;
        e.toolSounds.push_back(sound);
    }
    // Animated frames, then the rest picture, of each stage.
    std::vector<std::pair<std::string, std::string>> rows;
    if (seriesName(p) == "fruit1") {
        rows = {{"1,2,3,4", "4"},      {"4,5,6,7", "7"}, {"7,8,9,10", "10"},
                {"10,11,12,13", "13"}, {"13,14", ""},    {"14,15", ""}};
    } else if (isFlower(p)) {
        rows = {{"1,2,3", "4"}, {"5,6", "7"}, {"8,9", "10"}, {"11", "13"}, {"13,14", ""}};
    } else {
        rows = {{"1,2,3", "4"}, {"5,6", "7"}, {"8,9", "10"}, {"11,12", "13"}, {"14", ""}, {"14,15", ""}};
    }
    for (std::size_t s = 0; s < rows.size(); ++s) {
        const std::string stage = "PlantSprite: stage " + std::to_string(s + 1);
        e.pictures.push_back(stage + " frames " + rows[s].first);
        e.pictures.push_back(rows[s].second.empty() ? stage + " stays on its last frame"
                                                    : stage + " rest picture " + rows[s].second);
    }
    return e;
}

// Design coordinates inside the tools resting in the upper and the lower box.
constexpr const char* kUpperTool = "1205 578";
constexpr const char* kLowerTool = "1205 468";
// The play screen is running after the loading screen; a stage takes under 4 s on the clock.
constexpr double kUntilPlay = 6.0;
constexpr double kStageSeconds = 4.0;

std::string scriptFor(const Expected& e) {
    std::string script = "wait " + std::to_string(kUntilPlay) + "\n";
    for (bool lower : e.lowerTap)
        script += std::string("tap ") + (lower ? kLowerTool : kUpperTool) + "\nwait " +
                  std::to_string(kStageSeconds) + "\n";
    script += std::string("tap ") + kUpperTool + "\nwait 1\nquit\n";  // the replay sign
    return script;
}

class GrowthAllPlants : public ::testing::TestWithParam<Plant> {
  protected:
    void SetUp() override {
        kit_ = std::string(FLORIMO_CONTENT_DIR);
        ASSERT_TRUE(florimo_test::contentKitBuilt());
        dir_ = folder_.path();
        storage_ = dir_ + "storage/";
        fs::create_directories(storage_);
    }

    // The plant's picture pack and its series' voice pack, where the downloads would put them.
    void unpackPacks(const Plant& p) {
        ASSERT_TRUE(unpackPlantPacks(kit_, seriesName(p), p.index, p.entry->pictureStem, storage_))
            << p.entry->pictureStem;
    }

    TempDir folder_{"florimo-growth"};
    std::string kit_, dir_, storage_;
};

TEST_P(GrowthAllPlants, GrowsFromPlantingToHarvestAndStartsAgain) {
    const Plant& p = GetParam();
    const std::string series = seriesName(p);
    const Expected e = expectedFor(p);
    const std::string variant = std::to_string(p.entry->promptVariant);
    unpackPacks(p);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(writeTextFile(dir_ + "script.txt", scriptFor(e)));

    const ProcessResult run =
        runProcess({FLORIMO_PROGRAM, "--headless", "--size", "640x360", "--resources", kit_ + "/packaged",
                    "--storage", storage_, "--script", dir_ + "script.txt", "--record", dir_ + "rec",
                    "--open", series, std::to_string(p.index)},
                   {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}}, "", 300);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    // Sounds: the name, prompt 1 as music, each tool and the prompt after it, prompt 1 on replay.
    const std::vector<std::string> sounds = startedSounds(dir_ + "rec/sound.jsonl");
    auto prompt = [&](int k) { return "p_" + std::to_string(k) + "_" + variant + "_zh.mp3"; };
    std::vector<std::string> expectedSounds = {"playEffect w_" + std::to_string(p.index + 1) + ".mp3",
                                               "playBackgroundMusic " + prompt(1)};
    for (std::size_t s = 0; s < e.toolSounds.size(); ++s) {
        expectedSounds.push_back("playEffect " + e.toolSounds[s]);
        expectedSounds.push_back("playEffect " + prompt(int(s) + 2));
    }
    expectedSounds.push_back("playEffect " + prompt(1));
    EXPECT_EQ(sounds, expectedSounds);

    // The log: stage pictures in order, the pest at its point, the end, the replay.
    const std::vector<std::string> log = recordLines(dir_ + "rec/log.txt");
    std::vector<std::string> pictures;
    for (const std::string& line : log)
        if (line.rfind("PlantSprite: stage", 0) == 0 && line.find("requests") == std::string::npos)
            pictures.push_back(line);
    EXPECT_EQ(pictures, e.pictures);

    char pestLine[80];
    std::snprintf(pestLine, sizeof pestLine, "pest at (%.2f, %.2f)", 397.0 + p.entry->pestPoint.x,
                  642.0 - p.entry->pestPoint.y);
    auto find = [&](const std::string& fragment) {
        return std::find_if(log.begin(), log.end(),
                            [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    };
    auto pest = find(pestLine);
    if (e.pest) {
        EXPECT_NE(pest, log.end()) << pestLine;
        const auto before = find("PlantSprite: stage " + std::to_string(e.pestStage) + " rest picture");
        const auto after = find("PlantSprite: stage " + std::to_string(e.pestStage + 1) + " frames");
        EXPECT_TRUE(before < pest && pest < after) << "the pest comes with stage " << e.pestStage;
    } else {
        EXPECT_EQ(find("pest at"), log.end());
    }
    const auto sign = find("replay sign at");
    const auto buttons = find("neighbour buttons shown");
    const auto again = find("starts again");
    const auto lastStage = find(e.pictures.back());
    EXPECT_TRUE(lastStage < sign && sign < buttons && buttons < again)
        << "replay sign, neighbours, then replay";
    EXPECT_NE(std::find(again, log.end(), "PlantSprite: shows picture 1"), log.end());

    // Every picture, sheet and sound the run asked for was there.
    for (const char* missing : {"not found", "cannot load", "cannot open", "cannot decode",
                                "could not be loaded", "missing", "no frame named", "no picture"}) {
        const auto line = find(missing);
        EXPECT_EQ(line, log.end()) << (line == log.end() ? std::string() : *line);
    }

    const std::vector<std::string> scenes = recordLines(dir_ + "rec/scenes.jsonl");
    ASSERT_FALSE(scenes.empty());
    EXPECT_NE(scenes.back().find("MainPlayLayer"), std::string::npos) << scenes.back();
}

std::string plantTestName(const ::testing::TestParamInfo<Plant>& info) {
    std::string name = seriesName(info.param) + "_" + std::to_string(info.param.index + 1) + "_" +
                       info.param.entry->pictureStem;
    std::replace_if(
        name.begin(), name.end(), [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
    while (!name.empty() && name.back() == '_') name.pop_back();
    return name;
}

INSTANTIATE_TEST_SUITE_P(Plants, GrowthAllPlants, ::testing::ValuesIn(allPlants()), plantTestName);

}  // namespace
}  // namespace florimo_test
