// DataCenter's download queue: the newest request is served first, a request asked for again
// moves to the end, a start hands a few packs to the downloader at once, the voice packs of a scan
// go in their fixed order, and the results of the downloader become toasts, "downloadComplement"
// and the name and percent the overlay shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "download/ImgZipGetter.h"
#include "engine/notification_center.h"
#include "host/bridge.h"
#include "support/game_fixture.h"
#include "support/http_test_server.h"

namespace {

class DownloadQueueTest : public florimo_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        world().launch();
        data = DataCenter::shareInstance();
        base = DataCenter::shareInstance()->getDownloadBaseAddress();
    }
    std::vector<std::string> toasts() const { return world_->hostCallsNamed("showTost"); }
    void givePack(const std::string& probe) { florimo_test::writeTextFile(world().storage() + probe, "x"); }
    std::vector<std::string> underWay() const {
        std::vector<std::string> addresses;
        for (const PackRequest& pack : data->getPacksUnderWay()) addresses.push_back(pack.address);
        return addresses;
    }
    PackRequest request(const std::string& path, const std::string& text) const {
        return {base + path, path, text, "", ""};
    }

    DataCenter* data = nullptr;
    std::string base;
};

// Packs that stay under way: the server takes each request and says nothing, so no worker is free
// again however slowly the test runs.
class DownloadQueueStalledTest : public DownloadQueueTest {
  protected:
    florimo_test::WorldOptions worldOptions() const override {
        florimo_test::WorldOptions options;
        options.server = server.base();
        return options;
    }
    void SetUp() override {
        florimo_test::HttpReply stall;
        stall.stallBeforeHeaders = true;
        for (const char* name : {"carrot", "apple", "pear", "plum", "peach"})
            server.route(std::string("/tv/ploven/images/fruit1/") + name + ".zip", stall);
        DownloadQueueTest::SetUp();
    }

    florimo_test::HttpTestServer server;
};

TEST_F(DownloadQueueStalledTest, AskingAgainMovesARequestToTheEndAndOneUnderWayIsNotQueuedTwice) {
    const std::vector<std::string> names = {"carrot", "apple", "pear", "plum", "peach", "apple", "carrot"};
    for (const std::string& name : names) {
        const std::string path = "images/fruit1/" + name + ".zip";
        data->download(base + path, path, true, name.c_str());
    }
    EXPECT_EQ(data->getQueuedTexts(), (std::vector<std::string>{"pear", "plum", "peach", "apple", "carrot"}));

    // A start hands the newest packs to the downloader's free workers at once; the overlay names
    // the first of them, the one the end of the queue held.
    data->startDownLoad();
    EXPECT_TRUE(data->getIsLoading());
    std::vector<std::string> served;
    for (const char* name : {"carrot", "apple", "peach", "plum", "pear"})
        if (served.size() < ImgZipGetter::kWorkers) served.push_back(base + "images/fruit1/" + name + ".zip");
    EXPECT_EQ(underWay(), served);
    EXPECT_EQ(data->getCurrentAddress(), base + "images/fruit1/carrot.zip");
    EXPECT_EQ(data->getNameOfLoad(), "carrot");
    EXPECT_EQ(data->getPercent(), 0);
    EXPECT_EQ(data->getQueuedTexts().size(), names.size() - 2 - ImgZipGetter::kWorkers);

    // Asked again while under way: not queued a second time.
    const std::vector<std::string> waiting = data->getQueuedAddresses();
    data->download(base + "images/fruit1/carrot.zip", "images/fruit1/carrot.zip", true, "carrot");
    data->startDownLoad();
    EXPECT_EQ(data->getQueuedAddresses(), waiting);
    EXPECT_EQ(underWay(), served);
}

