// The play screen in-process: a small kit with every frame the play screen names (sizes of their
// own, so placements can be checked), stage pictures of distinct colours in the storage folder, and
// helpers that open a plant, touch its tools and step its growth on the virtual clock.
//
//   class MyTest : public florimo_test::PlayTest {};
//   TEST_F(MyTest, Something) { openPlant(kPlantOptionCrops1, 0); useTool(upper()); ... }
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/Plants.h"
#include "commonClasses/Entity/PlantSprite.h"
#include "commonClasses/Entity/Props.h"
#include "commonClasses/Entity/Tools.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "menu/PlantCatalogue.h"
#include "play/MainPlayLayers.h"
#include "support/game_fixture.h"

namespace florimo_test {

// Frame sizes of the fixture kit: tools of different sizes, so home points can be told apart.
inline constexpr int kToolW = 100, kToolH = 98;
inline constexpr int kHandW = 90, kHandH = 80;
inline constexpr int kHarvestW = 96, kHarvestH = 92;
inline constexpr int kStagePictureW = 60, kStagePictureH = 54;

inline const char* const kSheetA = "Images/common/MainPlay/mainplay.plist";
inline const char* const kSheetB = "Images/common/MainPlay/mainplay2.plist";
inline const char* const kSheetC = "Images/quelite/mainPlay/plant_icon.plist";

// The sheets and pictures of the play screen, into a resources folder.
inline void writePlayKit(const std::string& root) {
    const std::string play = root + "/Images/common/MainPlay/";
    writeTestPng(play + "muwen_shang.png", 57, 40, {150, 100, 50, 255});
    writeTestPng(play + "wenzikuang.png", 440, 300, {240, 230, 200, 255});
    writeTestPng(play + "zuobiankuang.png", 130, 520, {150, 100, 50, 255});
    std::vector<SheetFrame> a = {
        {"shuihu.png", kToolW, kToolH},
        {"shuihu_doing1.png", kToolW, kToolH},
        {"shuihu_doing2.png", kToolW, kToolH},
        {"shachongji.png", kToolW, kToolH},
        {"shachongji_doing1.png", kToolW, kToolH},
        {"shachongji_doing2.png", kToolW, kToolH},
        {"hand.png", kHandW, kHandH},
        {"caiguo.png", kHarvestW, kHarvestH},
        {"caiguo_doing1.png", kHarvestW, kHarvestH},
        {"caiguo_doing2.png", kHarvestW, kHarvestH},
        {"chongzi1.png", 40, 25},
        {"chongzi2.png", 40, 25},
        {"chongwan.png", 80, 80},
        {"bg_prop.png", 112, 106},
        {"home1.png", 100, 84},
        {"home2.png", 100, 84},
        {"title_wiki1.png", 108, 44},
        {"title_wiki2.png", 108, 44},
        {"erge_1.png", 106, 44},
        {"erge_2.png", 106, 44},
        {"laba.png", 40, 36},
    };
    for (const char* lang : {"zh", "en"}) {
        const std::string l = lang;
        a.push_back({"huafei_" + l + ".png", kToolW, kToolH});
        a.push_back({"huafei_doing1_" + l + ".png", kToolW, kToolH});
        a.push_back({"huafei_doing2_" + l + ".png", kToolW, kToolH});
    }
    writeSheet(root + "/" + kSheetA, a);
    writeSheet(root + "/" + kSheetB, {{"muwen_xia.png", 32, 81},
                                      {"pen1.png", 72, 58},
                                      {"pen2.png", 72, 58},
                                      {"shucai_anniu.png", 100, 90},
                                      {"shuiguo_anniu.png", 100, 90},
                                      {"xianhua_anniu.png", 100, 90},
                                      {"zhaungjia_anniu.png", 100, 90},
                                      {"tiaoweipin_anniu.png", 100, 90},
                                      {"shucai_anniu_en.png", 100, 90},
                                      {"shuiguo_anniu_en.png", 100, 90},
                                      {"xianhua_anniu_en.png", 100, 90},
                                      {"zhaungjia_anniu_en.png", 100, 90},
                                      {"tiaoweipin_anniu_en.png", 100, 90},
                                      {"shou.png", 60, 60}});
    std::vector<SheetFrame> icons;
    for (const PlantEntry& p : plantsOfSeries(kPlantOptionQuelite)) {
        std::string name;
        for (const char* s : p.syllableStems) name += DataCenter::replaceStr(s, "_", "", -1);
        icons.push_back({name + "_anniu.png", 72, 72});
    }
    writeSheet(root + "/" + kSheetC, icons);
    for (const char* s : {"fruit1", "fruit2"})
        writeSheet(
            root + "/Images/" + s + "/mainPlay/caiguo.plist",
            {{"caiguo2_doing1.png", kHarvestW, kHarvestH}, {"caiguo2_doing2.png", kHarvestW, kHarvestH}});
    for (const char* s : {"flower1", "flower2"})
        writeSheet(root + "/Images/" + s + "/mainPlay/photograph.plist",
                   {{"paizhao1.png", kHarvestW, kHarvestH}, {"paizhao2.png", kHarvestW, kHarvestH}});
    writeSheet(root + "/Images/crops2/mainPlay/make_oil.plist",
               {{"zhayouji1.png", kHarvestW, kHarvestH}, {"zhayouji2.png", kHarvestW, kHarvestH}});
    writeSheet(root + "/Images/quelite/mainPlay/caiguo.plist", {{"boji.png", kHarvestW, kHarvestH},
                                                                {"boji_doing1.png", kHarvestW, kHarvestH},
                                                                {"boji_doing2.png", kHarvestW, kHarvestH}});
}

// Pictures 1 to 15 at `prefix` + k + ".png" (each its own colour), except those in `missing`.
inline void writeStagePictures(const std::string& prefix, const std::set<int>& missing = {}) {
    for (int k = 1; k <= 15; ++k) {
        if (missing.count(k)) continue;
        const auto shade = static_cast<uint8_t>(16 * k);
        writeTestPng(prefix + std::to_string(k) + ".png", kStagePictureW, kStagePictureH,
                     {shade, static_cast<uint8_t>(255 - shade), 80, 255});
    }
}

// The picture number a texture key stands for ("/x/corn_12.png" -> 12), or 0.
inline int pictureNumberOf(const std::string& key) {
    const auto dot = key.rfind(".png");
    const auto underscore = key.rfind('_');
    if (dot == std::string::npos || underscore == std::string::npos || underscore > dot) return 0;
    try {
        return std::stoi(key.substr(underscore + 1, dot - underscore - 1));
    } catch (...) {
        return 0;
    }
}

// The picture number a sprite shows now (0 when it shows none).
inline int shownPictureNumber(const engine::Sprite* sprite) {
    const engine::SpriteFrame* frame = sprite ? sprite->getSpriteFrame() : nullptr;
    return frame && frame->getTexture() ? pictureNumberOf(frame->getTexture()->getKey()) : 0;
}

class PlayTest : public GameTest {
  protected:
    // A small window keeps the many frames cheap; touches still go through the screen ratio.
    WorldOptions worldOptions() const override {
        WorldOptions options;
        options.width = 320;
        options.height = 180;
        return options;
    }
    // False: the play screen's sheets and pictures are left out of the kit.
    virtual bool withPlayKit() const { return true; }
    void SetUp() override {
        GameTest::SetUp();
        if (withPlayKit()) writePlayKit(world().resources());
    }

