// Localized strings of the current series in both languages, what a broken strings file gives,
// and the first-start flag kept across runs of the program.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "support/game_fixture.h"

namespace {

// Launching is left to each test, since one of them must put a settings file in place before the
// program starts.
class PreferenceStringsTest : public florimo_test::GameTest {
  protected:
    AppPreference* preference() { return AppPreference::shareInstance(); }
    std::string text(const char* key) { return preference()->getLocalizedStringByKey(key); }
    std::string stringsFile(const std::string& series, const std::string& lang) {
        return world().resources() + "/language/" + series + "XML/Localizable_" + lang + ".xml";
    }
};

// Each sample text spells out its series, language and key, so a wrong answer shows which file it
// came from. The program starts in Chinese, language 1; 0 is English.
TEST_F(PreferenceStringsTest, KeysAnswerInTheCurrentLanguageAndSwitchWithoutReloading) {
    world().launch();
    EXPECT_EQ(text("wiki_title3"), "quelite zh wiki_title3");
    EXPECT_EQ(text("guid_content8"), "quelite zh guid_content8");

    // Only the field changes and initXML is not called, so the tables of both languages must
    // already be in memory.
    DataCenter::shareInstance()->language = 0;
    EXPECT_EQ(text("wiki_title3"), "quelite en wiki_title3");
    EXPECT_EQ(text("en_wiki_content1"), "quelite en en_wiki_content1");

    DataCenter::shareInstance()->language = 1;
    EXPECT_EQ(text("wiki_content2"), "quelite zh wiki_content2");
    EXPECT_EQ(text("wiki_content9"), "") << "a key the file lacks";
    EXPECT_EQ(text(""), "");
}

TEST_F(PreferenceStringsTest, TablesChangeOnlyWhenReloadedForTheNewSeries) {
    world().launch();
    // currentOption is what the player chose, stringsOption is what the loaded tables belong to.
    // The two may differ until initXML brings the tables into line.
    preference()->currentOption = kPlantOptionFruit1;
    EXPECT_EQ(text("wiki_title1"), "quelite zh wiki_title1") << "not reloaded yet";
    preference()->initXML();
    EXPECT_EQ(preference()->stringsOption, kPlantOptionFruit1);
    EXPECT_EQ(text("wiki_title1"), "fruit1 zh wiki_title1");
    EXPECT_TRUE(world().logged("getXMLFilePath = language/fruit1XML/Localizable_zh.xml"));
}

TEST_F(PreferenceStringsTest, MissingOrBrokenStringsFilesGiveEmptyTextsAndALogLine) {
    struct Case {
        const char* what;
        const char* content;  // null: the file is removed
    };
    // Every case damages the same Chinese file of crops2. The first removes it and the next writes
    // it anew, so the order of the rows does no harm.
    const Case cases[] = {
        {"missing", nullptr},
        {"not XML", "this is not a property list"},
        {"cut short", "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>wiki_title1</key><str"},
        {"not a dictionary",
         "<?xml version=\"1.0\"?><plist version=\"1.0\"><array><string>x</string></array></plist>"},
    };
    world().launch();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string zh = stringsFile("crops2", "zh");
        if (c.content)
            florimo_test::writeTextFile(zh, c.content);
        else
            std::filesystem::remove(zh);
        // The log is emptied for each case so that the line found below comes from this load and
        // not from the case before.
        world().clearLog();
        preference()->currentOption = kPlantOptionCrops2;
        // From the second case on, the tables already belong to crops2, yet the log line must
        // appear again: initXML has to read the files even when the series is unchanged.
        preference()->initXML();
        EXPECT_EQ(text("wiki_title1"), "");
        EXPECT_TRUE(world().logged("AppPreference: no strings from language/crops2XML/Localizable_zh.xml"));
        DataCenter::shareInstance()->language = 0;
        EXPECT_EQ(text("wiki_title1"), "crops2 en wiki_title1") << "the other language is unaffected";
        // Back to Chinese, or the next case would ask the intact English table and get a text
        // where it expects none.
        DataCenter::shareInstance()->language = 1;
    }
}

TEST_F(PreferenceStringsTest, FirstStartFlagIsTrueUntilClearedAndStaysClearedAfterARestart) {
    world().launch();
    EXPECT_TRUE(preference()->getIsFirstStart());
    preference()->setIsFirstStart(false);
    EXPECT_TRUE(std::filesystem::exists(world().storage() + "settings.xml")) << "written at once";

    // After the restart the value can only come from the storage folder. preference() asks for the
    // shared instance on each call, so no pointer from the earlier run is kept.
    world().restartProgram();
    world().launch();
    EXPECT_FALSE(preference()->getIsFirstStart());

    // True has to be stored over the saved false; leaving the old file alone would bring false
    // back after the restart.
    preference()->setIsFirstStart(true);
    world().restartProgram();
    world().launch();
    EXPECT_TRUE(preference()->getIsFirstStart());
}

// The broken file is written before the restart and launch, so it is what the program finds when
// it reads its settings. The flag then falls back to true, as with no file at all.
TEST_F(PreferenceStringsTest, AnUnreadableSettingsFileCountsAsAFirstStart) {
    florimo_test::writeTextFile(world().storage() + "settings.xml", "<<< not settings");
    world().restartProgram();
    world().launch();
    EXPECT_TRUE(preference()->getIsFirstStart());
}

}  // namespace
