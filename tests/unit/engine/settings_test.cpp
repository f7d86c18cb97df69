/*
 * Exercises the XML-backed settings store through its public interface: values are set, flushed to
 * a file in a temporary folder, then read by a second store opened on the same path. The fixture
 * supplies that folder, the reopening step and a way to plant raw text. Later tests put damaged,
 * oversized or non-regular files at the path and expect defaults, a log line and a flush that
 * restores a readable file. The last test forks writers and kills them mid-run, using commit() to
 * write states whose values all derive from one number and expectCompleteState() to check that
 * they still agree.
 */
#include "engine/settings.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/log.h"
#include "support/hostile_files.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class SettingsTest : public ::testing::Test {
  protected:
    // A fatal assertion here makes googletest skip the test body, so no test runs against a path
    // built from an empty folder name.
    void SetUp() override {
        dir_ = folder_.path();
        ASSERT_FALSE(dir_.empty());
        path_ = dir_ + "settings.xml";
    }
    // A fresh store over the same file: what the program sees after a restart.
    engine::Settings restarted() const {
        engine::Settings s;
        s.setFilePath(path_);
        return s;
    }
    // The temporary stream is destroyed at the end of the statement, so the text is flushed and
    // the file closed before a test reads it.
    void writeRaw(const std::string& text) const { std::ofstream(path_, std::ios::binary) << text; }

    florimo_test::TempDir folder_{"florimo-settings"};
    std::string dir_, path_;
};

TEST_F(SettingsTest, ValuesSurviveARestart) {
    {
        engine::Settings s = restarted();
        s.setBool("IsFirstStart", false);
        s.setInt("count", -42);
        s.setString("server", "http://127.0.0.1:8765");
        s.setString("markup", "<a href=\"x\">&amp;</a>");
        s.setString("hanzi", "番茄 fān qié ɡ ɑ");
        s.setString("spaces", "  ");
        s.setString("empty", "");
        ASSERT_TRUE(s.flush());
    }
    engine::Settings s = restarted();
    // The default is the opposite of the stored value, so a lost entry would return true and fail.
    EXPECT_FALSE(s.getBool("IsFirstStart", true));
    EXPECT_EQ(s.getInt("count"), -42);
    EXPECT_EQ(s.getString("server"), "http://127.0.0.1:8765");
    EXPECT_EQ(s.getString("markup"), "<a href=\"x\">&amp;</a>");
    EXPECT_EQ(s.getString("hanzi"), "番茄 fān qié ɡ ɑ");
    EXPECT_EQ(s.getString("spaces"), "  ");
    EXPECT_TRUE(s.hasKey("empty"));
    EXPECT_EQ(s.getString("empty", "default"), "");
    EXPECT_FALSE(s.hasKey("missing"));
}

