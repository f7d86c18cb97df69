// The program itself, headless with --record: its scenes record shows welcome, home, loading and
// the next screen at the times the shell gives them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/game_fixture.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace {

struct SceneRecord {
    double time;
    std::string layer;
};

// Lines of the form {"t":2.3167,"scene":"HomeLayer"}.
std::vector<SceneRecord> readScenes(const std::string& path) {
    std::vector<SceneRecord> scenes;
    // A file that cannot be opened yields no lines, so the result is empty and the caller's count
    // check fails.
    std::ifstream in(path);
    std::string text;
    while (std::getline(in, text)) {
        // The last argument turns exceptions off: a broken line gives a discarded value, which is
        // not an object and is skipped below.
        const nlohmann::json record = nlohmann::json::parse(text, nullptr, false);
        if (!record.is_object() || !record.contains("t") || !record.contains("scene")) continue;
        // get() throws on the wrong type, so the types are checked first.
        if (!record["t"].is_number() || !record["scene"].is_string()) continue;
        scenes.push_back({record["t"].get<double>(), record["scene"].get<std::string>()});
    }
    return scenes;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ShellProgramRecordTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Names are appended to this path directly, so it has to end with a separator.
        dir_ = folder_.path();
        // Uses the real content where there is some, otherwise a small kit written into the
        // temporary folder.
        resources_ = florimo_test::hasRealContent() ? florimo_test::realContentDir() : dir_ + "resources";
        if (!florimo_test::hasRealContent()) florimo_test::writeMiniKit(resources_);
    }

    // Runs the program on `script`; true when it exited with 0.
    bool play(const std::string& script) {
        florimo_test::writeTextFile(dir_ + "road.txt", script);
        // The quotes keep paths with spaces whole. Output and errors both go to out.txt, which the
        // tests print when a run fails.
        const std::string command = std::string("'") + FLORIMO_PROGRAM + "' --headless --server " +
                                    florimo_test::kNoServer + " --resources '" + resources_ +
                                    "' --storage '" + dir_ + "storage' --record '" + dir_ +
                                    "rec' --script '" + dir_ + "road.txt' > '" + dir_ + "out.txt' 2>&1";
        // Waits for the program to end, so its record files can be read as soon as this returns.
        return std::system(command.c_str()) == 0;
    }
    std::string record(const char* name) const { return dir_ + "rec/" + name; }

    florimo_test::TempDir folder_{"florimo-record"};
    std::string dir_, resources_;
};

TEST_F(ShellProgramRecordTest, ScenesFollowEachOtherAtTheirTimes) {
    ASSERT_TRUE(
        play("wait 2.5\n"
             "tap 370 385\n"  // the fruits, by their top-left corner
             "wait 3.2\n"
             "back\n"
             "wait 0.5\n"
             "quit\n"))
        << readAll(dir_ + "out.txt");
    const std::vector<SceneRecord> scenes = readScenes(record("scenes.jsonl"));
    // Fatal, because the lines below index the list up to its fifth entry.
    ASSERT_EQ(scenes.size(), 5u) << readAll(record("scenes.jsonl"));

    const char* const order[] = {"ZelkinLayer", "HomeLayer", "LoadingLayer", "MenuLayer", "HomeLayer"};
    for (std::size_t i = 0; i < scenes.size(); ++i) EXPECT_EQ(scenes[i].layer, order[i]) << i;
    EXPECT_LT(scenes[0].time, 0.05) << "the welcome screen is the first frame's";
    // Home comes about 2.3 s in, so the script's tap at 2.5 s already finds it.
    EXPECT_NEAR(scenes[1].time - scenes[0].time, 2.3, 0.02);
    EXPECT_GE(scenes[2].time, 2.5) << "loading follows the tap";
    EXPECT_LT(scenes[2].time, 2.6);
    // Loading lasts 3 s, so the menu is up at about 5.5 s, before the script's Back at about 5.7
    // s.
    EXPECT_NEAR(scenes[3].time - scenes[2].time, 3.0, 0.02);
    // Another loading screen would take 3 s by itself, so a shorter gap rules it out.
    EXPECT_LT(scenes[4].time - scenes[3].time, 3.0) << "Back on the menu goes home directly";

    const std::string sounds = readAll(record("sound.jsonl"));
    // The quotes are part of the search, so only the whole JSON string matches, not a longer name
    // containing it.
    EXPECT_NE(sounds.find("\"playBackgroundMusic\""), std::string::npos);
    EXPECT_NE(sounds.find("Sound/common/bg.mp3"), std::string::npos);
    const std::string calls = readAll(record("host.jsonl"));
    EXPECT_NE(calls.find("\"getCid\""), std::string::npos);
    EXPECT_NE(calls.find("\"getSdPath\""), std::string::npos);
}

TEST_F(ShellProgramRecordTest, TheFirstStartFlagSurvivesARunOfTheProgram) {
    // Waits 3.2 s after the tap because loading takes 3 s and the menu has to be reached.
    ASSERT_TRUE(play("wait 2.5\ntap 370 385\nwait 3.2\nquit\n")) << readAll(dir_ + "out.txt");
    engine::Settings::shared()->setFilePath(dir_ + "storage/settings.xml");
    // Reads the file the other process wrote into this process's shared settings; the path must be
    // set before.
    engine::Settings::shared()->reload();
    // The fallback is true, so a missing file or key fails the test: false can only come from a
    // stored value.
    EXPECT_FALSE(engine::Settings::shared()->getBool("IsFirstStart", true))
        << "the first menu visit cleared it";
}

}  // namespace
