// The storage's record of unpacked packs: what a damaged file leaves (nothing, no crash), a pack
// remembered beside the others (the file replaced whole), entries that name another place than
// their pack's dropped, and what is not a record of ours refused before it is parsed.
#include "download/PackRecord.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "support/game_fixture.h"
#include "support/hostile_files.h"
#include "support/log_capture.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace {

// The packs a record may name, as the plant rows would place them.
constexpr PackPaths kPlaces[] = {
    {"images/crops1/corn.zip", "Images/crops1/corn.zip", "Images/crops1/corn/corn_1.png"},
    {"images/vegetable2/spinach.zip", "Images/vegetable2/spinach.zip",
     "Images/vegetable2/spinach/spinach_1.png"},
    {"sound/fruit1.zip", "Sound/fruit1/temp.zip", "Sound/fruit1/guo.mp3"},
};

const PackRequest kCorn{"http://packs/corn.zip", "Images/crops1/corn.zip", "玉米",
                        "Images/crops1/corn/corn_1.png", std::string(64, 'c')};

std::string entry(const std::string& key, const std::string& sha256, const std::string& path,
                  const std::string& probe = "") {
    return "\"" + key + "\": {\"sha256\": \"" + sha256 + "\", \"path\": \"" + path + "\", \"probe\": \"" +
           probe + "\"}";
}

