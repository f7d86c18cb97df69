/*
 * Runs the real program headless as a child process and judges it by its exit code and the files
 * it leaves. Before each test the fixture fills a fresh temporary folder with small resources and
 * a script, and run() starts the program on them with a record folder the caller picks. That lets
 * one test run the script twice and compare the results. The last test starts the program
 * directly, because it must leave out the script and record options.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/image.h"
#include "program_fixture.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace florimo_test;

namespace {

const char* const kRecords[] = {"sound.jsonl", "host.jsonl", "scenes.jsonl", "log.txt"};

class ProgramHeadless : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.path();
        // With an empty path, everything below would be written relative to the current folder; a
        // fatal failure here also keeps the test body from running.
        ASSERT_FALSE(dir_.empty());
        makeResources(dir_ + "res/");
        // One picture is taken before any input and one after the tap, drag and key. There is a
        // single back and no quit, so the run finishes by reaching the end of the script.
        writeFile(dir_ + "road.txt",
                  "wait 0.5\n"
                  "shot start.png\n"
                  "tap 640 260\n"
                  "drag 100 100 600 300 0.25\n"
                  "key 22\n"
                  "wait 0.5\n"
                  "shot shots/later.png\n"
                  "back\n"
                  "wait 0.2\n");
    }

    // Storage is the same folder for every call in a test, so a second run starts with what the
    // first one saved.
    ProcessResult run(const std::string& record, const std::string& script) {
        return runProcess({FLORIMO_PROGRAM, "--headless", "--size", "640x360", "--resources", dir_ + "res",
                           "--storage", dir_ + "storage", "--script", script, "--record", record});
    }
    TempDir folder_{"florimo-e2e"};
    std::string dir_;
};

TEST_F(ProgramHeadless, ScriptRunWritesTheFourRecordsAndTheScreenshots) {
    const auto r = run(dir_ + "rec", dir_ + "road.txt");
    ASSERT_EQ(r.exitCode, 0) << r.err;
    for (const char* name : kRecords) EXPECT_TRUE(fs::is_regular_file(dir_ + "rec/" + name)) << name;

    const auto scenes = readLines(dir_ + "rec/scenes.jsonl");
    ASSERT_FALSE(scenes.empty());
    // Searching backwards from position 0 can match only at the start, so this is a starts-with
    // check.
    EXPECT_EQ(scenes[0].rfind("{\"t\":", 0), 0u) << scenes[0];
    EXPECT_NE(scenes[0].find("\"scene\":\""), std::string::npos) << scenes[0];

    // Every log line of the run, the program's own ones included.
    const std::string log = readFile(dir_ + "rec/log.txt");
    EXPECT_NE(log.find("==>JNILAYER_H btValue:22"), std::string::npos) << log;
    EXPECT_NE(log.find("screenshot: " + dir_ + "rec/start.png"), std::string::npos) << log;

    // Screenshot names are relative to the record folder; both are real pictures of the surface.
    for (const char* shot : {"start.png", "shots/later.png"}) {
        engine::Image image;
        ASSERT_TRUE(engine::decodePngFile(dir_ + "rec/" + shot, image)) << shot;
        EXPECT_EQ(image.width, 640);
        EXPECT_EQ(image.height, 360);
    }
    EXPECT_TRUE(fs::is_directory(dir_ + "storage"));
}

TEST_F(ProgramHeadless, TheSameScriptGivesTheSameRecordsAndPictures) {
    ASSERT_EQ(run(dir_ + "a", dir_ + "road.txt").exitCode, 0);
    ASSERT_EQ(run(dir_ + "b", dir_ + "road.txt").exitCode, 0);
    // log.txt is left out because its screenshot lines contain the record folder's path, which
    // differs between a and b.
    for (const char* name : {"sound.jsonl", "host.jsonl", "scenes.jsonl", "start.png", "shots/later.png"}) {
        EXPECT_EQ(readFile(dir_ + "a/" + name), readFile(dir_ + "b/" + name))
            << name << " differs between runs";
    }
}

TEST_F(ProgramHeadless, WithoutAScriptItPlaysTheBuiltInRoadAndQuits) {
    // No option names an output folder, so the program is started inside dir_ and its pictures are
    // looked for under out/demo there.
    const auto r = runProcess({FLORIMO_PROGRAM, "--headless", "--size", "640x360", "--resources",
                               dir_ + "res", "--storage", dir_ + "storage"},
                              {}, dir_);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(dir_ + "out/demo")) {
        engine::Image image;
        EXPECT_TRUE(engine::decodePngFile(entry.path().string(), image)) << entry.path();
        ++pictures;
    }
    // Without this, an empty folder would pass, as the loop would check nothing.
    EXPECT_GT(pictures, 0);
}

}  // namespace
