// The storage's record of unpacked packs: what a damaged file leaves (nothing, no crash), and a
// pack remembered beside the others, the file replaced whole.
#include "download/PackRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "support/game_fixture.h"
#include "support/hostile_files.h"
#include "support/log_capture.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace {

TEST(PackRecord, ADamagedRecordReadsAsEmptyAndIsReplacedByTheNextPack) {
    const std::string good = std::string(64, 'a');
    const struct {
        const char* name;
        std::string text;
        std::size_t entries;
    } cases[] = {
        {"not json", "{\"packs\": ", 0},
        {"packs not an object", "{\"packs\": [1]}", 0},
        {"an entry of the wrong kind", "{\"packs\": {\"a.zip\": 5}}", 0},
        {"an entry without its digest", "{\"packs\": {\"a.zip\": {\"path\": \"Images/a.zip\"}}}", 0},
        {"a digest of the wrong kind",
         "{\"packs\": {\"a.zip\": {\"sha256\": 7, \"path\": \"Images/a.zip\"}}}", 0},
        {"one good entry",
         "{\"packs\": {\"a.zip\": {\"sha256\": \"" + good + "\", \"path\": \"Images/a.zip\"}}}", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        florimo_test::TempDir dir("florimo-pack-record");
        florimo_test::writeTextFile(dir.path() + PackRecord::kFileName, c.text);
        EXPECT_EQ(PackRecord::load(dir.path()).size(), c.entries);

        ASSERT_TRUE(PackRecord::remember(
            dir.path(), "images/crops1/corn.zip",
            {std::string(64, 'c'), "Images/crops1/corn.zip", "玉米", "Images/crops1/corn/corn_1.png"}));
        const auto packs = PackRecord::load(dir.path());
        EXPECT_EQ(packs.size(), c.entries + 1);
        const PackRecordEntry& corn = packs.at("images/crops1/corn.zip");
        EXPECT_EQ(corn.sha256, std::string(64, 'c'));
        EXPECT_EQ(corn.text, "玉米");
        EXPECT_EQ(corn.probe, "Images/crops1/corn/corn_1.png");
    }
}

// What is not a record of ours is refused before it is parsed, on the main thread where it is read:
// a link (to a record elsewhere), a pipe (which would block the read for good), a file past the few kB
// a record of every pack takes (64 MB of nested arrays took 2.4 GB and seconds to parse). The next
// pack recorded replaces it with a regular file; nothing outside is touched.
TEST(PackRecord, WhatIsNotARecordOfOursIsRefusedUnparsed) {
    const std::string corn = "{\"packs\": {\"images/crops1/corn.zip\": {\"sha256\": \"" +
                             std::string(64, 'c') + "\", \"path\": \"Images/crops1/corn.zip\"}}}";
    enum class Stands { kLink, kPipe, kNestedArrays };
    const struct {
        const char* name;
        Stands what;
        const char* logged;
    } cases[] = {
        {"a link to a record elsewhere", Stands::kLink, "is a link, not a regular file; refused"},
        {"a pipe", Stands::kPipe, "is not a regular file; refused"},
        {"nested arrays past the bound", Stands::kNestedArrays,
         "holds more than the 65536 bytes it may; refused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        florimo_test::TempDir dir("florimo-pack-record");
        const std::string file = dir.path() + PackRecord::kFileName,
                          elsewhere = dir.path() + "elsewhere.json";
        florimo_test::writeTextFile(elsewhere, corn);
        std::unique_ptr<florimo_test::PipeRelief> relief;
        if (c.what == Stands::kLink) std::filesystem::create_symlink(elsewhere, file);
        if (c.what == Stands::kPipe) relief = std::make_unique<florimo_test::PipeRelief>(file);
        if (c.what == Stands::kNestedArrays)
            florimo_test::writeTextFile(file, std::string(PackRecord::kMaxFileBytes, '[') +
                                                  std::string(PackRecord::kMaxFileBytes, ']'));
        LogCapture log;
        EXPECT_TRUE(PackRecord::load(dir.path()).empty());
        if (relief) {
            EXPECT_FALSE(relief->wasNeeded()) << "it waited on the pipe";
        }
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_FALSE(log.contains("is not a record of packs")) << "parsed";

        ASSERT_TRUE(PackRecord::remember(
            dir.path(), "sound/fruit1.zip",
            {std::string(64, 'f'), "Sound/fruit1/temp.zip", "水果第1季配音", "Sound/fruit1/guo.mp3"}));
        EXPECT_TRUE(florimo_test::isRegularFile(file));
        EXPECT_EQ(PackRecord::load(dir.path()).size(), 1u);
        EXPECT_EQ(florimo_test::readFile(elsewhere), corn);
    }
}

// A record the next read would refuse (past its bound) is never written: the last one stays.
TEST(PackRecord, ARecordTooLargeToReadBackIsNeverWritten) {
    florimo_test::TempDir dir("florimo-pack-record");
    const PackRecordEntry corn{std::string(64, 'c'), "Images/crops1/corn.zip", "玉米",
                               "Images/crops1/corn/corn_1.png"};
    ASSERT_TRUE(PackRecord::remember(dir.path(), "images/crops1/corn.zip", corn));
    PackRecordEntry rice{std::string(64, 'r'), "Images/crops1/rice.zip",
                         std::string(PackRecord::kMaxFileBytes, 'x'), "Images/crops1/rice/rice_1.png"};
    LogCapture log;
    EXPECT_FALSE(PackRecord::remember(dir.path(), "images/crops1/rice.zip", rice));
    EXPECT_TRUE(log.contains("not recorded"));
    const auto packs = PackRecord::load(dir.path());
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs.begin()->second.sha256, corn.sha256);
}

}  // namespace