    // Where a plant's stage pictures are looked for, as the play screen builds the prefix.
    std::string picturePrefix(PlantOption option, int plant) const {
        const PlantEntry* entry = findPlantOfSeries(option, PlantType(plant));
        const std::string stem = entry ? entry->pictureStem : "";
        const bool packaged = picturesShipWithApp(option, plant);
        const std::string base = (packaged ? world_->resources() + "/" : world_->storage()) + "Images/" +
                                 AppPreference::getOptionName(option) + "/";
        return base + DataCenter::replaceStr(stem, "_", "", -1) + "/" + stem;
    }

    // Launches (once a test), writes the plant's pictures (unless told not to) and opens its play
    // screen as the loading screen would.
    PlayLayer* openPlant(PlantOption option, int plant, bool withPictures = true) {
        if (withPictures) writeStagePictures(picturePrefix(option, plant));
        if (!launched_) world().launch();
        launched_ = true;
        AppPreference::shareInstance()->currentOption = option;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(plant));
        world().frame();
        return play();
    }

    PlayLayer* play() const { return world_->layerAs<PlayLayer>(); }
    PlantSprite* plant() const { return play() ? play()->getPlantSprite() : nullptr; }
    Props* upper() const { return play() ? play()->propSprite1.get() : nullptr; }
    Props* lower() const { return play() ? play()->propSprite2.get() : nullptr; }
    int stage() const { return plant() ? plant()->getStage() : -1; }

