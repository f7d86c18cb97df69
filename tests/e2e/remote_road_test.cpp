// The whole road of the real program on the real content kit, from a fresh storage folder: the
// first-start box, the vegetables, the cucumber grown to harvest, a character, a tab, the English
// name and the next plant, home, and out of the app with a double Back. Once by the remote's keys alone, once
// by touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/play_records.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace florimo_test;

namespace {

// One step of the road: what the remote does and what a finger does (design coordinates).
struct Step {
    const char* remote;
    const char* touch;
    double wait;
};

// clang-format off
const std::vector<Step> kRoad = {
    {"",                      "",                   2.6},  // welcome, then home with the box
    {"key 23",                "tap 640 360",        3.3},  // the box: the vegetables
    {"key 20\nwait 0.1\nkey 23", "tap 210 557",     6.5},  // the cucumber; its markers 3 s in
    {"key 23",                "tap 1205 578",       3},    // fertilizer
    {"key 23",                "tap 1205 578",       3},
    {"key 23",                "tap 1205 578",       3},
    {"key 23",                "tap 1205 578",       3},    // insecticide
    {"key 23",                "tap 1205 578",       3},    // hand
    {"key 23",                "tap 1205 578",       3.5},  // harvest
    // the first character, the rhyme tab, the English name, then the next plant (the winter melon)
    {"key 21\nwait 0.1\nkey 23",  "tap 230 580",     2},
    {"key 20\nwait 0.1\nkey 23",  "tap 230 470",     0.5},
    {"key 20\nwait 0.1\nkey 22\nwait 0.1\nkey 23", "tap 870 50", 2},
    {"key 22\nwait 0.1\nkey 23",  "tap 1170 50",     6.5},
    // on the winter melon: left past its first character to the home button
    {"key 21\nwait 0.1\nkey 21\nwait 0.1\nkey 23", "tap 55 680", 3.5},
    {"back",                  "back",               0.5},
    {"back",                  "back",               1},
};
// clang-format on

std::string scriptOf(bool byRemote) {
    std::string script;
    for (const Step& step : kRoad) {
        const std::string command = byRemote ? step.remote : step.touch;
        if (!command.empty()) script += command + "\n";
        script += "wait " + std::to_string(step.wait) + "\n";
    }
    return script;
}

class RemoteRoad : public ::testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        kit_ = std::string(FLORIMO_CONTENT_DIR) + "/packaged";
        ASSERT_TRUE(florimo_test::contentKitBuilt());
        dir_ = folder_.path();
    }
    TempDir folder_{"florimo-road"};
    std::string kit_, dir_;
};

TEST_P(RemoteRoad, FromAFreshStartToAGrownCucumberAndOutOfTheApp) {
    const bool byRemote = GetParam();
    writeFile(dir_ + "road.txt", scriptOf(byRemote));
    const ProcessResult run =
        runProcess({FLORIMO_PROGRAM, "--headless", "--size", "640x360", "--resources", kit_, "--storage",
                    dir_ + "storage", "--script", dir_ + "road.txt", "--record", dir_ + "rec"},
                   {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}}, "", 300);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    const std::vector<std::string> expectedScenes = {
        "ZelkinLayer",  "HomeLayer",
        "LoadingLayer", "MenuLayer",
        "LoadingLayer", "MainPlayLayerVegetables1",
        "LoadingLayer", "MainPlayLayerVegetables1",
        "LoadingLayer", "HomeLayer",
    };
    EXPECT_EQ(fieldsOf(dir_ + "rec/scenes.jsonl", "scene"), expectedScenes);

    const std::vector<std::string> log = recordLines(dir_ + "rec/log.txt");
    EXPECT_EQ(linesContaining(log, "flies to"), 6) << "six tools flew to the plant";
    EXPECT_EQ(linesContaining(log, "PlantSprite: stage 6 frames"), 1) << "grown to the end";
    EXPECT_EQ(linesContaining(log, "neighbour buttons shown (previous -1, next 1)"), 1);
    EXPECT_EQ(linesContaining(log, "to vegetable1 plant 2"), 1)
        << "the next-plant button led to the winter melon";
    std::vector<std::string> calls, events;
    for (const std::string& line : recordLines(dir_ + "rec/host.jsonl")) {
        const std::string method = jsonField(line, "method");
        // (Download toasts come and go with the content server; the exit's are the road's own.)
        const std::string arg = jsonField(line, "arg");
        if (method == "toExit" || (method == "showTost" && arg == "再按一次退出!"))
            calls.push_back(method + " " + arg);
        if (method == "sendUmengEvent") events.push_back(jsonField(line, "arg"));
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"showTost 再按一次退出!", "toExit "}));
    for (const char* event :
         {"Chinese_Miaohong", "Chinese_Carers", "English_read", "next_Plant", "Back_Home"})
        EXPECT_NE(std::find(events.begin(), events.end(), event), events.end()) << event;

    // The first-start box was shown once: the flag is stored cleared.
    EXPECT_NE(readFile(dir_ + "storage/settings.xml").find("IsFirstStart"), std::string::npos);
    EXPECT_EQ(linesContaining(log, "==>JNILAYER_H btValue:"), byRemote ? 21 : 0)
        << "every key came through the entry point";
}

INSTANTIATE_TEST_SUITE_P(ByRemoteAndByTouch, RemoteRoad, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "remote" : "touch";
                         });

}  // namespace
