/*
 * Keeps the screen ratios and the current series, and turns that series into resource paths and
 * localized texts. The path builders read currentOption at each call, while the texts come from
 * two tables that initXML fills for the series current at that moment. After a change of
 * currentOption the old texts therefore stay until initXML runs again, and stringsOption tells
 * which series they belong to. The first-start flag and the language bypass the fields and go
 * straight to the settings store.
 */
#include "commonClasses/Common/AppPreference.h"

#include <iterator>

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/GameServices.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/settings.h"
#include "engine/value.h"

namespace {
constexpr const char* kFirstStartKey = "IsFirstStart";
constexpr const char* kLanguageKey = "Language";

// clang-format off
constexpr const char* kOptionNames[] = {
    "vegetable1", "vegetable2", "fruit1", "fruit2", "flower1", "flower2", "crops1", "crops2", "quelite",
};
// clang-format on
static_assert(std::size(kOptionNames) == kPlantOptionCount, "one name a series");
}  // namespace

AppPreference* AppPreference::shareInstance() {
    return GameServices::shared().get<AppPreference>();
}

bool AppPreference::init() {
    const engine::Size win = engine::Director::shared()->getWinSize();
    m_fRatioX = win.width / kDesignWidth;
    m_fRatioY = win.height / kDesignHeight;
    engine::log("m_fRatioX = %f, m_fRatioY = %f", m_fRatioX, m_fRatioY);
    zhStrings.clear();
    enStrings.clear();
    isAutoMove = true;
    getIsFirstStart();
    LoadSceneType = kSceneTypeMainPlay;
    // Must come before initXML, which takes the folder of the string files from currentOption.
    currentOption = kPlantOptionQuelite;
    initXML();
    return true;
}

bool AppPreference::getIsFirstStart() const {
    return engine::Settings::shared()->getBool(kFirstStartKey, true);
}

void AppPreference::setIsFirstStart(bool value) {
    engine::Settings* settings = engine::Settings::shared();
    settings->setBool(kFirstStartKey, value);
    settings->flush();
}

int AppPreference::getRememberedLanguage() {
    const std::string stored = engine::Settings::shared()->getString(kLanguageKey, "zh");
    // Maps the stored code to DataCenter's number: "en" gives 0, while "zh" and unknown text give
    // 1, the latter with a log line.
    if (stored == "en") return 0;
    if (stored != "zh")
        engine::log("AppPreference: language '%s' is neither zh nor en, Chinese it is", stored.c_str());
    return 1;
}

void AppPreference::setRememberedLanguage(int language) {
    engine::Settings* settings = engine::Settings::shared();
    // Any number but 0 is stored as "zh", so a 2 written here is read back as 1.
    settings->setString(kLanguageKey, language == 0 ? "en" : "zh");
    settings->flush();
}

// The pointer for a found key leads into the table itself, so it holds only until initXML clears
// and refills the tables; copy the text to keep it longer. A null key gives "", like a missing
// one.
const char* AppPreference::getLocalizedStringByKey(const char* key) const {
    if (!key) return "";
    // The language is looked up at each call, so a switch needs no reload, but labels already
    // filled keep their old text. Any value but 1 reads the English table.
    const StringTable& table = DataCenter::shareInstance()->language == 1 ? zhStrings : enStrings;
    const auto it = table.find(key);
    return it == table.end() ? "" : it->second.c_str();
}

void AppPreference::initXML() {
    zhStrings.clear();
    enStrings.clear();
    // Noted even if a file then fails to load: it names the series last tried, not proof that
    // texts are there.
    stringsOption = currentOption;
    engine::log("getXMLFilePath = %s", getXMLFilePath("Localizable_zh.xml"));
    zhStrings = loadStringTable(getXMLFilePath("Localizable_zh.xml"));
    enStrings = loadStringTable(getXMLFilePath("Localizable_en.xml"));
}

AppPreference::StringTable AppPreference::loadStringTable(const char* path) {
    StringTable table;
    std::string error;
    const std::string full = engine::FileUtils::shared()->fullPathForFilename(path);
    std::optional<engine::PlistValue> root = engine::plist::parseFile(full, &error);
    if (!root || !root->isDictionary()) {
        // The texts of this series stay empty; every label shows "".
        engine::log("AppPreference: no strings from %s (%s)", path,
                    root ? "not a dictionary" : error.c_str());
        return table;
    }
    // The values are copied as strings, so the table outlives the parsed tree.
    for (const auto& [key, value] : root->dictionary()) table[key] = value.asString();
    return table;
}

const char* AppPreference::getXMLFilePath(const char* fileName) const {
    // With currentOption at quelite and "Localizable_en.xml" this gives
    // "language/queliteXML/Localizable_en.xml".
    return engine::String::createWithFormat("language/%s%s/%s", getOptionName(currentOption), "XML",
                                            fileName ? fileName : "")
        ->getCString();
}

int AppPreference::optionNamed(const std::string& name) {
    // The position in kOptionNames is the series number, so "fruit1" gives 2. The match is exact,
    // including case.
    for (int option = 0; option < kPlantOptionCount; ++option)
        if (name == getOptionName(PlantOption(option))) return option;
    return -1;
}

const char* AppPreference::getOptionName(PlantOption option) {
    const int index = int(option);
    // Keeps a number cast to PlantOption from reading outside kOptionNames; the "" then leaves the
    // series part of a path empty.
    if (index < 0 || index >= kPlantOptionCount) {
        engine::log("AppPreference: no series %d", index);
        return "";
    }
    return kOptionNames[index];
}

const char* AppPreference::soundFolder(PlantOption series, SoundKind kind) {
    const char* sub = "";
    switch (kind) {
        case SoundKind::kWordZh:
            sub = "word_zh/";
            break;
        case SoundKind::kWordEn:
            sub = "word_en/";
            break;
        case SoundKind::kWiki:
            sub = "wiki/";
            break;
        case SoundKind::kPlantSong:
            sub = "plantSong/";
            break;
        case SoundKind::kSeriesRoot:
            break;
        case SoundKind::kGrow:
            sub = "grow/";
            break;
    }
    // vegetable1 ships with the app; every other series comes from the content server.
    const std::string base =
        series == kPlantOptionVegetable1 ? std::string() : DataCenter::shareInstance()->getSavePath();
    // For kGrow, vegetable1 gives "Sound/vegetable1/grow/" and fruit1 gives the save path followed
    // by "Sound/fruit1/grow/". The save path brings its own final slash, so none is added.
    return engine::String::createWithFormat("%sSound/%s/%s", base.c_str(), getOptionName(series), sub)
        ->getCString();
}
