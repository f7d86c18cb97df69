// The download queue against the real content server (nginx over the generated packs): requests
// are served newest first, one at a time, each announced with its toast and "downloadComplement";
// a missing pack's error page fails at unpacking and the queue waits for the next start.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "engine/notification_center.h"
#include "engine/sha256.h"
#include "support/content_server.h"
#include "support/game_fixture.h"

namespace {

namespace fs = std::filesystem;

class DownloadServerTest : public florimo_test::GameTest {
  protected:
    florimo_test::WorldOptions worldOptions() const override {
        florimo_test::WorldOptions options;
        options.server = server->base();
        return options;
    }
    void SetUp() override {
        ASSERT_TRUE(florimo_test::contentKitBuilt());
        server = std::make_unique<florimo_test::ContentServer>();
        ASSERT_TRUE(server->running()) << server->error();
        GameTest::SetUp();
        world().launch();
        data = DataCenter::shareInstance();
        base = DataCenter::shareInstance()->getDownloadBaseAddress();
        engine::NotificationCenter::shared()->addObserver(this, "downloadComplement",
                                                          [this](engine::Ref*) { ++complements; });
    }
    void TearDown() override {
        engine::NotificationCenter::shared()->removeObserver(this, "downloadComplement");
        GameTest::TearDown();
        server.reset();
    }

    // Frames until the planner is idle (real time: the transfers run on their threads).
    void runUntilIdle(double realSeconds = 60) {
        world().framesInRealTime([this] { return !data->getIsLoading(); }, realSeconds);
    }
    bool present(const std::string& probe) const { return fs::exists(world_->storage() + probe); }
    std::vector<std::string> toasts() const { return world_->hostCallsNamed("showTost"); }

    std::unique_ptr<florimo_test::ContentServer> server;
    DataCenter* data = nullptr;
    std::string base;
    int complements = 0;
};

TEST_F(DownloadServerTest, QueuedPacksArriveNewestFirstAndAMissingOneFailsAtUnpacking) {
    data->download(base + "images/vegetable1/tomato.zip", "Images/vegetable1/tomato.zip", true, "番茄");
    data->download(base + "images/crops1/corn.zip", "Images/crops1/corn.zip", true, "玉米");
    data->downLoadSound(3, 3);  // crops1 and crops2, with their toasts
    world().clearHostCalls();
    data->startDownLoad();
    runUntilIdle();

    EXPECT_EQ(toasts(), (std::vector<std::string>{"庄稼第2季配音下载完成!", "庄稼第1季配音下载完成!",
                                                  "玉米下载完成!", "解压失败!"}));
    EXPECT_EQ(complements, 3);
    EXPECT_TRUE(present("Sound/crops1/guo.mp3"));
    EXPECT_TRUE(present("Sound/crops2/guo.mp3"));
    EXPECT_TRUE(present("Images/crops1/corn/corn_1.png"));
    EXPECT_TRUE(present("Images/crops1/corn/corn_15.png"));
    EXPECT_FALSE(present("Images/crops1/corn.zip"));  // removed once unpacked
    EXPECT_FALSE(present("Sound/crops1/temp.zip"));
    // The error page is removed with the failed unpacking, no picture under a real name.
    EXPECT_FALSE(present("Images/vegetable1/tomato.zip"));
    EXPECT_FALSE(present("Images/vegetable1/tomato"));
    EXPECT_TRUE(data->getQueuedAddresses().empty());

    // The next request waits for the next start, and is fetched then.
    data->download(base + "images/crops1/wheat.zip", "Images/crops1/wheat.zip", true, "小麦");
    world().advance(0.5);
    EXPECT_FALSE(present("Images/crops1/wheat/wheat_1.png"));
    data->startDownLoad();
    runUntilIdle();
    EXPECT_TRUE(present("Images/crops1/wheat/wheat_1.png"));
    EXPECT_EQ(toasts().back(), "小麦下载完成!");
}

// The storage records the digest of every pack it unpacked, as the server's index gives it. When
// the index later gives another one (the server's pack changed), the next start fetches that pack
// again with nothing missing, and the new copy replaces the old one whole.
TEST_F(DownloadServerTest, APackWhoseDigestChangedOnTheServerIsFetchedAgainAndReplaced) {
    data->download({base + "images/crops1/corn.zip", "Images/crops1/corn.zip", "玉米",
                    "Images/crops1/corn/corn_1.png", ""});
    data->startDownLoad();
    runUntilIdle();
    ASSERT_TRUE(present("Images/crops1/corn/corn_1.png"));
    const std::string served = florimo_test::generatedServerTree() + "images/crops1/corn.zip";
    const std::string digest = *engine::Sha256::ofFile(served);
    auto record = [this] { return florimo_test::readFile(world().storage() + "packs.json"); };
    EXPECT_NE(record().find("\"images/crops1/corn.zip\""), std::string::npos);
    EXPECT_NE(record().find(digest), std::string::npos);

    // What an older server gave: another digest in the record, another picture on the device.
    std::string older = record();
    older.replace(older.find(digest), digest.size(), std::string(64, '0'));
    florimo_test::writeTextFile(world().storage() + "packs.json", older);
    florimo_test::writeTextFile(world().storage() + "Images/crops1/corn/corn_1.png", "old");
    world().restartProgram();
    world().launch();  // the next start, with this test's server
    data = DataCenter::shareInstance();
    world().clearHostCalls();
    data->startDownLoad();  // nothing missing
    world().framesInRealTime([this] { return data->getIsLoading(); }, 10);
    EXPECT_TRUE(world().logged("images/crops1/corn.zip changed on the server; fetched again"));

    runUntilIdle();
    EXPECT_EQ(toasts(), std::vector<std::string>{"玉米下载完成!"});
    EXPECT_EQ(florimo_test::readFile(world().storage() + "Images/crops1/corn/corn_1.png").substr(1, 3),
              "PNG");
    EXPECT_NE(record().find(digest), std::string::npos);
    EXPECT_EQ(record().find(std::string(64, '0')), std::string::npos);
}

TEST_F(DownloadServerTest, QuittingDuringADownloadIsClean) {
    data->downLoadSound(5, 1);
    data->startDownLoad();
    world().advance(0.05);
    world().restartProgram();  // the game's singletons end with the transfer or unpacking running
    world().advance(0.2);
    for (const char* folder : {"Sound/quelite/", "Sound/crops1/", "Sound/flower1/", "Sound/fruit1/"}) {
        SCOPED_TRACE(folder);
        // Whole or absent: either the probe is there or nothing but the zip, or the part of it that
        // arrived and its validator for resuming, may be.
        if (!present(std::string(folder) + "guo.mp3") && fs::exists(world().storage() + folder)) {
            for (const auto& item : fs::directory_iterator(world().storage() + folder)) {
                const std::string name = item.path().filename();
                EXPECT_TRUE(name == "temp.zip" || name == "temp.zip.part" ||
                            name == "temp.zip.part.validator")
                    << name;
            }
        }
    }
}

}  // namespace