TEST_F(SettingsTest, MissingFileGivesDefaultsSilently) {
    // Capture starts before the store is opened, so that a message logged while loading is caught
    // too.
    LogCapture log;
    engine::Settings s = restarted();
    EXPECT_TRUE(s.getBool("IsFirstStart", true));
    EXPECT_EQ(s.getInt("n", 7), 7);
    EXPECT_EQ(s.getString("k", "d"), "d");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(SettingsTest, CorruptedFileGivesDefaultsWithALogLineAndTheNextFlushRepairsIt) {
    // The second text needs an explicit length because its first byte is zero, which would
    // otherwise end the string at once; 11 counts its ten bytes and the literal's terminator.
    const std::string broken[] = {
        "<settings><entry key=\"IsFirstStart\" type=\"bool\">false</entry>",  // cut short
        std::string("\x00\x01garbage\xff", 11),
        "<other><entry key=\"IsFirstStart\" type=\"bool\">false</entry></other>",
    };
    for (const std::string& text : broken) {
        writeRaw(text);
        LogCapture log;
        engine::Settings s = restarted();
        EXPECT_TRUE(s.getBool("IsFirstStart", true)) << text;
        ASSERT_FALSE(log.lines().empty()) << text;
        EXPECT_NE(log.lines()[0].find("corrupted"), std::string::npos) << log.lines()[0];

        s.setBool("IsFirstStart", false);
        ASSERT_TRUE(s.flush());
        EXPECT_FALSE(restarted().getBool("IsFirstStart", true)) << text;
    }
}

// Anything else on the machine may put something else where the settings live: a link to a file
// outside, a pipe, links at the names of the temporary files, a file far larger than any settings.
// Each reads as the defaults without waiting (logged), and the next flush leaves a regular file of
// our own, with nothing outside the folder touched.
TEST_F(SettingsTest, WhatStandsAtTheFileOrItsTemporaryNamesIsNeitherFollowedNorWaitedOn) {
    const std::string outside = folder_.path() + "outside/settings.xml";
    const std::string outsideText =
        "<settings><entry key=\"IsFirstStart\" type=\"bool\">false</entry></settings>";
    // The entry itself is well formed and says false, so reading the default true later shows the
    // file was refused, not parsed. The padding alone reaches the limit and the tags push the file
    // past it.
    std::string huge = "<settings><entry key=\"IsFirstStart\" type=\"bool\">false</entry>";
    huge += std::string(engine::Settings::kMaxFileBytes, ' ') + "</settings>";
    const struct {
        const char* name;
        void (*prepare)(const std::string& path, const std::string& outside, const std::string& huge);
        const char* logged;  // when it is read
    } cases[] = {
        {"a link outside",
         [](const std::string& path, const std::string& outside, const std::string&) {
             fs::create_symlink(outside, path);
         },
         "is a link, not a regular file; refused"},
        {"a pipe", nullptr, "not a regular file"},
        {"links at the temporary names",
         [](const std::string& path, const std::string& outside, const std::string&) {
             // The links cover numbers 0 to 2047 under this process's id, so a temporary name in
             // that range is already taken when flush() runs.
             for (int n = 0; n < 2048; ++n)
                 fs::create_symlink(outside,
                                    path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(n));
         },
         ""},
        {"a file larger than any settings",
         [](const std::string& path, const std::string&, const std::string& huge) {
             std::ofstream(path, std::ios::binary) << huge;
         },
         "holds more than"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts from an emptied folder, and the subfolder must exist before the next
        // line because ofstream does not create directories.
        fs::remove_all(dir_);
        fs::create_directories(dir_ + "outside");
        std::ofstream(outside) << outsideText;
        std::unique_ptr<florimo_test::PipeRelief> relief;
        // A null prepare marks the pipe case. Its relief object is declared outside the branch so
        // that it lives through the read and can then be asked whether it had to step in.
        if (c.prepare)
            c.prepare(path_, outside, huge);
        else
            relief = std::make_unique<florimo_test::PipeRelief>(path_);

        LogCapture log;
        engine::Settings s = restarted();
        EXPECT_TRUE(s.getBool("IsFirstStart", true));
        if (relief) {
            EXPECT_FALSE(relief->wasNeeded()) << "it waited on the pipe";
        }
        if (*c.logged) {
            EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        }
        s.setBool("IsFirstStart", false);
        s.setString("where", "here");
        EXPECT_TRUE(s.flush());

        EXPECT_TRUE(florimo_test::isRegularFile(path_));
        EXPECT_EQ(restarted().getString("where"), "here");
        // Unchanged text here shows that flush() did not write through any of the links.
        std::ifstream in(outside);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), outsideText);
    }
}

// A setting too large for the next start to read back is never written: the file keeps the last state.
TEST_F(SettingsTest, SettingsTooLargeToReadBackAreNeverWritten) {
    engine::Settings s = restarted();
    s.setBool("IsFirstStart", false);
    ASSERT_TRUE(s.flush());
    // The value alone is as long as the whole file may be, so with its markup it cannot fit.
    s.setString("blob", std::string(engine::Settings::kMaxFileBytes, 'x'));
    LogCapture log;
    EXPECT_FALSE(s.flush());
    EXPECT_TRUE(log.contains("not written"));
    EXPECT_FALSE(restarted().getBool("IsFirstStart", true));
    EXPECT_FALSE(restarted().hasKey("blob"));
}

