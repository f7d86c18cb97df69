// What a play screen builds when it has entered: the plant from the right folder, the first tools
// (and where there is none), the sheets of its series, the neighbour buttons and the entry reading.
#include <string>
#include <vector>

#include "engine/menu.h"
#include "engine/sprite_frame_cache.h"
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

// Adds nothing to PlayTest but a suite name of its own. The tests open a screen with openPlant()
// and then ask plant(), upper(), lower() and play() anew, since each opening brings a new screen.
class PlayAssemblyTest : public PlayTest {};

TEST_F(PlayAssemblyTest, ThePlantShowsItsFirstPictureFromThePackagedOrTheDownloadedFolder) {
    struct Row {
        PlantOption option;
        int plant;
        std::string picture;  // where its first picture must be
    };
    // The first two rows are both of vegetable1 but lie under different roots, so the folder
    // depends on the plant and not just on its series. The others come from storage.
    const std::vector<Row> rows = {
        {kPlantOptionVegetable1, 2, world().resources() + "/Images/vegetable1/tomato/tomato_1.png"},
        {kPlantOptionVegetable1, 5,
         world().storage() + "Images/vegetable1/Chinesecabbage/Chinese_cabbage_1.png"},
        {kPlantOptionQuelite, 2, world().storage() + "Images/quelite/Matrimonyvine/Matrimony_vine_1.png"},
        {kPlantOptionFruit2, 2, world().storage() + "Images/fruit2/Litchichinensis/Litchi_chinensis_1.png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        // Puts the picture exactly where the row expects the screen to look, before the screen
        // opens.
        writeTestPng(row.picture, kStagePictureW, kStagePictureH);
        openPlant(row.option, row.plant, false);
        EXPECT_EQ(shownPicture(), 1);
        EXPECT_EQ(plant()->getAnchorPoint(), (engine::Vec2{0, 1}));
        EXPECT_EQ(plant()->getPosition(), (engine::Vec2{594, 648}));
    }
}

TEST_F(PlayAssemblyTest, RiceNarcissusAndLotusStartWithoutTheWateringCan) {
    struct Row {
        PlantOption option;
        int plant;
        bool canShown;
    };
    // The rows with a can are chosen as close neighbours: crops1 index 3 and flower1 index 2 show
    // that the series alone does not decide, and flower2 indices 3 and 4 show that the index alone
    // does not either.
    const std::vector<Row> rows = {
        {kPlantOptionCrops1, 4, false}, {kPlantOptionFlower1, 3, false}, {kPlantOptionFlower1, 4, false},
        {kPlantOptionCrops1, 3, true},  {kPlantOptionFlower1, 2, true},  {kPlantOptionFlower2, 3, true},
        {kPlantOptionFlower2, 4, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(AppPreference::getOptionName(row.option)) + " plant " +
                     std::to_string(row.plant + 1));
        [&] {  // an ASSERT ends this row only: the next rows still run
            openPlant(row.option, row.plant);
            ASSERT_EQ(onScreenTool(lower()), "ShuihuSprite") << "built either way";
            EXPECT_EQ(lower()->isVisible(), row.canShown);
            EXPECT_EQ(play()->lowerBox->isVisible(), row.canShown);
            EXPECT_TRUE(upper()->isVisible());
            EXPECT_TRUE(play()->upperBox->isVisible());
            // Taps the can's place even when it is hidden: a can that is not shown must stay in
            // its normal state and not react.
            world().tap(centreOf(lower()).x, centreOf(lower()).y);
            EXPECT_EQ(lower()->getState(), row.canShown ? kPropStateTouched : kPropStateNormal);
        }();
    }
}

TEST_F(PlayAssemblyTest, EachSeriesLoadsItsOwnSheets) {
    struct Row {
        PlantOption option;
        bool a, c;
    };
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::shared();
    for (const Row& row : {Row{kPlantOptionFruit2, true, false}, Row{kPlantOptionQuelite, true, true},
                           Row{kPlantOptionCrops1, true, false}}) {
        SCOPED_TRACE(AppPreference::getOptionName(row.option));
        // Brings the row's series up first. The cache is then emptied and the same series opened
        // again, so the sheets found afterwards were loaded by that second opening and are not
        // left over from the row before.
        openPlant(row.option, 0);
        cache->removeAllSpriteFrames();
        openPlant(row.option, 0);
        // Of the three series, just the seasonings need sheet C; all three need sheet A.
        EXPECT_EQ(cache->isSheetLoaded(kSheetA), row.a);
        EXPECT_TRUE(cache->isSheetLoaded(kSheetB)) << "the frame loads it for every series";
        EXPECT_EQ(cache->isSheetLoaded(kSheetC), row.c);
    }
}

TEST_F(PlayAssemblyTest, TheNeighbourButtonsWaitHiddenWithTheirTargetsAndIcons) {
    struct Row {
        PlantOption option;
        int plant;
        // The target's index. For the first plant of fruit1, flower2 or vegetable2 it is -1,
        // meaning the target lies in the other series; the seasonings wrap round to 7 instead.
        int previousTag;
        // Either a path from "Images/" on, for an icon with its own file, or a bare frame name,
        // for a seasoning's icon from a sheet.
        std::string previousIcon;
        // Stepping on from the last plant of fruit1 or crops1 gives 0, but crops2 gives 8, one
        // past its own last index 7, while its icon already belongs to crops1.
        int nextTag;
        std::string nextIcon;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {kPlantOptionFruit1,  0, -1, "Images/fruit2/mainPlay/tiangua_anniu.png",  1, "Images/fruit1/mainPlay/huo2longguo_anniu.png"},
        {kPlantOptionFruit1,  7,  6, "Images/fruit1/mainPlay/shiliu_anniu.png",   0, "Images/fruit2/mainPlay/mu2gua_anniu.png"},
        {kPlantOptionCrops1,  4,  3, "Images/crops1/mainPlay/xiaomai_anniu.png",  0, "Images/crops2/mainPlay/gaoliang_anniu.png"},
        {kPlantOptionCrops2,  7,  6, "Images/crops2/mainPlay/hongshu_anniu.png",  8, "Images/crops1/mainPlay/yumi2_anniu.png"},
        {kPlantOptionFlower2, 0, -1, "Images/flower1/mainPlay/he2hua_anniu.png",  1, "Images/flower2/mainPlay/mudan_anniu.png"},
        {kPlantOptionVegetable2, 1, 0, "Images/vegetable2/mainPlay/bocai_anniu.png", 2, "Images/vegetable2/mainPlay/bailuobo2_anniu.png"},
        {kPlantOptionVegetable2, 0, -1, "Images/vegetable1/mainPlay/tudou_anniu.png", 1, "Images/vegetable2/mainPlay/denglong2jiao_anniu.png"},  // the longest name
        {kPlantOptionQuelite, 0,  7, "shengjiang_anniu.png",                     1, "xiangcai_anniu.png"},
        {kPlantOptionQuelite, 7,  6, "dasuan_anniu.png",                          0, "huajiao_anniu.png"},
    };
    // clang-format on
    auto iconOf = [](engine::MenuItem* item) -> std::string {
        // Each step passes a null on, so an item of another kind or without a picture gives "" and
        // fails the comparison instead of crashing.
        auto* button = dynamic_cast<engine::MenuItemSprite*>(item);
        auto* image = button ? dynamic_cast<engine::Sprite*>(button->getNormalImage()) : nullptr;
        engine::SpriteFrame* frame = image ? image->getSpriteFrame() : nullptr;
        if (!frame) return "";
        // Works out which sheet frame this is by trying the names of all the seasonings: the three
        // stems joined without underscores, then "_anniu.png". The name whose cached frame is this
        // very object is the answer.
        for (const PlantEntry& p : plantsOfSeries(kPlantOptionQuelite)) {
            std::string name;
            for (const char* s : p.syllableStems) name += DataCenter::replaceStr(s, "_", "", -1);
            name += "_anniu.png";
            if (engine::SpriteFrameCache::shared()->hasSpriteFrame(name) &&
                engine::SpriteFrameCache::shared()->spriteFrameByName(name) == frame)
                return name;
        }
        // No seasoning matched, so the icon has a texture of its own. Its key is cut down to start
        // at "Images/", as the table writes it, without the root folder.
        const std::string key = frame->getTexture()->getKey();
        return key.substr(key.find("Images/"));
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(AppPreference::getOptionName(row.option)) + " plant " +
                     std::to_string(row.plant + 1));
        [&] {  // an ASSERT ends this row only: the next rows still run
            // Creates the icon files the row names before the screen opens. Names that do not
            // start with "Images/" are sheet frames and need no file.
            for (const std::string& icon : {row.previousIcon, row.nextIcon})
                if (icon.rfind("Images/", 0) == 0) writeTestPng(world().resources() + "/" + icon, 72, 72);
            openPlant(row.option, row.plant);
            engine::MenuItem* previous = play()->prePlantItem;
            engine::MenuItem* next = play()->nextPlantItem;
            // Fatal, since both pointers are used in the checks that follow.
            ASSERT_TRUE(previous && next);
            EXPECT_EQ(previous->getTag(), row.previousTag);
            EXPECT_EQ(next->getTag(), row.nextTag);
            EXPECT_EQ(iconOf(previous), row.previousIcon);
            EXPECT_EQ(iconOf(next), row.nextIcon);
            EXPECT_FALSE(previous->isVisible() || next->isVisible());
            EXPECT_EQ(previous->getAnchorPoint(), (engine::Vec2{0, 1}));
            EXPECT_EQ(previous->getPosition(), (engine::Vec2{588.33f, 83}));
            EXPECT_EQ(next->getPosition(), (engine::Vec2{1134.67f, 83}));
        }();
    }
}

