// The frame of the play screen: what it draws, the category switch buttons, the way home by button
// and Back key, and the check that a plant's first picture is on the device.
#include <string>
#include <utility>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "engine/image.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "menu/HomeLayer.h"
#include "menu/MenuLayer.h"
#include "screens/LoadingLayer.h"
#include "support/http_test_server.h"
#include "support/play_fixture.h"

namespace florimo_test {
namespace {

class ContentLayerTest : public PlayTest {};

// Full size, so single design units are single pixels.
class ContentLayerPixelsTest : public PlayTest {
  protected:
    WorldOptions worldOptions() const override { return {}; }
};

// Reads the rendered frame back and compares single pixels with exact colours, so a part that
// moved, changed colour or is covered by another shows up as a wrong value at its point.
TEST_F(ContentLayerPixelsTest, TheFrameDrawsThePictureBoxAroundThePlantAndTheButtonsBeside) {
    openPlant(kPlantOptionCrops1, 0);
    world().advance(0.5);
    engine::Image shot;
    // Has to stop the test on failure: without a filled image the lambda below would index into
    // pixels that are not there.
    ASSERT_TRUE(world().renderer()->readPixels(shot));
    // Takes points with y counted from the bottom, while the image holds its top row first, hence
    // the flip. In a shot 720 rows high, y 705 is read from row 14 and y 0 from row 719. Each
    // pixel has four bytes, and the fourth is left out of the comparison.
    auto pixel = [&](int x, int y) {
        const std::size_t i =
            (std::size_t(shot.height - 1 - y) * std::size_t(shot.width) + std::size_t(x)) * 4;
        return engine::Color3B{shot.rgba[i], shot.rgba[i + 1], shot.rgba[i + 2]};
    };
    struct Row {
        const char* what;
        int x, y;
        engine::Color3B colour;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {"picture box",              900, 380, {255, 255, 255}},
        {"its orange edge",          587, 300, {255, 198, 92}},
        {"its edge at the top",      900, 656, {255, 198, 92}},
        {"the plant's first picture", 620, 620, {16, 239, 80}},
        {"upper wood strip",         700, 705, {150, 100, 50}},
        {"text frame",               300, 300, {240, 230, 200}},
        {"a switch button",          50, 520,  {90, 160, 220}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(pixel(row.x, row.y), row.colour);
    }
}

// Each row opens the same vegetable plant afresh, because the row before it ended on the plant
// menu, and then taps one button. The choice is stored by the tap itself, before the loading
// screen has run its time.
TEST_F(ContentLayerTest, EverySwitchButtonChoosesItsSeriesAndLeavesForThePlantMenu) {
    struct Row {
        int tag;
        PlantOption series;
        const char* event;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {1006, kPlantOptionVegetable1, "C_Vegetable"},  // the series shown: still to the menu
        {1005, kPlantOptionFruit1,     "C_Fruit"},
        {1003, kPlantOptionFlower1,    "C_Flower"},
        {1004, kPlantOptionCrops1,     "C_Crop"},
        {1007, kPlantOptionQuelite,    "C_Quelite"},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        [&] {  // an ASSERT ends this row only: the next rows still run
            openPlant(kPlantOptionVegetable1, 4);
            // The events are compared as a whole list further down, so anything sent while the
            // plant was being opened has to be dropped first.
            world().clearHostCalls();
            engine::Node* menu = play()->getChildByTag(ContentLayer::kSwitchMenuTag);
            ASSERT_NE(menu, nullptr);
            engine::Node* button = menu->getChildByTag(row.tag);
            ASSERT_NE(button, nullptr);
            tapNode(button);
            EXPECT_EQ(AppPreference::shareInstance()->currentOption, row.series);
            // The order counts: the event of the category comes first, then the one for leaving. A
            // repeated or additional event would fail here too.
            EXPECT_EQ(world().hostCallsNamed("sendUmengEvent"),
                      (std::vector<std::string>{row.event, "Back_Mainmenu"}));
            EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr);
            // The loading screen is up right after the tap and must have given way to the menu 3.1
            // seconds later.
            world().advance(3.1);
            EXPECT_NE(world().layerAs<MenuLayer>(), nullptr);
        }();
    }
}

// In English the switch buttons show their English pictures, in Chinese the Chinese ones.
TEST_F(ContentLayerTest, TheSwitchButtonsReadInTheScreensLanguage) {
    const std::vector<std::pair<int, const char*>> buttons = {{1006, "shucai_anniu"},
                                                              {1005, "shuiguo_anniu"},
                                                              {1003, "xianhua_anniu"},
                                                              {1004, "zhaungjia_anniu"},
                                                              {1007, "tiaoweipin_anniu"}};
    for (int language : {1, 0}) {
        SCOPED_TRACE(language ? "Chinese" : "English");
        // Set before the plant is opened, so that the new play screen finds the language already
        // in place.
        DataCenter::shareInstance()->language = language;
        openPlant(kPlantOptionFruit1, 2);
        engine::Node* menu = play()->getChildByTag(ContentLayer::kSwitchMenuTag);
        ASSERT_NE(menu, nullptr);
        for (const auto& [tag, frame] : buttons) {
            // A tag that leads to no menu item, or to one of another type, gives null here. The
            // ASSERT then ends the whole test, not just this button.
            auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(tag));
            ASSERT_NE(item, nullptr) << tag;
            auto* picture = dynamic_cast<engine::Sprite*>(item->getNormalImage());
            ASSERT_NE(picture, nullptr) << tag;
            // For button 1006 this gives "shucai_anniu.png" in Chinese and "shucai_anniu_en.png"
            // in English.
            const std::string name = std::string(frame) + (language ? ".png" : "_en.png");
            EXPECT_TRUE(
                picture->isFrameDisplayed(engine::SpriteFrameCache::shared()->spriteFrameByName(name)))
                << name;
        }
    }
}

TEST_F(ContentLayerTest, TheBackKeyClosesTheDownloadOverlayFirstAndThenLeadsHome) {
    openPlant(kPlantOptionFruit1, 2);
    // A plain layer stands in for the real overlay: the Back key has to find it by its tag,
    // whatever its class.
    play()->addChild(engine::Layer::create(), 10, ContentLayer::kDownloadLayerTag);
    world().back();
    world().frame();
    ASSERT_NE(play(), nullptr) << "only the overlay closed";
    EXPECT_EQ(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
    // Opening the plant may or may not have sent events. The empty case is tested first because
    // back() on an empty vector is undefined.
    EXPECT_TRUE(world().hostCallsNamed("sendUmengEvent").empty() ||
                world().hostCallsNamed("sendUmengEvent").back() != "Back_Home");

    // With the overlay gone, the same key now reaches the play screen itself.
    world().back();
    world().frame();
    EXPECT_EQ(world().hostCallsNamed("sendUmengEvent").back(), "Back_Home");
    EXPECT_NE(world().layerAs<LoadingLayer>(), nullptr);
    world().advance(3.1);
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);
}

TEST_F(ContentLayerTest, TheHomeButtonLeadsHomeThroughTheLoadingScreen) {
    openPlant(kPlantOptionCrops2, 1);
    // The sums put the tap at (59.33, 647.33), which must lie on the home button. If the button is
    // moved, these numbers have to move with it.
    world().tap(9.33f + 50, 689.33f - 42);
    EXPECT_EQ(world().hostCallsNamed("sendUmengEvent").back(), "Back_Home");
    // The target is already stored while the loading screen is still to run; the home screen
    // itself is checked after 3.1 seconds.
    EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), kSceneTypeHome);
    world().advance(3.1);
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr);
}