    static engine::Vec2 centreOf(const engine::Node* node) {
        const engine::Rect box = node->boundingBox();
        return {box.midX(), box.midY()};
    }
    void tapNode(const engine::Node* node) {
        const engine::Vec2 c = centreOf(node);
        world().tap(c.x, c.y);
    }

    // Frames until `done` holds; false when it did not within `seconds`.
    bool advanceUntil(const std::function<bool()>& done, double seconds = 10) {
        const long frames = std::lround(seconds * 60);
        for (long i = 0; i < frames; ++i) {
            if (done()) return true;
            world().frame();
        }
        return done();
    }

    // Taps `tool` and waits until the plant has finished the stage it starts and the tools on
    // screen rest in their boxes (a stage without pictures can end before the tool is back).
    bool useTool(Props* tool) {
        if (!tool) return false;
        const int before = stage();
        tapNode(tool);
        auto resting = [&](const Props* slot) {
            return !play()->isOnScreen(slot) || slot->getState() == kPropStateNormal;
        };
        return advanceUntil([&] {
            return play()->isGrowFinished && stage() != before && resting(upper()) && resting(lower());
        });
    }
    // Grows by the upper tool until the plant reaches `target`.
    bool growTo(int target) {
        while (stage() < target)
            if (!useTool(upper())) return false;
        return true;
    }

    // The class of the tool a slot shows on screen; "" when the slot's tool is off screen.
    std::string onScreenTool(const Props* tool) const {
        const auto* made = dynamic_cast<const TableTool*>(tool);
        return made && play()->isOnScreen(made) ? made->row().className : "";
    }
    // Taps `tool` and returns where it is when it starts working (its flight's end).
    engine::Vec2 whereToolStartsWorking(Props* tool) {
        tapNode(tool);
        advanceUntil([&] { return tool->getState() == kPropStateDoing; }, 2);
        return tool->getPosition();
    }

    // Paths of the effects played since the last clearSounds(), bare file names.
    std::vector<std::string> effectsPlayed() const {
        std::vector<std::string> out;
        for (const auto& call : world_->sounds())
            if (call.op == "playEffect") out.push_back(call.path.substr(call.path.rfind('/') + 1));
        return out;
    }
    std::vector<std::string> musicPlayed() const {
        std::vector<std::string> out;
        for (const auto& call : world_->sounds())
            if (call.op == "playBackgroundMusic") out.push_back(call.path.substr(call.path.rfind('/') + 1));
        return out;
    }

    // The picture number the plant shows now (0 when it shows none).
    int shownPicture() const { return shownPictureNumber(plant()); }

  private:
    bool launched_ = false;
};

}  // namespace florimo_test