TEST_F(PlayAssemblyTest, TheNameIsReadAtEntryAndPromptOneFollowsTwoSecondsLater) {
    struct Row {
        int language;
        const char* reading;
        const char* prompt;
    };
    for (const Row& row : {Row{1, "w_1.mp3", "p_1_2_zh.mp3"}, Row{0, "word_1_en.mp3", "p_1_2_en.mp3"}}) {
        SCOPED_TRACE(row.reading);
        // Set before opening, because the reading starts as the screen enters: 1 gives the Chinese
        // recordings, 0 the English ones.
        DataCenter::shareInstance()->language = row.language;
        world().clearSounds();
        openPlant(kPlantOptionCrops1, 0);
        // Just short of two seconds: the reading must have played by now and the prompt must not.
        world().advance(1.9);
        EXPECT_EQ(effectsPlayed(), (std::vector<std::string>{row.reading}));
        EXPECT_TRUE(musicPlayed().empty());
        // Brings the total to 2.1 seconds, just past the moment the prompt is due.
        world().advance(0.2);
        // The prompt plays as background music while the reading is an effect, so they are in
        // separate lists. In p_1_2 the last number is not the plant's, which is 1 here.
        EXPECT_EQ(musicPlayed(), (std::vector<std::string>{row.prompt}));
        const auto& calls = world().sounds();
        auto music = std::find_if(calls.begin(), calls.end(),
                                  [](const auto& c) { return c.op == "playBackgroundMusic"; });
        // A prompt on the music channel would start over and over if it were looped.
        EXPECT_FALSE(music->loop);
    }
}