TEST_F(DownloadQueueTest, AScanQueuesTheMissingVoicePacksOfASeasonInItsOrderEveryTime) {
    givePack("Sound/flower2/guo.mp3");
    // Category 5 stands for a scan over the categories, and the second argument picks the season.
    // The season 2 call adds three packs, as flower2 has its probe file, and each season 1 call
    // adds four, which makes eleven entries. Unlike download(), the scan appends without moving or
    // dropping earlier entries.
    data->downLoadSound(5, 2);
    data->downLoadSound(5, 1);
    data->downLoadSound(5, 1);  // a second scan queues them again
    const std::vector<std::string> expected{
        base + "sound/crops2.zip",  base + "sound/fruit2.zip",  base + "sound/vegetable2.zip",
        base + "sound/quelite.zip", base + "sound/crops1.zip",  base + "sound/flower1.zip",
        base + "sound/fruit1.zip",  base + "sound/quelite.zip", base + "sound/crops1.zip",
        base + "sound/flower1.zip", base + "sound/fruit1.zip",
    };
    EXPECT_EQ(data->getQueuedAddresses(), expected);
    // The three lists share their indexes: 0 is crops2, 3 the seasoning pack and 6 fruit1. Voice
    // archives get the path temp.zip in their own folder, unlike picture packs, which keep their
    // archive name.
    EXPECT_EQ(data->getQueuedPaths()[3], "Sound/quelite/temp.zip");
    EXPECT_EQ(data->getQueuedPaths()[0], "Sound/crops2/temp.zip");
    EXPECT_EQ(data->getQueuedTexts()[0], "庄稼第2季配音");
    EXPECT_EQ(data->getQueuedTexts()[3], "调味品配音");
    EXPECT_EQ(data->getQueuedTexts()[6], "水果第1季配音");
    // A scan queues silently; the toasts belong to a picked category, as the next test shows.
    EXPECT_TRUE(toasts().empty());
}

TEST_F(DownloadQueueTest, APickedCategoryAsksForItsMissingVoicePacksWithAToast) {
    struct Case {
        int category;
        std::vector<std::string> addresses;
        std::vector<std::string> toasts;
    };
    const std::vector<Case> cases{
        {1,
         {base + "sound/fruit1.zip", base + "sound/fruit2.zip"},
         {"水果第1季配音不存在，即将下载", "水果第2季配音不存在，即将下载"}},
        {0, {base + "sound/vegetable2.zip"}, {"蔬菜第2季配音不存在，即将下载"}},  // vegetable1 ships
        {4, {base + "sound/quelite.zip"}, {"调味品第1季配音不存在，即将下载"}},   // one pack only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.category);
        // Each case needs an empty queue, or the requests of the case before would appear in its
        // lists. The shared instance is fetched again after the restart, since the old pointer
        // belongs to the previous run.
        world().restartProgram();
        world().launch();
        data = DataCenter::shareInstance();
        world().clearHostCalls();
        // Season 3 asks for both seasons in one call. For the fruits that appends fruit1 and then
        // fruit2, with one toast for each.
        data->downLoadSound(c.category, 3);
        EXPECT_EQ(data->getQueuedAddresses(), c.addresses);
        EXPECT_EQ(toasts(), c.toasts);
        // Asked again while queued: no second request, no second toast.
        data->downLoadSound(c.category, 3);
        EXPECT_EQ(data->getQueuedAddresses(), c.addresses);
        EXPECT_EQ(toasts(), c.toasts);
    }
    // A present pack is not asked for.
    world().restartProgram();
    world().launch();
    // Written after the launch, so presence has to be looked up when the packs are asked for, not
    // remembered from the start.
    givePack("Sound/crops1/guo.mp3");
    givePack("Sound/crops2/guo.mp3");
    DataCenter::shareInstance()->downLoadSound(3, 3);
    EXPECT_TRUE(DataCenter::shareInstance()->getQueuedAddresses().empty());
}

