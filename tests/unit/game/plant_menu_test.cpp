// The plant menu: its focus map for categories of 16, 13 and 8 plants, choosing a category, the
// names' fonts and the toggles' language folder, the download badges, and the overlay that takes
// the remote while a pack is missing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/label.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/texture.h"
#include "play/ContentLayer.h"
#include "support/pixels.h"
#include "support/screens_fixture.h"

namespace florimo_test {
namespace {

class PlantMenuTest : public ScreensTest {
  protected:
    // Until the menu's first fetch has failed (in real time) and its toast has gone.
    void untilTheFailedFetchsToastIsGone() {
        ASSERT_TRUE(
            world().framesInRealTime([] { return !DataCenter::shareInstance()->getIsLoading(); }, 30));
        world().advance(2.1);
    }
    engine::Node* plantLayer() const { return menu()->getChildByTag(MenuLayer::kPlantLayerTag); }
    engine::Node* badge(int k) const { return plantLayer()->getChildByTag(MenuLayer::kBadgeTagBase + k); }
    engine::Node* plantButton(int k) const {
        return plantLayer()
            ->getChildByTag(MenuLayer::kPlantMenuTag)
            ->getChildByTag(MenuLayer::kPlantButtonTagBase + k);
    }
    engine::Node* overlay() const { return menu()->getChildByTag(MenuLayer::kDownloadLayerTag); }
    // The name label of plant k of the shown category.
    engine::Label* nameLabel(int k) const {
        const std::string name = MenuLayer::getPlantName(menu()->getShownCategory(), k);
        for (engine::Node* child : plantLayer()->getChildren())
            if (auto* label = dynamic_cast<engine::Label*>(child)) {
                std::string shown = label->getString();  // a long name may take two lines
                std::replace(shown.begin(), shown.end(), '\n', ' ');
                if (shown == name) return label;
            }
        return nullptr;
    }
    // The plant's first picture in the folder of downloaded content, as a finished pack leaves it.
    void unpackPictures(int tag, int k) {
        writeTestPng(
            world().storage() + MenuLayer::getLoadImageName(tag, k, MenuLayer::getTypeOfPlant(tag, 0)), 4, 4);
    }
};

TEST_F(PlantMenuTest, FocusMapsWrapAndStopAtMissingNeighboursForSixteenThirteenAndEightPlants) {
    // Categories are 300 to 304, with 400 to the left of 300, and plants follow from 305, six to a
    // row. Down from a category adds 5 (302 to 307), from a plant 6 (305 to 311). From 316 it
    // would give 322, past the last of 16 plants, so the focus stays; from 317, in the third row,
    // it returns to 300.
    struct Row {
        PlantOption entered;
        // Left and right run through the plants as a ring: left from 305 goes to the last plant
        // (320, 317 or 312), and right from there comes back to 305. From 304 right leads on to
        // 305.
        std::vector<int> path;
        int to;
    };
    // clang-format off
    const std::vector<Row> rows = {
        // vegetables, 16 plants (305 to 320); the hand starts on 300
        {kPlantOptionVegetable1, {},                                  300},
        {kPlantOptionVegetable1, {kUp},                               300},
        {kPlantOptionVegetable1, {kLeft},                             400},
        {kPlantOptionVegetable1, {kLeft, kLeft},                      400},
        {kPlantOptionVegetable1, {kLeft, kUp},                        400},
        {kPlantOptionVegetable1, {kLeft, kDown},                      300},
        {kPlantOptionVegetable1, {kLeft, kRight},                     300},
        {kPlantOptionVegetable1, {kRight, kRight, kRight, kRight},    304},
        {kPlantOptionVegetable1, {kRight, kRight, kRight, kRight, kRight}, 305},
        {kPlantOptionVegetable1, {kRight, kDown},                     306},
        {kPlantOptionVegetable1, {kDown},                             305},
        {kPlantOptionVegetable1, {kDown, kUp},                        300},
        {kPlantOptionVegetable1, {kDown, kLeft},                      320},
        {kPlantOptionVegetable1, {kDown, kLeft, kRight},              305},
        {kPlantOptionVegetable1, {kDown, kDown},                      311},
        {kPlantOptionVegetable1, {kDown, kDown, kUp},                 305},
        {kPlantOptionVegetable1, {kDown, kDown, kDown},               317},
        {kPlantOptionVegetable1, {kDown, kDown, kDown, kDown},        300},
        {kPlantOptionVegetable2, {kDown, kDown, kRight, kRight, kRight, kRight, kRight}, 316},
        {kPlantOptionVegetable2, {kDown, kDown, kRight, kRight, kRight, kRight, kRight, kDown}, 316},
        // flowers, 13 plants (305 to 317); the hand starts on 302
        {kPlantOptionFlower1,    {kDown},                             307},
        {kPlantOptionFlower1,    {kDown, kDown},                      313},
        {kPlantOptionFlower1,    {kDown, kDown, kDown},               313},
        {kPlantOptionFlower2,    {kLeft, kLeft, kDown, kLeft},        317},
        {kPlantOptionFlower2,    {kLeft, kLeft, kDown, kLeft, kRight}, 305},
        {kPlantOptionFlower2,    {kLeft, kLeft, kDown, kDown, kDown}, 317},
        {kPlantOptionFlower2,    {kLeft, kLeft, kDown, kDown, kDown, kDown}, 300},
        // seasonings, 8 plants (305 to 312); the hand starts on 304
        {kPlantOptionQuelite,    {kRight},                            305},
        {kPlantOptionQuelite,    {kRight, kLeft},                     312},
        {kPlantOptionQuelite,    {kRight, kLeft, kRight},             305},
        {kPlantOptionQuelite,    {kRight, kUp},                       300},
        {kPlantOptionQuelite,    {kRight, kDown},                     311},
        {kPlantOptionQuelite,    {kRight, kDown, kDown},              311},
        {kPlantOptionQuelite,    {kRight, kRight, kRight, kDown},     307},
        {kPlantOptionQuelite,    {kRight, kDown, kUp},                305},
    };
    // clang-format on
    for (std::size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        // The menu is opened anew for each row, so each path starts from the hand's first place
        // for the entered series, not from where the last row ended.
        openMenu(rows[i].entered);
        keys(rows[i].path);
        EXPECT_EQ(focusTag(), rows[i].to);
        // The focus and the hands are checked apart: exactly one hand may show, and it must be the
        // one at the focus.
        EXPECT_EQ(visibleHands(), std::vector<int>{rows[i].to});
    }
}

TEST_F(PlantMenuTest, EnteringAfterASecondSeriesShowsItsCategoryWithTheHandOnIt) {
    // The pictures are put in place before the menu opens, so the badges have to be right from the
    // start, without any notification.
    unpackPictures(11, 0);  // apple, fruit1
    unpackPictures(11, 8);  // papaya, fruit2
    openMenu(kPlantOptionFruit2);
    EXPECT_EQ(menu()->getShownCategory(), 11);
    EXPECT_EQ(visibleHands(), std::vector<int>{301});
    // The category menu hangs one level below one of the screen's children, so each child is asked
    // for it; the first match is kept.
    engine::Node* categories = nullptr;
    for (engine::Node* child : menu()->getChildren())
        if (!categories && child->getChildByTag(MenuLayer::kCategoryMenuTag))
            categories = child->getChildByTag(MenuLayer::kCategoryMenuTag);
    ASSERT_NE(categories, nullptr);
    for (int tag = 10; tag <= 14; ++tag) {
        auto* toggle = dynamic_cast<engine::MenuItemToggle*>(categories->getChildByTag(tag));
        ASSERT_NE(toggle, nullptr);
        // Index 1 is the chosen look of a toggle. All five are checked, so a second one left
        // chosen is noticed too.
        EXPECT_EQ(toggle->getSelectedIndex(), tag == 11 ? 1u : 0u) << tag;
    }
    EXPECT_FALSE(badge(0)->isVisible());
    // Plants 1 and 9 have no pictures and keep their badges, so the hidden ones beside them are
    // hidden for their own files and not for the whole series.
    EXPECT_TRUE(badge(1)->isVisible());
    EXPECT_FALSE(badge(8)->isVisible()) << "the second series' folder is fruit2";
    EXPECT_TRUE(badge(9)->isVisible());
}

TEST_F(PlantMenuTest, OkOnACategoryShowsItsPlantsAndStoresItsFirstSeries) {
    struct Row {
        // The hand starts on 300, so this many steps to the right lead to 300 + rights.
        int rights;  // from the vegetables
        int category;
        PlantOption series;
        const char* event;
        int plants;
    };
    const std::vector<Row> rows = {
        {0, 10, kPlantOptionVegetable1, "m_vegetableBt", 16}, {1, 11, kPlantOptionFruit1, "m_fruitBt", 16},
        {2, 12, kPlantOptionFlower1, "m_flowerBt", 13},       {3, 13, kPlantOptionCrops1, "m_cropsBt", 13},
        {4, 14, kPlantOptionQuelite, "m_queliteBt", 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.event);
        // Entered with the second vegetable series, so that even the row that chooses the
        // vegetables again has to change the stored option back to the first series.
        openMenu(kPlantOptionVegetable2);
        for (int i = 0; i < row.rights; ++i) keys({kRight});
        // Cleared just before OK, so the one event found below can only come from that key.
        world().clearHostCalls();
        keys({kOk});
        EXPECT_EQ(menu()->getShownCategory(), row.category);
        EXPECT_EQ(AppPreference::shareInstance()->currentOption, row.series);
        EXPECT_EQ(world().hostCallsNamed("sendUmengEvent"), std::vector<std::string>{row.event});
        // Category tags and focus tags lie 290 apart: 10 belongs to 300 and 14 to 304.
        EXPECT_EQ(visibleHands(), std::vector<int>{row.category + 290});
        const std::size_t buttons = plantLayer()->getChildByTag(MenuLayer::kPlantMenuTag)->getChildrenCount();
        EXPECT_EQ(buttons, std::size_t(row.plants));
        // Plants end at 304 + plants, so this is the first tag that must be free: 321 for 16
        // plants, 318 for 13 and 313 for 8. A focus point left over from a larger category would
        // be found here.
        EXPECT_EQ(menu()->getChildByTag(305 + row.plants), nullptr) << "no focus point past the last plant";
    }
}

// The names of a screen in one size, but for the long ones listed, which fit on their own (on two
// lines when they have a blank). The toggles take their language's folder.
TEST_F(PlantMenuTest, NamesSitInsideTheirPlatesInOneSizePerScreen) {
    struct Row {
        int language;  // 1 Chinese, 0 English
        PlantOption entered;
        std::vector<std::string> onTheirOwn;
        float toggleWidth;  // 180 for the Chinese folder, 190 for the English one
    };
    const std::vector<Row> rows = {
        {1, kPlantOptionVegetable1, {}, 180},
        {1, kPlantOptionFlower2, {}, 180},
        {1, kPlantOptionQuelite, {}, 180},
        {0, kPlantOptionVegetable1, {"Chinese Cabbage"}, 190},
        {0, kPlantOptionFruit1, {"Honeydew melon"}, 190},
        {0, kPlantOptionFlower1, {"Chrysanthemum"}, 190},
        {0, kPlantOptionCrops1, {}, 190},
        {0, kPlantOptionQuelite, {"Sichuan pepper"}, 190},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "language " << row.language << " series " << int(row.entered));
        [&] {  // an ASSERT ends this row only: the next rows still run
            DataCenter::shareInstance()->language = row.language;
            openMenu(row.entered);
            const int count = MenuLayer::getCountOfPlant(menu()->getShownCategory());
            std::vector<float> sharedSizes;
            for (int k = 0; k < count; ++k) {
                const std::string name = MenuLayer::getPlantName(menu()->getShownCategory(), k);
                SCOPED_TRACE(name);
                engine::Label* label = nameLabel(k);
                ASSERT_NE(label, nullptr);
                // The cream plate of the box: 10 to 129 across, 36 to 72 down from its top-left corner.
                const engine::Vec2 box{188 + 167.0f * float(k % 6), 480.33f - 180.0f * float(k / 6)};
                const engine::Rect plate{box.x + 10, box.y - 72, 119, 36};
                const engine::Rect text = label->boundingBox();
                EXPECT_GE(text.minX(), plate.minX());
                EXPECT_LE(text.maxX(), plate.maxX());
                EXPECT_EQ(label->getScaleX(), 1.0f);
                const bool own =
                    std::find(row.onTheirOwn.begin(), row.onTheirOwn.end(), name) != row.onTheirOwn.end();
                if (!own) sharedSizes.push_back(label->getFontSize());
                EXPECT_EQ(label->getString().find('\n') != std::string::npos,
                          own && name.find(' ') != std::string::npos);
            }
            ASSERT_FALSE(sharedSizes.empty());
            for (float size : sharedSizes) EXPECT_EQ(size, sharedSizes.front()) << "one size for the screen";
            EXPECT_GE(sharedSizes.front(), row.language == 1 ? 27.0f : 15.0f);
            for (engine::Node* child : menu()->getChildren()) {
                engine::Node* categories = child->getChildByTag(MenuLayer::kCategoryMenuTag);
                if (!categories) continue;
                EXPECT_EQ(categories->getChildByTag(10)->getContentSize().width, row.toggleWidth);
            }
        }();
    }
}

// Measured on the screen: the ink of every name of every category lies inside its plate with its
// middle on the plate's middle, in both languages (a Chinese font's characters sit low in its line),
// and clear of the flower strip that crosses the foot of the second row's plates.
TEST_F(PlantMenuTest, EveryNameIsCentredInsideItsPlateOnTheScreen) {
    const engine::Color3B box{90, 160, 220};  // the kit's plain c_box.png
    for (int language : {1, 0}) {
        for (PlantOption entered : {kPlantOptionVegetable1, kPlantOptionFruit1, kPlantOptionFlower1,
                                    kPlantOptionCrops1, kPlantOptionQuelite}) {
            SCOPED_TRACE(testing::Message() << "language " << language << " series " << int(entered));
            DataCenter::shareInstance()->language = language;
            openMenu(entered);
            untilTheFailedFetchsToastIsGone();
            engine::Image shot;
            ASSERT_TRUE(world().renderer()->readPixels(shot));
            for (int k = 0; k < MenuLayer::getCountOfPlant(menu()->getShownCategory()); ++k) {
                SCOPED_TRACE(MenuLayer::getPlantName(menu()->getShownCategory(), k));
                const engine::Vec2 corner{188 + 167.0f * float(k % 6), 480.33f - 180.0f * float(k / 6)};
                const engine::Rect plate{corner.x + 10, corner.y - 72, 119, 36};
                // Ink is whatever is not the box (130 x 80), looked for beyond the plate too, but for
                // the box's blended edges.
                int left = 100000, right = -1, bottom = 100000, top = -1;
                for (int y = int(corner.y) - 77; y <= int(corner.y) - 30; ++y)
                    for (int x = int(corner.x) + 2; x <= int(corner.x) + 128; ++x) {
                        const engine::Color4B c = engine::pixelAt(shot, x, y);
                        if (std::abs(c.r - box.r) + std::abs(c.g - box.g) + std::abs(c.b - box.b) < 60)
                            continue;
                        left = std::min(left, x), right = std::max(right, x);
                        bottom = std::min(bottom, y), top = std::max(top, y);
                    }
                ASSERT_GE(right, 0) << "no name drawn";
                EXPECT_GE(left, plate.minX());
                EXPECT_LE(right + 1, plate.maxX());
                EXPECT_GE(bottom, plate.minY());
                EXPECT_LE(top + 1, plate.maxY()) << "the name crosses the plate's top";
                EXPECT_NEAR((bottom + top + 1) / 2.0f, plate.midY(), 1.0f) << "centred up and down";
                EXPECT_NEAR((left + right + 1) / 2.0f, plate.midX(), 1.0f) << "centred across";
                if (k / 6 == 1) {
                    EXPECT_GE(bottom, 230) << "above the strip (c_tiao.png from y 230 down)";
                }
            }
        }
    }
}

// Toasts already up move off the download overlay when it opens, later ones never land on it; its
// back button, seen clear, takes the child's tap.
TEST_F(PlantMenuTest, ToastsStayOffTheDownloadOverlayWhoseBackButtonStillTakesATap) {
    openMenu(kPlantOptionVegetable1);
    untilTheFailedFetchsToastIsGone();
    DataCenter* data = DataCenter::shareInstance();
    data->callJni("showTost", "黄瓜下载完成!");
    data->callJni("showTost", "南瓜下载完成!");
    world().frame();
    DownloadLayer* shown = DownloadLayer::openOver(menu(), menu(), menu()->getFocusItem());
    ASSERT_NE(shown, nullptr);
    world().frame();
    data->callJni("showTost", "菠菜下载完成!");
    world().frame();

    // At 1280 x 720 the screen's design units are the toasts' pixels.
    const engine::Rect button = shown->getBackButton()->boundingBox();
    const engine::Rect box{396, 256, 480, 240};  // the kit's tishikuang.png, top left at (396, 496)
    const auto& toasts = world().host().overlay()->getChildren();
    ASSERT_EQ(toasts.size(), 3u);
    for (std::size_t i = 0; i < toasts.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Rect toast = toasts[i]->boundingBox();
        EXPECT_FALSE(toast.intersectsRect(button)) << "over the back button";
        EXPECT_FALSE(toast.intersectsRect(box)) << "over the overlay's text";
        EXPECT_GE(toast.minY(), 0.0f);
        EXPECT_LE(toast.maxY(), 720.0f);
        for (std::size_t j = i + 1; j < toasts.size(); ++j)
            EXPECT_FALSE(toast.intersectsRect(toasts[j]->boundingBox()));
    }
    world().tap(button.midX(), button.midY());
    EXPECT_EQ(overlay(), nullptr) << "the back button closed the overlay";
    EXPECT_EQ(world().host().visibleToasts().size(), 3u);
}

TEST_F(PlantMenuTest, PackagedPlantsNeverShowABadgeAndAnArrivingPackHidesOneInPlace) {
    openMenu(kPlantOptionVegetable1);
    for (int k : {0, 1, 2}) EXPECT_FALSE(badge(k)->isVisible()) << "packaged plant " << k;
    // On a fresh device only plants 0 to 2 are packaged; the other thirteen need their badge.
    for (int k = 3; k < 16; ++k) EXPECT_TRUE(badge(k)->isVisible()) << k;

    // Kept to be compared after the notification: equal pointers show that the menu changed the
    // badge in place, which also leaves the focus and the buttons alone.
    engine::Node* layerBefore = plantLayer();
    engine::Node* carrotBadge = badge(3);
    engine::Node* carrotButton = plantButton(3);
    unpackPictures(10, 3);
    unpackPictures(10, 9);  // bell pepper, vegetable2
    // The pictures alone change nothing on the screen; the menu looks again when this notification
    // arrives. Plants 3 and 9 lie in different series, so one notification has to serve both.
    engine::NotificationCenter::shared()->postNotification("downloadComplement");
    EXPECT_EQ(plantLayer(), layerBefore);
    EXPECT_EQ(badge(3), carrotBadge) << "the badge is hidden, not rebuilt";
    EXPECT_EQ(plantButton(3), carrotButton);
    EXPECT_FALSE(badge(3)->isVisible());
    EXPECT_FALSE(badge(9)->isVisible());
    EXPECT_TRUE(badge(4)->isVisible());

    // A badge never comes back on its own.
    std::filesystem::remove_all(world().storage() + "Images");
    // The pictures are gone now, so a menu that set each badge anew from the files would show this
    // one again.
    engine::NotificationCenter::shared()->postNotification("downloadComplement");
    EXPECT_FALSE(badge(3)->isVisible());
}

TEST_F(PlantMenuTest, APlantWithEverythingOnTheDeviceOpensByOk) {
    openMenu(kPlantOptionVegetable1);
    // From 300 down to 305 and two to the right gives 307, which is plant 2, the same number that
    // the play scene gets as its ID below.
    keys({kDown, kRight, kRight, kOk});  // the tomato
    EXPECT_EQ(AppPreference::shareInstance()->getLoadSceneType(), kSceneTypeMainPlay);
    EXPECT_EQ(AppManager::shareInstance()->getMainPlaySceneID(), 2);
    EXPECT_EQ(overlay(), nullptr);
    // The plant's own screen is not expected at once: 3.1 seconds pass first, while the checks
    // above already hold right after OK.
    world().advance(3.1);
    EXPECT_NE(world().layerAs<ContentLayer>(), nullptr);
}

TEST_F(PlantMenuTest, AMissingPackPutsTheOverlayUpWhichTakesTheRemoteAndGivesItBack) {
    struct Row {
        const char* what;
        PlantOption entered;
        int k;  // in the category
        bool pictures;
        std::string path;     // the request served next (or already started): its place on the device
        std::string address;  // and below the server's /tv/ploven/
        int closeKey;         // 23 OK, 0 Back, -1 waits for the overlay to close itself
    };
    const std::vector<Row> rows = {
        {"carrot, pictures missing", kPlantOptionVegetable1, 3, false, "Images/vegetable1/carrot.zip",
         "images/vegetable1/carrot.zip", kOk},
        {"pitaya, voices missing", kPlantOptionFruit1, 1, true, "Sound/fruit1/temp.zip", "sound/fruit1.zip",
         kOk},
        {"spinach, closed by Back", kPlantOptionVegetable1, 8, false, "Images/vegetable2/spinach.zip",
         "images/vegetable2/spinach.zip", 0},
        {"closes by itself when nothing is fetched", kPlantOptionCrops1, 4, false, "Images/crops1/rice.zip",
         "images/crops1/rice.zip", -1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        [&] {  // an ASSERT ends this row only: the next rows still run
            const int category = MenuLayer::getMenuOptinTag(row.entered);
            const int k = row.k;
            if (row.pictures) unpackPictures(category, k);
            openMenu(row.entered);
            keys({kDown});  // to the plant under the category's own point
            for (int i = category - 10; i < k; ++i) keys({kRight});
            const int focus = focusTag();
            ASSERT_EQ(focus, MenuLayer::kPlantFocusTagBase + k);
            keys({kOk});

            ASSERT_NE(overlay(), nullptr);
            EXPECT_EQ(overlay()->getZOrder(), 10);
            DataCenter* data = DataCenter::shareInstance();
            // Under way, or the next to be taken.
            const std::vector<PackRequest> order = data->getPacksInServeOrder();
            const std::size_t next = std::min(order.size(), data->getPacksUnderWay().size() + 1);
            const bool asked =
                std::any_of(order.begin(), order.begin() + std::ptrdiff_t(next), [&](const PackRequest& p) {
                    return p.path == row.path &&
                           p.address == DataCenter::shareInstance()->getDownloadBaseAddress() + row.address;
                });
            EXPECT_TRUE(asked) << "fetched now or next";
            EXPECT_TRUE(visibleHands().empty());
            EXPECT_FALSE(isListeningToRemote(menu()));
            keys({kLeft, kDown, kRight, kUp});
            EXPECT_EQ(focusTag(), focus) << "arrows do nothing under the overlay";

            if (row.closeKey == kOk) keys({kOk});
            if (row.closeKey == 0) world().back();
            if (row.closeKey < 0) world().advance(1.1);
            world().frame();
            EXPECT_EQ(overlay(), nullptr);
            ASSERT_NE(menu(), nullptr) << "only the overlay closes";
            EXPECT_EQ(visibleHands(), std::vector<int>{focus}) << "the hand is back where it was";
            keys({kRight});
            EXPECT_EQ(focusTag(), focus + 1) << "and so are the keys";
        }();
    }
    world().back();
    world().frame();
    EXPECT_NE(world().layerAs<HomeLayer>(), nullptr) << "Back without an overlay goes straight home";
}

// Under the overlay the menu takes no touch: neither a category nor a plant behind it answers,
// while the overlay's own back button still closes it.
TEST_F(PlantMenuTest, TheOverlaySwallowsTouchesMeantForTheMenuBehindIt) {
    openMenu(kPlantOptionVegetable1);
    // A bounding box is in the coordinates of the button's parent. Its centre serves as a screen
    // point here, which holds as long as the menu and the layers around it sit unscaled at the
    // origin.
    const engine::Rect carrot = plantButton(3)->boundingBox();
    world().tap(carrot.midX(), carrot.midY());
    engine::Node* shown = overlay();
    ASSERT_NE(shown, nullptr);
    // Cleared after the overlay is up, so the empty list checked below speaks only of the two taps
    // that follow.
    world().clearHostCalls();

    // Broccoli has no pack on the device either, so a tap that got through would ask for an
    // overlay of its own; that is why the pointer is compared and not just its presence.
    const engine::Rect broccoli = plantButton(4)->boundingBox();
    const engine::Vec2 fruits{465, 642};  // the fruits' category toggle
    for (const engine::Vec2 point : {fruits, engine::Vec2{broccoli.midX(), broccoli.midY()}}) {
        world().tap(point.x, point.y);
        EXPECT_EQ(menu()->getShownCategory(), 10) << "the vegetables stay";
        EXPECT_EQ(overlay(), shown) << "the same overlay stays";
    }
    EXPECT_TRUE(world().hostCallsNamed("sendUmengEvent").empty());

    // The cast rests on the tag: overlay() finds the node by kDownloadLayerTag, and the null check
    // before it has to come first.
    engine::Node* back = static_cast<DownloadLayer*>(shown)->getBackButton();
    ASSERT_NE(back, nullptr);
    const engine::Rect box = back->boundingBox();
    world().tap(box.midX(), box.midY());
    EXPECT_EQ(overlay(), nullptr);
    // The same point as before now changes the category, so the earlier silence was the overlay's
    // doing and not a tap beside the toggle.
    world().tap(fruits.x, fruits.y);
    EXPECT_EQ(menu()->getShownCategory(), 11) << "and the menu answers again";
}

}  // namespace
}  // namespace florimo_test
