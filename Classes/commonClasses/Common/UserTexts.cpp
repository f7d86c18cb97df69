/*
 * Supplies the messages shown to the player in Chinese or English. Fixed texts are pairs of
 * literals, and the language is read from DataCenter at each call, so a switch shows in the next
 * text requested. Names and numbers are joined in by the functions that return std::string.
 */
#include "commonClasses/Common/UserTexts.h"

#include <cstdio>
#include <iterator>

#include "commonClasses/Common/DataCenter.h"

namespace userText {
namespace {

// 1 means Chinese; any other value gives English.
bool chinese() {
    return DataCenter::shareInstance()->language == 1;
}

// Both pointers refer to literals, so what pick() returns stays valid for the whole run.
struct Words {
    const char* zh;
    const char* en;
    const char* pick() const { return chinese() ? zh : en; }
};

// clang-format off
constexpr Words kPressBackAgain   {"再按一次退出!",              "Press Back again to exit!"};
constexpr Words kDownloadDone     {"下载完成!",                  "Download complete!"};
constexpr Words kDownloadFailed   {"文件下载错误，请检查网络!",  "Download failed, please check the network!"};
constexpr Words kUnpackFailed     {"解压失败!",                  "Unpacking failed!"};
constexpr Words kPreparing        {"准备下载",                   "Getting ready"};
constexpr Words kDownloadedSoFar  {"已经下载：",                 "Downloaded: "};

// Categories 0 to 4, as the voice packs number them.
constexpr Words kCategories[] = {
    {"蔬菜",   "Vegetable"},
    {"水果",   "Fruit"},
    {"鲜花",   "Flower"},
    {"庄稼",   "Crop"},
    {"调味品", "Seasoning"},
};
// clang-format on

// Toast texts are formatted into buffers of this size, as the host's toasts always were.
constexpr std::size_t kToastBytes = 50;

}  // namespace

const char* pressBackAgainToExit() {
    return kPressBackAgain.pick();
}

std::string downloaded(const std::string& name) {
    // Without a name the general message is used, so the text never starts with a blank.
    if (name.empty()) return kDownloadDone.pick();
    return chinese() ? name + "下载完成!" : name + " downloaded!";
}

const char* downloadFailed() {
    return kDownloadFailed.pick();
}

const char* unpackFailed() {
    return kUnpackFailed.pick();
}

const char* categoryName(int category) {
    // An unknown category gives an empty text, which keeps the formatted names below well-formed.
    if (category < 0 || category >= int(std::size(kCategories))) return "";
    return kCategories[category].pick();
}

// Seasonings carry no season number: category 1, season 2 reads "Fruit voices, season 2", while
// category 4 reads "Seasoning voices". snprintf cuts text beyond 49 bytes.
std::string voicePackName(int category, int season) {
    char text[kToastBytes];
    const bool seasonings = category == 4;
    if (chinese()) {
        if (seasonings)
            std::snprintf(text, sizeof text, "%s配音", categoryName(category));
        else
            std::snprintf(text, sizeof text, "%s第%d季配音", categoryName(category), season);
    } else {
        if (seasonings)
            std::snprintf(text, sizeof text, "%s voices", categoryName(category));
        else
            std::snprintf(text, sizeof text, "%s voices, season %d", categoryName(category), season);
    }
    return text;
}

std::string voicesMissing(int category, int season) {
    char text[kToastBytes];
    if (chinese())
        std::snprintf(text, sizeof text, "%s第%d季配音不存在，即将下载", categoryName(category), season);
    else
        std::snprintf(text, sizeof text, "%s voices, season %d: downloading now", categoryName(category),
                      season);
    return text;
}

std::string downloadStatus(const std::string& name, int percent) {
    // Zero or a negative percent counts as not yet started; 37 gives "Downloaded: 37%" on the
    // second line.
    if (percent <= 0) return name + "\n" + kPreparing.pick();
    return name + "\n" + kDownloadedSoFar.pick() + std::to_string(percent) + "%";
}

}  // namespace userText