TEST_F(DownloadQueueTest, UnusableStorageStartsNothingAndKeepsTheQueue) {
    // Replaces the host's answer with 0, meaning the storage cannot be used, before anything is
    // queued.
    host::Bridge::shared().registerStaticMethod(
        host::kHostClass, "canUseSdCard", host::kSigStringToInt,
        [](const std::vector<host::Value>&) -> host::Value { return 0; });
    data->download(base + "images/fruit1/apple.zip", "Images/fruit1/apple.zip", true, "苹果");
    data->startDownLoad();
    EXPECT_FALSE(data->getIsLoading());
    EXPECT_EQ(data->getQueuedAddresses().size(), 1u);
    // One host call for the whole sequence of queueing and starting, recorded with the text it was
    // given.
    EXPECT_EQ(world().hostCallsNamed("canUseSdCard"), std::vector<std::string>{"测试是否能够下载"});
}

// What the downloader tells, as DataCenter turns it into what a child sees: the overlay follows the
// oldest transfer running, a pack in is a toast and "downloadComplement", a failure its toast and
// the planner idle with the rest of the queue waiting.
TEST_F(DownloadQueueTest, ResultsBecomeToastsAndTheOverlayFollowsTheOldestTransfer) {
    int complements = 0;
    engine::NotificationCenter::shared()->addObserver(this, "downloadComplement",
                                                      [&](engine::Ref*) { ++complements; });
    const PackRequest pear = request("images/fruit1/pear.zip", "梨");
    const PackRequest apple = request("images/fruit1/apple.zip", "苹果");
    data->onStarted(pear);
    data->onProgress(40);
    data->onStarted(apple);
    EXPECT_EQ(data->getCurrentAddress(), pear.address);
    EXPECT_EQ(data->getNameOfLoad(), "梨");
    EXPECT_EQ(data->getPercent(), 40);
    data->onTransferred(pear);
    EXPECT_EQ(data->getCurrentAddress(), apple.address) << "the next transfer still running";
    EXPECT_EQ(data->getNameOfLoad(), "苹果");
    EXPECT_EQ(data->getPercent(), 0);

    data->onUnpacked(pear);
    EXPECT_EQ(toasts(), std::vector<std::string>{"梨下载完成!"});
    EXPECT_EQ(complements, 1);
    data->onUnpacked(apple);  // without a transfer of its own to end (a pack that was not unpacked)
    EXPECT_TRUE(data->getCurrentAddress().empty());
    EXPECT_EQ(data->getNameOfLoad(), "苹果") << "the name stays until the next transfer";

    const struct {
        LoadErrorCode code;
        const char* toast;
    } errors[] = {{kErrorCodeNetwork, "文件下载错误，请检查网络!"}, {kErrorCodeUncompress, "解压失败!"}};
    for (const auto& e : errors) {
        SCOPED_TRACE(e.toast);
        world().clearHostCalls();
        const PackRequest peach = request("images/fruit1/peach.zip", "桃");
        data->download(request("images/fruit1/plum.zip", "李"));
        data->onStarted(peach);
        data->onPackError(peach, e.code);
        EXPECT_EQ(toasts(), std::vector<std::string>{e.toast});
        EXPECT_FALSE(data->getIsLoading());
        EXPECT_TRUE(data->getCurrentAddress().empty());
        EXPECT_EQ(data->getQueuedAddresses(), std::vector<std::string>{base + "images/fruit1/plum.zip"})
            << "the rest waits for the next start";
    }
    EXPECT_EQ(complements, 2);

    world().clearHostCalls();
    data->setNameOfLoad("");
    data->onSuccess();
    EXPECT_EQ(toasts(), std::vector<std::string>{"下载完成!"});
    engine::NotificationCenter::shared()->removeObserver(this, "downloadComplement");
}

TEST_F(DownloadQueueTest, TheNameOfALoadIsCutBetweenCharacters) {
    // Each of the three characters takes 3 bytes, so the first would end at byte 47. The result
    // stops at 44, with no partial sequence left behind. The 9-byte name below is short enough to
    // stay whole.
    data->setNameOfLoad(std::string(44, 'a') + "胡萝卜");  // 44 + 9 bytes
    EXPECT_EQ(data->getNameOfLoad(), std::string(44, 'a'));
    data->setNameOfLoad("胡萝卜");
    EXPECT_EQ(data->getNameOfLoad(), "胡萝卜");
}

}  // namespace