// Packs asked for stay under way: the server takes each request and says nothing, so the getter's
// workers never fail one and move on however slowly the test runs.
class ContentLayerStalledServerTest : public ContentLayerTest {
  protected:
    // Starts from the parent's options and changes the server alone, so these tests otherwise run
    // in the same world as the other play tests.
    WorldOptions worldOptions() const override {
        WorldOptions options = ContentLayerTest::worldOptions();
        options.server = server.base();
        return options;
    }
    void SetUp() override {
        florimo_test::HttpReply stall;
        stall.stallBeforeHeaders = true;
        for (const char* pack : {"crops1/corn.zip", "crops2/sweetpotato.zip", "flower1/Lotusflower.zip"})
            server.route(std::string("/tv/ploven/images/") + pack, stall);
        // Comes after the routes, so that a request for one of these packs stalls from the start,
        // even one sent while the world is being set up.
        ContentLayerTest::SetUp();
    }

    // Built together with the fixture, so it exists before SetUp adds the routes and can give its
    // address to worldOptions.
    florimo_test::HttpTestServer server;
};

// Every row asks twice: first without the picture, which must fetch the pack and put up the
// overlay, then with the picture in place, which must do neither.
TEST_F(ContentLayerStalledServerTest, ThePictureCheckLooksInTheFolderOfTheChosenSeriesAndFetchesItsPack) {
    struct Row {
        PlantOption current;
        // The file name is the stem plus "1.png", but the folder is not derived from the stem's
        // spelling: "Lotus_flower_" lies in "Lotusflower".
        const char* stem;
        // Decides which season is looked in, starting from the current series: 0 stays with
        // crops1, 1 leads from crops1 to crops2, and 2 leads from flower2 back to flower1.
        int selector;
        std::string picture;  // under the folder of downloaded content
        std::string pack;     // below the server's /tv/ploven/images/ and the device's Images/
    };
    const std::vector<Row> rows = {
        {kPlantOptionCrops1, "corn_", 0, "Images/crops1/corn/corn_1.png", "crops1/corn.zip"},
        {kPlantOptionCrops1, "sweet_potato_", 1, "Images/crops2/sweetpotato/sweet_potato_1.png",
         "crops2/sweetpotato.zip"},
        {kPlantOptionFlower2, "Lotus_flower_", 2, "Images/flower1/Lotusflower/Lotus_flower_1.png",
         "flower1/Lotusflower.zip"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.picture);
        openPlant(row.current, 0, false);
        // Keeps a message logged by an earlier row, or while opening the plant, from passing as
        // this check's own.
        world().clearLog();
        EXPECT_FALSE(play()->checkExitImage(row.stem, "玉米", row.selector));
        EXPECT_TRUE(world().logged("ContentLayer fp = null"));
        // The pack is being fetched (by a worker of its own, or next in the queue), with the overlay up.
        DataCenter* data = DataCenter::shareInstance();
        // The address has a small "images/", the path on the device a capital "Images/". For corn
        // that is "images/crops1/corn.zip" on the server and "Images/crops1/corn.zip" in storage.
        const std::string address = data->getDownloadBaseAddress() + "images/" + row.pack;
        // A new request goes to the end of the queue, with its address and path at the same index.
        // Packs of earlier rows never finish, so a later one may find no free worker and still
        // wait here.
        bool asked = !data->getQueuedAddresses().empty() && data->getQueuedAddresses().back() == address &&
                     data->getQueuedPaths().back() == "Images/" + row.pack;
        for (const PackRequest& pack : data->getPacksUnderWay())
            asked = asked || (pack.address == address && pack.path == "Images/" + row.pack);
        EXPECT_TRUE(asked);
        EXPECT_NE(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
        // Taken away by hand, so that an overlay found after the second check could only have been
        // added by that check.
        play()->removeChildByTag(ContentLayer::kDownloadLayerTag);

        // The pack itself never arrives, as the server stays silent, so the changed answer can
        // only come from this file.
        writeTestPng(world().storage() + row.picture, 4, 4);
        EXPECT_TRUE(play()->checkExitImage(row.stem, "玉米", row.selector));
        EXPECT_EQ(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
    }
}

// Pictures no plant of the chosen series has: no pack is named after them, nothing is fetched.
TEST_F(ContentLayerTest, ThePictureCheckOfAPlantTheSeriesLacksAsksForNothing) {
    openPlant(kPlantOptionCrops1, 0, false);
    DataCenter* data = DataCenter::shareInstance();
    // Queue and current address are noted and compared afterwards instead of being expected empty,
    // since opening the plant may have asked for something itself.
    const std::vector<std::string> queued = data->getQueuedAddresses();
    const std::string current = data->getCurrentAddress();
    world().clearLog();
    // Selector 1 turns the open crops1 into crops2, where no plant uses this stem. The refusal is
    // logged with the series that was searched, not the one that is open.
    EXPECT_FALSE(play()->checkExitImage("corn_", "玉米", 1)) << "corn is a crops1 plant, not crops2";
    // A null stem must be answered with false as well, without a request or an overlay.
    EXPECT_FALSE(play()->checkExitImage(nullptr, "", 0));
    EXPECT_TRUE(world().logged("no plant of crops2 has the pictures corn_"));
    EXPECT_EQ(data->getQueuedAddresses(), queued);
    EXPECT_EQ(data->getCurrentAddress(), current);
    EXPECT_EQ(play()->getChildByTag(ContentLayer::kDownloadLayerTag), nullptr);
}

TEST_F(ContentLayerTest, TheStringsOfThePlaySeriesAreLoadedWithTheFrame) {
    openPlant(kPlantOptionFruit2, 0);
    EXPECT_EQ(AppPreference::shareInstance()->stringsOption, kPlantOptionFruit2);
    // The text carries its own series and language, so strings left over from another series, or
    // read in English, would not match.
    EXPECT_STREQ(AppPreference::shareInstance()->getLocalizedStringByKey("wiki_title1"),
                 "fruit2 zh wiki_title1");
}

}  // namespace
}  // namespace florimo_test
