// The garden remembers: the progress file in the storage folder (kept whole across a failed write,
// a damaged one read as empty with a log line, one of the first format still read, never read or
// written through a link or a pipe), a plant grown to harvest marked in it, the reviews and days
// played, the plant menu's mark on each grown plant, and the home screen's count in both languages
// and its log line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>

#include "commonClasses/Common/Calendar.h"
#include "commonClasses/Common/DataCenter.h"
#include "engine/label.h"
#include "engine/sprite.h"
#include "menu/GardenProgress.h"
#include "menu/HomeLayer.h"
#include "menu/MenuLayer.h"
#include "support/hostile_files.h"
#include "support/play_fixture.h"
#include "support/screens_fixture.h"

namespace florimo_test {
namespace {

namespace fs = std::filesystem;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class GardenFileTest : public GameTest {
  protected:
    std::string folder() { return world().storage(); }
    std::string file() { return folder() + GardenProgress::kFileName; }
};

TEST_F(GardenFileTest, WhatIsMarkedIsReadBackAfterARestart) {
    GardenProgress progress;
    EXPECT_TRUE(progress.markGrown(kPlantOptionCrops1, 0));
    EXPECT_FALSE(progress.markGrown(kPlantOptionCrops1, 0));
    EXPECT_TRUE(progress.markGrown(kPlantOptionQuelite, 7));
    EXPECT_FALSE(progress.markGrown(kPlantOptionFlower1, 5)) << "flower1 has five plants";
    EXPECT_FALSE(progress.markGrown(PlantOption(9), 0));
    EXPECT_TRUE(progress.markWritten("玉"));
    EXPECT_FALSE(progress.markWritten("玉"));
    EXPECT_FALSE(progress.markWritten("玉米")) << "one character at a time";
    EXPECT_FALSE(progress.markWritten(""));
    ASSERT_TRUE(progress.save(folder()));
    EXPECT_FALSE(fs::exists(file() + ".tmp"));

    world().restartProgram();
    const GardenProgress again = GardenProgress::load(folder());
    EXPECT_EQ(again.grownCount(), 2);
    EXPECT_EQ(again.writtenCount(), 1);
    EXPECT_TRUE(again.isGrown(kPlantOptionCrops1, 0));
    EXPECT_FALSE(again.isGrown(kPlantOptionCrops1, 1));
    EXPECT_EQ(readAll(file()), "florimo-progress 2\ngrown crops1 0\ngrown quelite 7\nwritten 玉\n");
}

// What the listening game and the parent's page need: each character's review and the days played
// with what was done on each, across a restart; only the most recent days are kept.
TEST_F(GardenFileTest, ReviewsAndDaysPlayedAreKeptAcrossARestart) {
    int day = 0;
    ASSERT_TRUE(dayOfDate("2025-03-01", day));
    DataCenter::shareInstance()->dayOverride = day;
    GardenProgress::recordGrown(folder(), kPlantOptionFruit1, 3);
    GardenProgress::recordWritten(folder(), "苹");
    GardenProgress::recordWritten(folder(), "果");
    GardenProgress::recordWritten(folder(), "苹");  // written again: done again, not a new character
    DataCenter::shareInstance()->dayOverride = day + 2;
    GardenProgress::recordAnswer(folder(), "苹", {1, day + 4});
    GardenProgress::recordAnswer(folder(), "梨", {1, day + 4});  // never written: not kept, not counted

    world().restartProgram();
    const GardenProgress again = GardenProgress::load(folder());
    EXPECT_EQ(again.writtenCount(), 2);
    EXPECT_EQ(again.review("苹"), (ReviewState{1, day + 4}));
    EXPECT_EQ(again.review("果"), ReviewState{}) << "never asked: new";
    EXPECT_EQ(again.days(), (std::map<int, int>{{day, 4}, {day + 2, 1}}));
    EXPECT_EQ(readAll(file()),
              "florimo-progress 2\ngrown fruit1 3\nwritten 果\nwritten 苹\nreview 苹 1 2025-03-05\n"
              "day 2025-03-01 4\nday 2025-03-03 1\n");

    GardenProgress many = again;
    for (int k = 0; k < int(GardenProgress::kDaysKept) + 5; ++k) many.countDay(day + 10 + k);
    ASSERT_TRUE(many.save(folder()));
    const GardenProgress kept = GardenProgress::load(folder());
    ASSERT_EQ(kept.days().size(), GardenProgress::kDaysKept);
    EXPECT_EQ(kept.days().begin()->first, day + 15) << "the oldest go first";
    EXPECT_EQ(kept.lastDays(3).front().first, day + 10 + int(GardenProgress::kDaysKept) + 2);
}

// A file of the first format (plants and characters only) reads, and is written in the new one.
TEST_F(GardenFileTest, AFileOfTheFirstFormatStillReads) {
    ASSERT_TRUE(writeTextFile(file(), "florimo-progress 1\ngrown crops1 0\nwritten 玉\nwritten 米\n"));
    GardenProgress progress = GardenProgress::load(folder());
    EXPECT_TRUE(progress.isGrown(kPlantOptionCrops1, 0));
    EXPECT_EQ(progress.writtenCount(), 2);
    EXPECT_TRUE(progress.days().empty());
    EXPECT_EQ(progress.review("玉"), ReviewState{});
    DataCenter::shareInstance()->dayOverride = 20000;  // 2024-10-04
    GardenProgress::recordWritten(folder(), "米");
    EXPECT_EQ(readAll(file()),
              "florimo-progress 2\ngrown crops1 0\nwritten 玉\nwritten 米\nday 2024-10-04 1\n");
}

TEST_F(GardenFileTest, ADamagedFileReadsAsEmptyWithALogLine) {
    // clang-format off
    using namespace std::string_literals;
    const std::string damaged[] = {
        "",                                              // cut before the header
        "florimo-progress 3\n",                          // another format
        "florimo-progress 1\nwritten 玉\nreview 玉 1 2024-01-01\n",  // reviews came with the second
        "florimo-progress 2\nreview 玉 1 2024-01-01\n",             // a review of a character not written
        "florimo-progress 2\nwritten 玉\nreview 玉 6 2024-01-01\n",  // no such box
        "florimo-progress 2\nwritten 玉\nreview 玉 1 2024-02-30\n",  // no such day
        "florimo-progress 2\nwritten 玉\nreview 玉 1\n",
        "florimo-progress 2\nday 2024-01-01 3\nday 2024-01-01 4\n",  // a day twice
        "florimo-progress 2\nday 2024-01-01 0\n",
        "florimo-progress 2\nday 24-01-01 3\n",
        "florimo-progress 2\nday 2024-01-01 3 4\n",
        "florimo-progress 1\ngrown crops1\n",            // cut mid-line
        "florimo-progress 1\ngrown crops1 9\n",          // no such plant
        "florimo-progress 1\ngrown meadow 1\n",          // no such series
        "florimo-progress 1\ngrown crops1 1x\n",
        "florimo-progress 1\nwritten 玉 米\n",
        "florimo-progress 1\nwritten \xE7\x8E\x89\xE7\x8E\x89\n",  // two characters
        "florimo-progress 1\nplanted crops1 1\n",
        "\0\0\0\0"s,                                     // a power loss's zeroes
    };
    // clang-format on
    for (const std::string& text : damaged) {
        SCOPED_TRACE(text);
        ASSERT_TRUE(writeTextFile(file(), text));
        world().clearLog();
        const GardenProgress progress = GardenProgress::load(folder());
        EXPECT_EQ(progress.grownCount(), 0);
        EXPECT_EQ(progress.writtenCount(), 0);
        EXPECT_TRUE(world().logged("progress: " + file() + " is damaged, the garden starts empty"));
    }
    // A missing file is no damage.
    fs::remove(file());
    world().clearLog();
    EXPECT_EQ(GardenProgress::load(folder()).grownCount(), 0);
    EXPECT_FALSE(world().logged("damaged"));
}

TEST_F(GardenFileTest, AWriteThatCannotFinishLeavesTheOldState) {
    GardenProgress::recordGrown(folder(), kPlantOptionFruit1, 3);
    const std::string before = readAll(file());
    // A crash between writing the temporary file and renaming it leaves the old file in place.
    ASSERT_TRUE(writeTextFile(file() + ".tmp", "florimo-progress 1\ngrown fru"));
    EXPECT_EQ(readAll(file()), before);
    EXPECT_EQ(GardenProgress::load(folder()).grownCount(), 1);

    // A disk that stops taking bytes: the save fails, the old file stays, nothing half-written is left.
    GardenProgress more = GardenProgress::load(folder());
    more.markGrown(kPlantOptionFruit1, 4);
    world().clearLog();
    {
        FileSizeLimit full(8);
        EXPECT_FALSE(more.save(folder()));
    }
    EXPECT_TRUE(world().logged("could not be written, the last state stays"));
    EXPECT_EQ(readAll(file()), before);
    EXPECT_FALSE(fs::exists(fs::symlink_status(file() + ".tmp")));
}

// Anything else on the machine may put something else at the garden's file names. The garden never
// reads or writes through a link, never waits on a pipe, clears what stands at the temporary name
// and ends with its own regular file; what lies outside the storage folder stays as it was.
enum class Stands { kLink, kPipe, kFolder };

TEST_F(GardenFileTest, WhatStandsAtItsFileNamesIsNeitherFollowedNorWaitedOn) {
    const std::string outside = world().tempDir() + "/outside.txt";
    const std::string outsideText = "florimo-progress 1\ngrown crops1 0\n";
    const struct {
        const char* name;
        std::string at;  // file() or its temporary name
        Stands what;
    } cases[] = {
        {"the temporary name links outside", file() + ".tmp", Stands::kLink},
        {"the temporary name is a pipe", file() + ".tmp", Stands::kPipe},
        {"the temporary name is a folder", file() + ".tmp", Stands::kFolder},
        {"the file links outside", file(), Stands::kLink},
        {"the file is a pipe", file(), Stands::kPipe},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(file());
        fs::remove_all(file() + ".tmp");
        ASSERT_TRUE(writeTextFile(outside, outsideText));
        std::unique_ptr<PipeRelief> relief;
        if (c.what == Stands::kLink) fs::create_symlink(outside, c.at);
        if (c.what == Stands::kPipe) relief = std::make_unique<PipeRelief>(c.at);
        if (c.what == Stands::kFolder) {
            ASSERT_TRUE(writeTextFile(c.at + "/inside.txt", "x"));
        }

        GardenProgress::recordGrown(folder(), kPlantOptionFruit1, 3);
        if (relief) {
            EXPECT_FALSE(relief->wasNeeded()) << "it waited on the pipe";
        }

        EXPECT_EQ(readAll(outside), outsideText);
        EXPECT_TRUE(isRegularFile(file()));
        EXPECT_FALSE(fs::exists(fs::symlink_status(file() + ".tmp")));
        const GardenProgress progress = GardenProgress::load(folder());
        EXPECT_TRUE(progress.isGrown(kPlantOptionFruit1, 3));
        EXPECT_FALSE(progress.isGrown(kPlantOptionCrops1, 0)) << "read through the link";
    }
}

// A progress the next start would refuse as not ours (past its bound) is never written: the last
// state stays and reads back.
TEST_F(GardenFileTest, AProgressTooLargeToReadBackIsNeverWritten) {
    GardenProgress::recordGrown(folder(), kPlantOptionFruit1, 3);
    GardenProgress huge = GardenProgress::load(folder());
    for (char32_t c = 0x4E00; c < 0x4E00 + 6000; ++c) {
        const std::string character{char(0xE0 | (c >> 12)), char(0x80 | ((c >> 6) & 0x3F)),
                                    char(0x80 | (c & 0x3F))};
        huge.markWritten(character);
    }
    world().clearLog();
    EXPECT_FALSE(huge.save(folder()));
    EXPECT_TRUE(world().logged("more than it may; the last state stays"));
    const GardenProgress again = GardenProgress::load(folder());
    EXPECT_TRUE(again.isGrown(kPlantOptionFruit1, 3));
    EXPECT_EQ(again.writtenCount(), 0);
}

class GardenPlayTest : public PlayTest {};

TEST_F(GardenPlayTest, APlantGrownToHarvestIsRemembered) {
    openPlant(kPlantOptionCrops1, 4);  // rice: no watering can
    ASSERT_TRUE(growTo(PlantSprite::kLastStage - 1));
    EXPECT_FALSE(GardenProgress::load(world().storage()).isGrown(kPlantOptionCrops1, 4));
    ASSERT_TRUE(growTo(PlantSprite::kLastStage));
    EXPECT_TRUE(GardenProgress::load(world().storage()).isGrown(kPlantOptionCrops1, 4));

    openPlant(kPlantOptionFlower1, 0);  // the flowers end after the camera
    ASSERT_TRUE(growTo(PlantSprite::kLastStage));
    const GardenProgress progress = GardenProgress::load(world().storage());
    EXPECT_TRUE(progress.isGrown(kPlantOptionFlower1, 0));
    EXPECT_EQ(progress.grownCount(), 2);
}

class GardenScreensTest : public ScreensTest {
  protected:
    void SetUp() override {
        ScreensTest::SetUp();
        writeTestPng(world().resources() + "/Images/common/MainMenu/c_grown.png", 40, 40,
                     {120, 200, 90, 255});
    }
    void remember(PlantOption series, int index) {
        GardenProgress::recordGrown(world().storage(), series, index);
    }
};

TEST_F(GardenScreensTest, TheMenuMarksEachGrownPlantBesideItsBadge) {
    remember(kPlantOptionVegetable1, 2);  // tomato, packaged: no badge
    remember(kPlantOptionVegetable2, 1);  // bell pepper: index 9 of the vegetables, badge shown
    MenuLayer* menu = openMenu(kPlantOptionVegetable1);
    ASSERT_NE(menu, nullptr);
    engine::Node* plants = menu->getChildByTag(MenuLayer::kPlantLayerTag);
    for (int k = 0; k < 16; ++k) {
        SCOPED_TRACE(k);
        engine::Node* mark = plants->getChildByTag(MenuLayer::kGrownMarkTagBase + k);
        EXPECT_EQ(mark != nullptr, k == 2 || k == 9);
        if (!mark) continue;
        // Its own corner: it covers neither the badge nor the name below the button.
        const engine::Rect box = mark->boundingBox();
        const engine::Rect badge = plants->getChildByTag(MenuLayer::kBadgeTagBase + k)->boundingBox();
        EXPECT_FALSE(box.intersectsRect(badge));
        EXPECT_GT(box.minY(), badge.minY() - 20);
        EXPECT_GT(box.size.width, 0);
    }
}

TEST_F(GardenScreensTest, TheHomeScreenCountsGrownPlantsInBothLanguagesAndLogsTheProgress) {
    remember(kPlantOptionFruit1, 0);
    remember(kPlantOptionFruit1, 1);
    remember(kPlantOptionCrops2, 7);
    GardenProgress::recordWritten(world().storage(), "苹");
    world().clearLog();
    HomeLayer* home = openHome();
    ASSERT_NE(home, nullptr);
    EXPECT_TRUE(world().logged("progress: 3 plants grown, 1 characters written"));
    auto count = [&] {
        for (engine::Node* child : home->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        return std::string();
    };
    EXPECT_EQ(count(), "已经种成 3 / 66 种植物");
    home->lanuageBtClick(nullptr);
    EXPECT_EQ(count(), "Plants grown: 3 of 66");
}

}  // namespace
}  // namespace florimo_test
