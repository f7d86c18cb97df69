// DataCenter's download queue: the newest request is served first, a request asked for again
// moves to the end, the voice packs of a scan go in their fixed order, and the results of the
// downloader become toasts, "downloadComplement" and the next request.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "engine/notification_center.h"
#include "host/bridge.h"
#include "support/game_fixture.h"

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

    DataCenter* data = nullptr;
    std::string base;
};

TEST_F(DownloadQueueTest, AskingAgainMovesARequestToTheEndAndTheCurrentOneIsNotQueuedTwice) {
    data->download(base + "images/vegetable1/carrot.zip", "Images/vegetable1/carrot.zip", true, "胡萝卜");
    data->download(base + "images/fruit1/apple.zip", "Images/fruit1/apple.zip", true, "苹果");
    data->download(base + "images/vegetable1/carrot.zip", "Images/vegetable1/carrot.zip", true, "胡萝卜");
    EXPECT_EQ(data->getQueuedAddresses(), (std::vector<std::string>{base + "images/fruit1/apple.zip",
                                                                    base + "images/vegetable1/carrot.zip"}));
    EXPECT_EQ(data->getQueuedTexts(), (std::vector<std::string>{"苹果", "胡萝卜"}));

    data->startDownLoad();  // the end first
    EXPECT_TRUE(data->getIsLoading());
    EXPECT_EQ(data->getCurrentAddress(), base + "images/vegetable1/carrot.zip");
    EXPECT_EQ(data->getNameOfLoad(), "胡萝卜");
    EXPECT_EQ(data->getPercent(), 0);
    EXPECT_EQ(data->getQueuedPaths(), std::vector<std::string>{"Images/fruit1/apple.zip"});

    // The one in progress is not queued again; one download at a time.
    data->download(base + "images/vegetable1/carrot.zip", "Images/vegetable1/carrot.zip", true, "胡萝卜");
    data->startDownLoad();
    EXPECT_EQ(data->getQueuedAddresses(), std::vector<std::string>{base + "images/fruit1/apple.zip"});
    EXPECT_EQ(data->getCurrentAddress(), base + "images/vegetable1/carrot.zip");
}

TEST_F(DownloadQueueTest, AScanQueuesTheMissingVoicePacksOfASeasonInItsOrderEveryTime) {
    givePack("Sound/flower2/guo.mp3");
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
    EXPECT_EQ(data->getQueuedPaths()[3], "Sound/quelite/temp.zip");
    EXPECT_EQ(data->getQueuedPaths()[0], "Sound/crops2/temp.zip");
    EXPECT_EQ(data->getQueuedTexts()[0], "庄稼第2季配音");
    EXPECT_EQ(data->getQueuedTexts()[3], "调味品配音");
    EXPECT_EQ(data->getQueuedTexts()[6], "水果第1季配音");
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
        world().restartProgram();
        world().launch();
        data = DataCenter::shareInstance();
        world().clearHostCalls();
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
    givePack("Sound/crops1/guo.mp3");
    givePack("Sound/crops2/guo.mp3");
    DataCenter::shareInstance()->downLoadSound(3, 3);
    EXPECT_TRUE(DataCenter::shareInstance()->getQueuedAddresses().empty());
}

TEST_F(DownloadQueueTest, UnusableStorageStartsNothingAndKeepsTheQueue) {
    host::Bridge::shared().registerStaticMethod(
        host::kHostClass, "canUseSdCard", host::kSigStringToInt,
        [](const std::vector<host::Value>&) -> host::Value { return 0; });
    data->download(base + "images/fruit1/apple.zip", "Images/fruit1/apple.zip", true, "苹果");
    data->startDownLoad();
    EXPECT_FALSE(data->getIsLoading());
    EXPECT_EQ(data->getQueuedAddresses().size(), 1u);
    EXPECT_EQ(world().hostCallsNamed("canUseSdCard"), std::vector<std::string>{"测试是否能够下载"});
}

TEST_F(DownloadQueueTest, ResultsBecomeToastsAndASuccessMovesTheQueueOn) {
    int complements = 0;
    engine::NotificationCenter::shared()->addObserver(this, "downloadComplement",
                                                      [&](engine::Ref*) { ++complements; });
    data->download(base + "images/fruit1/apple.zip", "Images/fruit1/apple.zip", true, "苹果");
    data->download(base + "images/fruit1/pear.zip", "Images/fruit1/pear.zip", true, "梨");
    data->startDownLoad();

    data->onSuccess();
    EXPECT_EQ(toasts(), std::vector<std::string>{"梨下载完成!"});
    EXPECT_EQ(complements, 1);
    EXPECT_TRUE(data->getIsLoading());  // the next one started at once
    EXPECT_EQ(data->getCurrentAddress(), base + "images/fruit1/apple.zip");

    const struct {
        LoadErrorCode code;
        const char* toast;
        const char* next;
    } errors[] = {{kErrorCodeNetwork, "文件下载错误，请检查网络!", "images/fruit1/peach.zip"},
                  {kErrorCodeUncompress, "解压失败!", "images/fruit1/plum.zip"}};
    for (const auto& e : errors) {
        SCOPED_TRACE(e.toast);
        world().clearHostCalls();
        data->download(base + e.next, e.next, true, "桃");
        data->startDownLoad();  // still loading: waits
        data->onError(e.code);
        EXPECT_EQ(toasts(), std::vector<std::string>{e.toast});
        EXPECT_FALSE(data->getIsLoading());
        EXPECT_TRUE(data->getCurrentAddress().empty());
        // The rest waits for the next start.
        EXPECT_EQ(data->getQueuedAddresses(), std::vector<std::string>{base + e.next});
        data->startDownLoad();
        EXPECT_EQ(data->getCurrentAddress(), base + e.next);
    }
    EXPECT_EQ(complements, 1);

    world().clearHostCalls();
    data->setNameOfLoad("");
    data->onSuccess();
    EXPECT_EQ(toasts(), std::vector<std::string>{"下载完成!"});
    engine::NotificationCenter::shared()->removeObserver(this, "downloadComplement");
}

TEST_F(DownloadQueueTest, TheNameOfALoadIsCutBetweenCharacters) {
    data->setNameOfLoad(std::string(44, 'a') + "胡萝卜");  // 44 + 9 bytes
    EXPECT_EQ(data->getNameOfLoad(), std::string(44, 'a'));
    data->setNameOfLoad("胡萝卜");
    EXPECT_EQ(data->getNameOfLoad(), "胡萝卜");
}

}  // namespace
