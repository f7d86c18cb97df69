// The home screen and the plant menu in-process: a small kit with the sheets and pictures they
// name (each language's pictures of their own size, so a switch can be seen), and helpers that
// open either screen and drive it with remote keys.
//
//   class MyTest : public florimo_test::ScreensTest {};
//   TEST_F(MyTest, Something) { openHome(); keys({kDown, kRight}); EXPECT_EQ(focusTag(), 204); }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/GameTypes.h"
#include "menu/HomeLayer.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"
#include "screens/PlantInfo.h"
#include "support/game_fixture.h"

namespace florimo_test {

// Pictures of the home screen: the Chinese ones 30 wide, the English ones 40 wide.
inline void writeHomeKit(const std::string& root) {
    const std::string home = root + "/Images/common/home/";
    for (const char* lang : {"ch", "en"}) {
        const int w = std::string(lang) == "ch" ? 30 : 40;
        writeTestPng(home + "logo_" + lang + ".png", w, 20);
        writeTestPng(home + "biaoti_" + lang + ".png", w, 20);
        writeTestPng(home + lang + ".png", 50, 40);
        std::vector<SheetFrame> names;
        for (const char* name : {"shucai", "shuiguo", "tiaoliao", "xianhua", "zhuangjia"})
            names.push_back({std::string(name) + "_" + lang + ".png", w, 16});
        writeSheet(home + "plantName_" + lang + ".plist", names);
    }
    for (const char* button : {"shucai", "shuiguo", "tiaoliao", "xianhua", "zhuangjia"})
        writeTestPng(home + button + ".png", 120, 100);
    writeSheet(home + "home.plist", {{"Images/common/home/m_shou.png", 24, 20}});
    writeTestPng(home + "shou.png", 24, 20);
    writeTestPng(home + "shouye_kuang.png", 80, 60);
}

// The plant menu's sheets (every button frame 120 x 90, the badge, the box, the hand) and the
// category toggles of both language folders (Chinese 180 wide, English 190).
inline void writeMenuKit(const std::string& root) {
    const std::string menu = root + "/Images/common/MainMenu/";
    std::vector<SheetFrame> frames = {
        {"c_box.png", 130, 80},   {"c_download.png", 30, 30}, {"shou.png", 24, 20},  {"c_home_1.png", 90, 80},
        {"c_home_2.png", 90, 80}, {"c_yun.png", 60, 30},      {"c_tiao.png", 60, 10}};
    std::vector<SheetFrame> frames2;
    for (const PlantCategory& category : kPlantCategories)
        for (int k = 0; k < category.count; ++k)
            frames2.push_back({MenuLayer::getPlantImageName(category.tag, k, category.firstSeries), 120, 90});
    writeSheet(menu + "menu.plist", frames);
    writeSheet(menu + "menu2.plist", frames2);
    for (const char* lang : {"zh", "en"}) {
        const int w = std::string(lang) == "zh" ? 180 : 190;
        for (const char* name :
             {"c_shucaiyuan", "c_shuiguoyuan", "c_huayuan", "c_zhuangjiadi", "c_tiaoweipin"})
            for (const char* state : {"_anniu_1.png", "_anniu_2.png"})
                writeTestPng(menu + lang + "/" + name + state, w, 60);
    }
    writeTestPng(menu + "tishikuang.png", 480, 240);
    writeTestPng(menu + "backdownLoad_1.png", 180, 60);
}

class ScreensTest : public GameTest {
  protected:
    // A server that refuses at once, so a pack asked for fails before the overlay's first poll.
    WorldOptions worldOptions() const override {
        WorldOptions options;
        options.server = "http://127.0.0.1:9";
        return options;
    }
    void SetUp() override {
        GameTest::SetUp();
        writeHomeKit(world().resources());
        writeMenuKit(world().resources());
    }

    void launchOnce() {
        if (launched_) return;
        world().launch();
        launched_ = true;
    }
    // The home screen as on any start after the first (no message box).
    HomeLayer* openHome() {
        launchOnce();
        AppPreference::shareInstance()->setIsFirstStart(false);
        AppManager::shareInstance()->runSceneWithId(kSceneTypeHome);
        world().frame();
        return home();
    }
    // The plant menu entered with `current` as the current series.
    MenuLayer* openMenu(PlantOption current) {
        launchOnce();
        AppPreference::shareInstance()->currentOption = current;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
        world().frame();
        return menu();
    }
    HomeLayer* home() const { return world_->layerAs<HomeLayer>(); }
    MenuLayer* menu() const { return world_->layerAs<MenuLayer>(); }

    // The marker that holds the focus on the running screen, -1 when none.
    int focusTag() const {
        PlantInfo* focus = nullptr;
        if (HomeLayer* h = home()) focus = h->getFocusItem();
        if (MenuLayer* m = menu()) focus = m->getFocusItem();
        return focus ? focus->getTag() : -1;
    }
    // The markers whose hand is visible on the running screen.
    std::vector<int> visibleHands() const {
        std::vector<int> tags;
        if (engine::Node* layer = world_->layer())
            for (engine::Node* child : layer->getChildren())
                if (dynamic_cast<PlantInfo*>(child) && child->isVisible()) tags.push_back(child->getTag());
        return tags;
    }

  private:
    bool launched_ = false;
};

}  // namespace florimo_test
