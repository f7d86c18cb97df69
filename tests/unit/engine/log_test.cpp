/*
 * Sends lines through the engine's log and reads them back from a LogCapture, built before the
 * first log call whose line is wanted. The fixture turns stderr output off for each test and on
 * again afterwards. The tests check the exact text of a line, the order of lines from several
 * threads, and a sink that unregisters itself and logs while it is being called.
 */
#include "engine/log.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace {

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override { engine::setLogToStderr(false); }
    void TearDown() override { engine::setLogToStderr(true); }
};

TEST_F(LogTest, FormatsLikePrintfAndDropsTrailingNewlines) {
    LogCapture capture;
    engine::log("==>JNILAYER_H btValue:%d", 22);
    // The width of 5 pads 3.14 to " 3.14", hence the space after the first bar in the expected
    // line.
    engine::log("%s|%5.2f|%c\n", "pinyin: nǐ hǎo", 3.14159, 'x');
    const std::string longText(3000, 'z');
    engine::log("long %s end", longText.c_str());
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0], "==>JNILAYER_H btValue:22");
    EXPECT_EQ(lines[1], "pinyin: nǐ hǎo| 3.14|x");
    EXPECT_EQ(lines[2], "long " + longText + " end");
}

TEST_F(LogTest, AssertionIsALogLineNamingFileAndFunction) {
    LogCapture capture;
    engine::logAssert("Classes/menu/MenuLayer.cpp", "initWithIndex", "index out of range");
    engine::logAssert(nullptr, nullptr, nullptr);  // never crashes on missing parts
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], "ASSERT Classes/menu/MenuLayer.cpp initWithIndex: index out of range");
    EXPECT_EQ(lines[1].rfind("ASSERT ", 0), 0u);
}

TEST_F(LogTest, LinesFromManyThreadsArriveWholeAndInOrderPerThread) {
    LogCapture capture;
    // 3200 lines in all, enough for the threads to overlap while they write.
    constexpr int kThreads = 8, kLines = 400;
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([t] {
            for (int i = 0; i < kLines; ++i)
                engine::log("thread %d line %d %s", t, i, "padding-padding-padding");
        });
    }
    // Joined before reading, so that the capture holds every line when the counts are checked.
    for (auto& th : threads) th.join();

    // A thread not seen yet reads as 0, so its first line must be number 0.
    std::map<int, int> next;  // thread -> next expected line
    for (const std::string& line : capture.lines()) {
        int t = -1, i = -1;
        char tail[64] = {};
        ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %63s", &t, &i, tail), 3) << line;
        EXPECT_STREQ(tail, "padding-padding-padding") << line;
        EXPECT_EQ(i, next[t]) << "lines of thread " << t << " out of order";
        next[t] = i + 1;
    }
    // Lines lost at the end of a thread leave no gap for the order check above; only the final
    // count shows them.
    for (int t = 0; t < kThreads; ++t) EXPECT_EQ(next[t], kLines) << "thread " << t;
}

TEST_F(LogTest, RemovedSinkHearsNothingAndSinksMayRemoveThemselves) {
    std::vector<std::string> heard;
    int self = 0;
    // The lambda takes self by reference: its number is known only after addLogSink returns,
    // before the first line is logged.
    self = engine::addLogSink([&](const std::string& line) {
        heard.push_back(line);
        engine::removeLogSink(self);
        engine::log("logged from inside a sink");  // must not deadlock
    });
    LogCapture others;
    engine::log("first");
    engine::log("second");
    EXPECT_EQ(heard, std::vector<std::string>{"first"});
    auto lines = others.lines();
    // Sorted because the nested line may reach the other sink before or after "first", depending
    // on which sink is called first.
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::string>{"first", "logged from inside a sink", "second"}));
}

}  // namespace
