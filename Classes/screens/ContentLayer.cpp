#include "screens/ContentLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Entity/Props.h"
#include "download/DownloadLayer.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "engine/touch.h"
#include "screens/ButtonItem.h"
#include "screens/PlantInfo.h"

namespace {

constexpr const char* kPlayFolder = "Images/common/MainPlay/";
constexpr const char* kFrameSheet = "Images/common/MainPlay/mainplay2.plist";
constexpr int kWoodZ = -10;
constexpr float kPenFrameSeconds = 0.4f;

struct SwitchButton {
    engine::MenuItem* ContentLayer::*field;
    const char* frame;
    engine::Vec2 position;
    int tag;
    PlantOption series;
    const char* event;
};

// clang-format off
constexpr SwitchButton kSwitchButtons[] = {
    // field                              frame                     position          tag   series chosen            event
    {&ContentLayer::vegetableSwitchItem, "shucai_anniu.png",        {11, 567},        1006, kPlantOptionVegetable1, "C_Vegetable"},
    {&ContentLayer::fruitSwitchItem,     "shuiguo_anniu.png",       {11, 471},        1005, kPlantOptionFruit1,     "C_Fruit"},
    {&ContentLayer::flowerSwitchItem,    "xianhua_anniu.png",       {11, 374.33f},    1003, kPlantOptionFlower1,    "C_Flower"},
    {&ContentLayer::cropsSwitchItem,     "zhaungjia_anniu.png",     {10.33f, 277.67f}, 1004, kPlantOptionCrops1,    "C_Crop"},
    {&ContentLayer::queliteSwitchItem,   "tiaoweipin_anniu.png",    {10.33f, 182.67f}, 1007, kPlantOptionQuelite,   "C_Quelite"},
};
// clang-format on

engine::Sprite* addFramePicture(engine::Node* layer, const std::string& file, engine::Vec2 topLeft,
                                int z = 0) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    sprite->setAnchorPoint({0, 1});
    sprite->setPosition(topLeft);
    layer->addChild(sprite, z);
    return sprite;
}

std::string withEvery(const std::string& text, const char* from, const char* to) {
    return DataCenter::replaceStr(text, from, to, -1);
}

}  // namespace

ContentLayer::~ContentLayer() {
    engine::TextureCache::shared()->removeUnusedTextures();
}

bool ContentLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    characterCount = 2;
    focusItem = nullptr;
    prePlantItem = nullptr;
    nextPlantItem = nullptr;
    return true;
}

void ContentLayer::onExit() {
    engine::NotificationCenter::shared()->removeObserver(this, kControlNotification);
    SceneScaleLayer::onExit();
}

void ContentLayer::initWithPlantType(PlantType plant) {
    setKeypadEnabled(true);
    plantType = plant;
    isGrowFinished = true;

    const std::string folder = kPlayFolder;
    for (int k = 0; k <= 22; ++k)
        addFramePicture(this, folder + "muwen_shang.png", {57.0f * float(k), 720}, kWoodZ);
    addFramePicture(this, folder + "wenzikuang.png", {134.67f, 444});

    engine::LayerColor* boxEdge = engine::LayerColor::create({255, 198, 92, 255}, 626, 559.33f);
    boxEdge->setPosition(585.33f, 98.67f);
    addChild(boxEdge);
    engine::LayerColor* box = engine::LayerColor::create({255, 255, 255, 255}, 617, 552);
    box->setPosition(589, 102.33f);
    addChild(box);

    addFramePicture(this, folder + "zuobiankuang.png", {0, 596});

    engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kFrameSheet);
    for (int k = 0; k <= 40; ++k) {
        engine::Sprite* wood = engine::Sprite::createWithSpriteFrameName("muwen_xia.png");
        wood->setAnchorPoint({0, 1});
        wood->setPosition(95.0f * float(k) / 3.0f, 80.67f);
        addChild(wood, kWoodZ);
    }

    AppPreference* preference = AppPreference::shareInstance();
    if (preference->stringsOption != preference->currentOption) preference->initXML();
}

void ContentLayer::createPen() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    engine::Sprite* pen = engine::Sprite::createWithSpriteFrameName("pen1.png");
    pen->setAnchorPoint({0, 1});
    pen->setPosition(494, 685.67f);
    addChild(pen, 1);
    if (!frames->hasSpriteFrame("pen1.png") || !frames->hasSpriteFrame("pen2.png")) {
        engine::log("ContentLayer: pen frames missing, the pen keeps still");
        return;
    }
    engine::Animation* writing = engine::Animation::create(
        {frames->spriteFrameByName("pen1.png"), frames->spriteFrameByName("pen2.png")}, kPenFrameSeconds);
    writing->setRestoreOriginalFrame(true);
    pen->runAction(engine::RepeatForever::create(engine::Animate::create(writing)));
}

void ContentLayer::creatSwitchBt() {
    std::vector<engine::MenuItem*> items;
    for (const SwitchButton& button : kSwitchButtons) {
        engine::MenuItem* item = ButtonItem::itemFromNormalImage(
            button.frame, button.frame, kResourceTypeFrame, this, &ContentLayer::swithcBtClickHandler);
        item->setAnchorPoint({0, 1});
        item->setPosition(button.position);
        item->setTag(button.tag);
        this->*button.field = item;
        items.push_back(item);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    menu->setTag(kSwitchMenuTag);
    addChild(menu);
}

void ContentLayer::swithcBtClickHandler(engine::Node* item) {
    const int tag = item ? item->getTag() : engine::kNodeTagInvalid;
    for (const SwitchButton& button : kSwitchButtons) {
        if (button.tag != tag) continue;
        AppPreference::shareInstance()->currentOption = button.series;
        DataCenter::shareInstance()->sendUmengEvent(button.event);
    }
    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeMainMenu);
    recyleResources(kSceneTypeLoading, "Back_Mainmenu");
}