TEST_F(SettingsTest, ValueOfTheWrongKindFallsBackToTheDefault) {
    // Four entries are bad: a word for an int, a word for a bool, a number beyond 32 bits and an
    // entry without a key. The good one comes last, so it also shows that reading goes on past
    // them.
    writeRaw(
        "<settings><entry key=\"n\" type=\"int\">twelve</entry>"
        "<entry key=\"b\" type=\"bool\">maybe</entry><entry key=\"big\" type=\"int\">99999999999</entry>"
        "<entry type=\"int\">1</entry><entry key=\"ok\" type=\"int\">5</entry></settings>");
    LogCapture log;
    engine::Settings s = restarted();
    EXPECT_EQ(s.getInt("n", 3), 3);
    EXPECT_TRUE(s.getBool("b", true));
    EXPECT_EQ(s.getInt("big", 4), 4);
    EXPECT_EQ(s.getInt("ok"), 5);
    EXPECT_GE(log.lines().size(), 3u);
}

// The state a writer commits at generation g: every value tells g, so a mix of two is detectable.
void commit(engine::Settings& s, int g) {
    s.setInt("generation", g);
    s.setString("blob", std::string(150000 + g % 7 * 1000, static_cast<char>('a' + g % 26)));
    s.setBool("odd", g % 2 == 1);
    s.flush();
}

void expectCompleteState(const std::string& path, int atLeast) {
    engine::Settings s;
    s.setFilePath(path);
    // A missing generation reads as -1, below every floor the callers pass, so a lost file fails
    // here.
    const int g = s.getInt("generation", -1);
    ASSERT_GE(g, atLeast) << "the file lost its last complete state";
    EXPECT_EQ(s.getString("blob"), std::string(150000 + g % 7 * 1000, static_cast<char>('a' + g % 26)));
    // The default is the wrong answer on purpose: for g = 3 it is false while true is expected, so
    // a missing entry cannot pass.
    EXPECT_EQ(s.getBool("odd", g % 2 == 0), g % 2 == 1);
}

TEST_F(SettingsTest, AWriteKilledHalfWayLeavesThePreviousFileReadable) {
    {
        engine::Settings s = restarted();
        commit(s, 0);
    }
    // The fixed seed repeats the same sequence of delays on each run, though where a kill lands
    // still depends on scheduling.
    std::mt19937 random(12345);
    int committed = 0;
    for (int round = 0; round < 25; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            engine::setLogToStderr(false);
            engine::Settings s;
            s.setFilePath(path_);
            // The loop has no exit, so the child cannot fall back into the test runner; only the
            // signal ends it, which WIFSIGNALED confirms below.
            for (int g = committed + 1;; ++g) commit(s, g);
        }
        // Waits 200 to 8199 microseconds, so kills land at varied points of the child's start-up
        // and writes.
        std::this_thread::sleep_for(std::chrono::microseconds(200 + random() % 8000));
        kill(child, SIGKILL);
        int status = 0;
        // Reaping the child first ensures that the writer is gone before the file is inspected.
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        expectCompleteState(path_, committed);
        // Raises the floor to what was just read, so the next round's child continues from there
        // and a later fall back to an older state fails.
        committed = restarted().getInt("generation", committed);
    }
    // Half-written temporary files left by the killed writers never shadow the real file.
    std::ofstream(path_ + ".tmp.99999.0") << "<settings><entry key=\"generation\" type=\"int\">-5";
    // The planted generation, -5, lies below the floor, so picking up the leftover would fail the
    // check.
    expectCompleteState(path_, committed);
}

}  // namespace