TEST(PackRecord, ADamagedRecordReadsAsEmptyAndIsReplacedByTheNextPack) {
    const std::string good = std::string(64, 'a');
    const struct {
        const char* name;
        std::string text;
        std::size_t entries;
    } cases[] = {
        {"not json", "{\"packs\": ", 0},
        {"packs not an object", "{\"packs\": [1]}", 0},
        {"an entry of the wrong kind", "{\"packs\": {\"sound/fruit1.zip\": 5}}", 0},
        {"an entry without its digest",
         "{\"packs\": {\"sound/fruit1.zip\": {\"path\": \"Sound/fruit1/temp.zip\"}}}", 0},
        {"a digest of the wrong kind",
         "{\"packs\": {\"sound/fruit1.zip\": {\"sha256\": 7, \"path\": \"Sound/fruit1/temp.zip\"}}}", 0},
        {"a digest that is not one",
         "{\"packs\": {" + entry("sound/fruit1.zip", "x", "Sound/fruit1/temp.zip") + "}}", 0},
        {"one good entry", "{\"packs\": {" + entry("sound/fruit1.zip", good, "Sound/fruit1/temp.zip") + "}}",
         1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        florimo_test::TempDir dir("florimo-pack-record");
        florimo_test::writeTextFile(dir.path() + PackRecord::kFileName, c.text);
        EXPECT_EQ(PackRecord::load(dir.path(), kPlaces).size(), c.entries);

        ASSERT_TRUE(PackRecord::remember(dir.path(), "images/crops1/corn.zip", kCorn, kPlaces));
        const auto packs = PackRecord::load(dir.path(), kPlaces);
        EXPECT_EQ(packs.size(), c.entries + 1);
        const PackRequest& corn = packs.at("images/crops1/corn.zip");
        EXPECT_EQ(corn.sha256, std::string(64, 'c'));
        EXPECT_EQ(corn.address, "") << "the server is the one of the day";
        EXPECT_EQ(corn.path, "Images/crops1/corn.zip");
        EXPECT_EQ(corn.text, "玉米");
        EXPECT_EQ(corn.probe, "Images/crops1/corn/corn_1.png");
    }
}

// Where a pack lies comes from its place, never from the file: an entry that names another zip or
// probe (climbing out of the storage, an absolute folder, another pack's) or a key no pack has is
// dropped with a log line; the good entries beside it stay, and the next pack recorded leaves the
// bad ones out of the file.
TEST(PackRecord, AnEntryNamingAnotherPlaceThanItsPacksIsDropped) {
    const std::string digest(64, 'e');
    const struct {
        const char* name;
        std::string entry;
        const char* logged;
    } cases[] = {
        {"a zip climbing out", entry("images/vegetable2/spinach.zip", digest, "../escape/spinach.zip"),
         "names ../escape/spinach.zip, not where the pack lies; dropped"},
        {"an absolute zip", entry("sound/fruit1.zip", digest, "/tmp/escape/temp.zip"),
         "names /tmp/escape/temp.zip, not where the pack lies; dropped"},
        {"another pack's zip", entry("sound/fruit1.zip", digest, "Images/crops1/corn.zip"),
         "not where the pack lies; dropped"},
        {"a probe elsewhere",
         entry("images/vegetable2/spinach.zip", digest, "Images/vegetable2/spinach.zip", "../escape/x.png"),
         "not where the pack lies; dropped"},
        {"a key no pack has", entry("../../escape.zip", digest, "../../escape.zip"),
         "names 1 packs the game does not have; dropped"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        florimo_test::TempDir dir("florimo-pack-record");
        florimo_test::writeTextFile(dir.path() + PackRecord::kFileName,
                                    "{\"packs\": {" + c.entry + ", " +
                                        entry("images/crops1/corn.zip", kCorn.sha256, kCorn.path) + "}}");
        LogCapture log;
        const auto packs = PackRecord::load(dir.path(), kPlaces);
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        ASSERT_EQ(packs.size(), 1u);
        EXPECT_EQ(packs.begin()->first, "images/crops1/corn.zip");

        ASSERT_TRUE(PackRecord::remember(
            dir.path(), "sound/fruit1.zip",
            {"", "Sound/fruit1/temp.zip", "水果第1季配音", "", std::string(64, 'f')}, kPlaces));
        const std::string file = florimo_test::readFile(dir.path() + PackRecord::kFileName);
        EXPECT_EQ(file.find("escape"), std::string::npos) << file;
        EXPECT_EQ(PackRecord::load(dir.path(), kPlaces).at("sound/fruit1.zip").probe, "Sound/fruit1/guo.mp3");
    }
    // Nor is a pack recorded at another place than its own.
    florimo_test::TempDir dir("florimo-pack-record");
    PackRequest elsewhere = kCorn;
    elsewhere.path = "../escape/corn.zip";
    EXPECT_FALSE(PackRecord::remember(dir.path(), "images/crops1/corn.zip", elsewhere, kPlaces));
    EXPECT_FALSE(PackRecord::remember(dir.path(), "images/crops1/nothing.zip", kCorn, kPlaces));
    EXPECT_FALSE(std::filesystem::exists(dir.path() + PackRecord::kFileName));
}

// What is not a record of ours is refused before it is parsed, on the main thread where it is read:
// a link (to a record elsewhere), a pipe (which would block the read for good), a file past the few kB
// a record of every pack takes (64 MB of nested arrays took 2.4 GB and seconds to parse). The next
// pack recorded replaces it with a regular file; nothing outside is touched.
TEST(PackRecord, WhatIsNotARecordOfOursIsRefusedUnparsed) {
    const std::string corn =
        "{\"packs\": {" + entry("images/crops1/corn.zip", kCorn.sha256, kCorn.path) + "}}";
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
        EXPECT_TRUE(PackRecord::load(dir.path(), kPlaces).empty());
        if (relief) {
            EXPECT_FALSE(relief->wasNeeded()) << "it waited on the pipe";
        }
        EXPECT_TRUE(log.contains(c.logged)) << c.logged;
        EXPECT_FALSE(log.contains("is not a record of packs")) << "parsed";

        ASSERT_TRUE(PackRecord::remember(
            dir.path(), "sound/fruit1.zip",
            {"", "Sound/fruit1/temp.zip", "水果第1季配音", "", std::string(64, 'f')}, kPlaces));
        EXPECT_TRUE(florimo_test::isRegularFile(file));
        EXPECT_EQ(PackRecord::load(dir.path(), kPlaces).size(), 1u);
        EXPECT_EQ(florimo_test::readFile(elsewhere), corn);
    }
}

// A record the next read would refuse (past its bound) is never written: the last one stays. (The
// game's 71 packs take a few kB; a thousand places are needed to get there.)
TEST(PackRecord, ARecordTooLargeToReadBackIsNeverWritten) {
    std::vector<std::string> names;
    for (int i = 0; i < 1000; ++i) names.push_back("images/crops1/plant" + std::to_string(i));
    std::vector<std::string> zips, probes;
    for (const std::string& name : names) {
        zips.push_back("I" + name.substr(1) + ".zip");
        probes.push_back("I" + name.substr(1) + "/plant_1.png");
    }
    std::vector<std::string> keys;
    for (const std::string& name : names) keys.push_back(name + ".zip");
    std::vector<PackPaths> places;
    for (std::size_t i = 0; i < names.size(); ++i)
        places.push_back({keys[i].c_str(), zips[i].c_str(), probes[i].c_str()});
    florimo_test::TempDir dir("florimo-pack-record");
    std::size_t recorded = 0;
    LogCapture log;
    for (std::size_t i = 0; i < places.size(); ++i) {
        if (!PackRecord::remember(dir.path(), keys[i], {"", zips[i], "植物", "", std::string(64, 'a')},
                                  places))
            break;
        recorded = i + 1;
    }
    ASSERT_LT(recorded, places.size()) << "the bound was never reached";
    EXPECT_TRUE(log.contains("would take the record past 65536 bytes; not recorded"));
    EXPECT_EQ(PackRecord::load(dir.path(), places).size(), recorded) << "the last record stays readable";
}

}  // namespace