void ContentLayer::homeClickHandler(engine::Node* node) {
    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeHome);
    recyleResources(kSceneTypeLoading, "Back_Home");
}

void ContentLayer::keyBackClicked() {
    if (engine::Node* overlay = getChildByTag(kDownloadLayerTag)) {
        removeChild(overlay, true);
        normalDelegateCall(nullptr);
        return;
    }
    SceneScaleLayer::keyBackClicked();
    homeClickHandler(nullptr);
}

void ContentLayer::createPlantItem(int lastSiblingIndex, int count, int half) {
    const int d = int(plantType);
    // The longest icon name has 50 characters (vegetable2's bell pepper), so 50 and its end.
    char icon[51];

    std::snprintf(icon, sizeof icon, "%s",
                  d > 0 ? getPlantIconName(d - 1, 0) : getPlantIconName(lastSiblingIndex, 1));
    prePlantItem =
        ButtonItem::itemFromNormalImage(icon, kResourceTypeFile, this, &ContentLayer::prePlantClickHandler);
    prePlantItem->setTag(d - 1);

    int nextTag = d + 1;
    if (d + 1 == count) {
        std::snprintf(icon, sizeof icon, "%s", getPlantIconName(0, 1));
        nextTag = half == 1 ? 0 : count;
    } else {
        std::snprintf(icon, sizeof icon, "%s", getPlantIconName(d + 1, 0));
    }
    nextPlantItem =
        ButtonItem::itemFromNormalImage(icon, kResourceTypeFile, this, &ContentLayer::nextPlantClickHandler);
    nextPlantItem->setTag(nextTag);

    prePlantItem->setAnchorPoint({0, 1});
    prePlantItem->setPosition(588.33f, 83);
    nextPlantItem->setAnchorPoint({0, 1});
    nextPlantItem->setPosition(1134.67f, 83);
    prePlantItem->setVisible(false);
    nextPlantItem->setVisible(false);
    engine::Menu* menu = engine::Menu::create({prePlantItem, nextPlantItem});
    menu->setPosition(0, 0);
    addChild(menu);
}

bool ContentLayer::checkExitImage(const char* stem, const char* displayName, int folderSelector) {
    std::string series = AppPreference::getOptionName(AppPreference::shareInstance()->currentOption);
    if (folderSelector == 1) series = withEvery(series, "1", "2");
    if (folderSelector == 2) series = withEvery(series, "2", "1");
    const std::string stemText = stem ? stem : "";
    const std::string savePath = DataCenter::shareInstance()->getSavePath();

    const std::string folder = savePath + "Images/" + series + "/" + withEvery(stemText, "_", "");
    const std::string picture = folder + "/" + stemText + "1.png";
    const std::string packName =
        withEvery(withEvery(picture.substr(picture.rfind('/') + 1), "_1.png", ""), "_", "") + ".zip";
    const std::string address = DataCenter::getDownloadBaseAddress() + "images/" + series + "/" + packName;

    if (std::FILE* file = std::fopen(picture.c_str(), "rb")) {
        std::fclose(file);
        return true;
    }
    engine::log("ContentLayer fp = null");
    DataCenter* data = DataCenter::shareInstance();
    data->download(address, "Images/" + series + "/" + packName, true, displayName ? displayName : "");
    data->startDownLoad();
    // The overlay takes the remote until it closes.
    DownloadLayer::showOver(this, this);
    engine::NotificationCenter::shared()->removeObserver(this, kControlNotification);
    if (focusItem) focusItem->setVisible(false);
    return false;
}

void ContentLayer::normalDelegateCall(engine::Ref* dictionary) {
    if (!focusItem) return;
    engine::NotificationCenter::shared()->addObserver(this, kControlNotification,
                                                      [this](engine::Ref* key) { controlBtResponse(key); });
    focusItem->setVisible(true);
}

// The focus markers and their map come with the remote-control navigation; until then the play
// screen does not react to the remote, as in its first seconds.
void ContentLayer::createControlBt() {
    engine::log("ContentLayer: focus markers not built yet");
}

void ContentLayer::controlBtResponse(engine::Ref* keyObject) {
    dispatchControlKey(*this, keyObject);
}

void ContentLayer::toLetf() {}
void ContentLayer::toRight() {}
void ContentLayer::toUp() {}
void ContentLayer::toDown() {}
void ContentLayer::toConfirm() {}

void ContentLayer::simulateTouch(engine::Sprite* sprite, int tag) {
    if (!sprite) return;
    engine::Vec2 point = sprite->getPosition();
    if (tag > kFocusTagBase + 1) point = sprite->boundingBox().origin;
    AppPreference* preference = AppPreference::shareInstance();
    const engine::Vec2 pixels{point.x * preference->getRatioX(), point.y * preference->getRatioY()};
    engine::RefPtr<engine::Touch> touch(engine::Touch::create(-1, pixels));
    touch->setStartLocationInView(pixels);
    if (tag <= kFocusTagBase + 1) {
        touchBegan(touch.get());
    } else if (auto* receiver = dynamic_cast<engine::TouchDelegate*>(sprite)) {
        receiver->touchBegan(touch.get());
    }
}

void ContentLayer::propToUp() {
    if (!focusItem || focusItem->getTag() != kFocusTagBase + 1) return;
    engine::log("==>value = %d", focusItem->getTag() - kFocusTagBase);
    toUp();
}
