// What a child or a parent reads comes in the language of the home screen's button: the same road
// through the download queue gives the app's Chinese toasts and names in Chinese, English ones in
// English.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "support/game_fixture.h"

namespace {

class EnglishTextsTest : public florimo_test::GameTest {};

TEST_F(EnglishTextsTest, TheDownloadsToastAndNameTheirPacksInTheCurrentLanguage) {
    struct Language {
        int language;
        std::vector<std::string> queuedTexts;  // fruits and seasonings picked, in queue order
        std::vector<std::string> toasts;  // the two picks, a pack in, each failure, a pack without a name
    };
    const std::vector<Language> languages = {
        {1,
         {"水果第1季配音", "水果第2季配音", "调味品配音"},
         {"水果第1季配音不存在，即将下载", "水果第2季配音不存在，即将下载", "调味品第1季配音不存在，即将下载",
          "调味品配音下载完成!", "文件下载错误，请检查网络!", "解压失败!", "下载完成!"}},
        {0,
         {"Fruit voices, season 1", "Fruit voices, season 2", "Seasoning voices"},
         {"Fruit voices, season 1: downloading now", "Fruit voices, season 2: downloading now",
          "Seasoning voices, season 1: downloading now", "Seasoning voices downloaded!",
          "Download failed, please check the network!", "Unpacking failed!", "Download complete!"}},
    };
    for (const Language& l : languages) {
        SCOPED_TRACE(l.language);
        world().restartProgram();
        world().launch();
        DataCenter* data = DataCenter::shareInstance();
        data->language = l.language;
        world().clearHostCalls();
        data->downLoadSound(1, 3);
        data->downLoadSound(4, 3);
        EXPECT_EQ(data->getQueuedTexts(), l.queuedTexts);
        data->startDownLoad();
        EXPECT_EQ(data->getNameOfLoad(), l.queuedTexts.back()) << "the overlay's name";
        data->onSuccess();
        data->onError(kErrorCodeNetwork);
        data->startDownLoad();
        data->onError(kErrorCodeUncompress);
        const std::string pear = data->getDownloadBaseAddress() + "images/fruit1/pear.zip";
        data->download(pear, "Images/fruit1/pear.zip", true, "");
        data->startDownLoad();
        data->onSuccess();
        EXPECT_EQ(world().hostCallsNamed("showTost"), l.toasts);
    }
}

}  // namespace
