// Settings of the running app: screen ratios, current series, where the loading screen leads,
// the first-start flag, the resource path scheme and the localized strings of the current series.
#pragma once

#include <map>
#include <string>

#include "commonClasses/Common/GameTypes.h"

// The folders a series' sounds are kept in.
enum class SoundKind { kWordZh, kWordEn, kWiki, kPlantSong, kSeriesRoot, kGrow };

class AppPreference {
  public:
    static AppPreference* shareInstance();

    virtual ~AppPreference() = default;
    AppPreference(const AppPreference&) = delete;
    AppPreference& operator=(const AppPreference&) = delete;

    bool init();

    // Design units to screen pixels, fixed when the instance is created.
    float getRatioX() const { return m_fRatioX; }
    float getRatioY() const { return m_fRatioY; }

    // "IsFirstStart" in the settings store (true when absent); the setter flushes at once.
    bool getIsFirstStart() const;
    void setIsFirstStart(bool value);
    // "Language" in the settings store: the language the home screen's button left last (DataCenter's
    // 0 English, 1 Chinese); Chinese when absent or unreadable. The setter flushes at once.
    static int getRememberedLanguage();
    static void setRememberedLanguage(int language);

    virtual SceneType getLoadSceneType() const { return LoadSceneType; }
    virtual void setLoadSceneType(SceneType type) { LoadSceneType = type; }

    // The text of `key` in the current language of DataCenter; "" for a missing key.
    const char* getLocalizedStringByKey(const char* key) const;
    // (Re)loads both string tables for currentOption.
    void initXML();
    // "language/<series>XML/<fileName>"; an autoreleased engine string.
    const char* getXMLFilePath(const char* fileName) const;
    static const char* getOptionName(PlantOption option);
    static int optionNamed(const std::string& name);  // the series of that name, or -1

    // The sound folder of `kind` of a series: packaged for vegetable1, under DataCenter's save path
    // for every other series. An autoreleased engine string.
    static const char* soundFolder(PlantOption series, SoundKind kind);
    // The same of the current series.
    const char* getWord_zhSongPath() const { return soundFolder(currentOption, SoundKind::kWordZh); }
    const char* getWord_enSongPath() const { return soundFolder(currentOption, SoundKind::kWordEn); }
    const char* getWikiSongPath() const { return soundFolder(currentOption, SoundKind::kWiki); }
    const char* getPlantSongPath() const { return soundFolder(currentOption, SoundKind::kPlantSong); }
    const char* getGouSoundPath() const { return soundFolder(currentOption, SoundKind::kSeriesRoot); }
    const char* getGrowSoundPath() const { return soundFolder(currentOption, SoundKind::kGrow); }
    static const char* getCommonSoundPath() { return "Sound/common/"; }

    float m_fRatioX = 1;
    float m_fRatioY = 1;
    bool isAutoMove = true;
    PlantOption currentOption = kPlantOptionQuelite;  // written directly by the screens
    PlantOption stringsOption = kPlantOptionQuelite;  // the series whose strings are loaded

  protected:
    friend class GameServices;  // makes the one instance
    AppPreference() = default;

  private:
    using StringTable = std::map<std::string, std::string>;
    static StringTable loadStringTable(const char* path);

    StringTable zhStrings;
    StringTable enStrings;
    SceneType LoadSceneType = kSceneTypeMainPlay;
};