TEST_F(PlayAssemblyTest, LeavingUnloadsTheReadingsAndPromptsOfThePlant) {
    openPlant(kPlantOptionQuelite, 3);
    // Leaves while the entry reading has been made but the first prompt, due at two seconds, has
    // not, so the unloading cannot depend on every prompt having played.
    world().advance(0.5);
    world().clearSounds();
    play()->homeClickHandler(nullptr);
    // One frame for the leaving to be carried out before the sound calls are read.
    world().frame();
    std::vector<std::string> unloaded;
    for (const auto& call : world().sounds())
        if (call.op == "unloadEffect") unloaded.push_back(call.path.substr(call.path.rfind('/') + 1));
    // The order counts as well: three readings, then prompts 1 to 7, ten files in all. The English
    // word is among them although the prompts are the Chinese ones.
    std::vector<std::string> expected = {"word_4_en.mp3", "wiki_4.mp3", "w_4.mp3"};
    for (int k = 1; k <= 7; ++k) expected.push_back("p_" + std::to_string(k) + "_4_zh.mp3");
    EXPECT_EQ(unloaded, expected);
}

TEST_F(PlayAssemblyTest, APlantIndexBeyondTheSeriesShowsItsFirstPlant) {
    // Pictures for index 0 and none for index 7, because the screen is expected to fall back to
    // the first plant.
    writeStagePictures(picturePrefix(kPlantOptionFlower1, 0));
    openPlant(kPlantOptionFlower1, 7, false);
    ASSERT_NE(play(), nullptr);
    EXPECT_TRUE(world().logged("no plant 7 in flower1"));
    EXPECT_EQ(shownPicture(), 1);
    // Past the first prompt at two seconds, so that the tool below is tried on a screen that has
    // settled.
    world().advance(2.5);
    // The fallback must be a plant that can be grown, not just a picture.
    EXPECT_TRUE(useTool(upper()));
}

}  // namespace
}  // namespace florimo_test
