/*
 * Lays out the fixed scenery of the play screen, answers its buttons and Back key, and checks that
 * a plant's pictures are on the device. Work on the category buttons, neighbour buttons, focus and
 * pen is handed to the part objects that hold that state. A handler that leaves the screen first
 * records the target scene in AppPreference and then calls recyleResources(), which the derived
 * layer supplies, with the loading scene. When a picture pack is missing, a download starts under
 * an overlay, and normalDelegateCall() later resumes the focus map.
 */
#include "play/ContentLayer.h"

#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/Plants.h"
#include "engine/file_utils.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {

constexpr const char* kPlayFolder = "Images/common/MainPlay/";
constexpr const char* kFrameSheet = "Images/common/MainPlay/mainplay2.plist";
constexpr int kWoodZ = -10;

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
    // These names are references into the part objects, so the assignments reset the word panel,
    // the focus map and the neighbour buttons themselves.
    characterCount = 2;
    focusItem = nullptr;
    prePlantItem = nullptr;
    nextPlantItem = nullptr;
    return true;
}

void ContentLayer::onExit() {
    stopListeningToRemote(this);
    SceneScaleLayer::onExit();
}

void ContentLayer::initWithPlantType(PlantType plant) {
    setKeypadEnabled(true);
    plantType = plant;
    isGrowFinished = true;

    const std::string folder = kPlayFolder;
    // The 23 strips start 57 units apart, the last at x = 22 * 57 = 1254.
    for (int k = 0; k <= 22; ++k)
        addFramePicture(this, folder + "muwen_shang.png", {57.0f * float(k), 720}, kWoodZ);
    addFramePicture(this, folder + "wenzikuang.png", {134.67f, 444});

    // This larger layer shows round the white one as a border: 589 - 585.33 leaves about 3.67
    // units on the left. It is added first because both have the same z, and the later child is
    // drawn on top.
    engine::LayerColor* boxEdge = engine::LayerColor::create({255, 198, 92, 255}, 626, 559.33f);
    boxEdge->setPosition(585.33f, 98.67f);
    addChild(boxEdge);
    engine::LayerColor* box = engine::LayerColor::create({255, 255, 255, 255}, 617, 552);
    box->setPosition(589, 102.33f);
    addChild(box);

    addFramePicture(this, folder + "zuobiankuang.png", {0, 596});

    // The sheet has to be loaded before the loop, which asks for its picture by frame name.
    engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kFrameSheet);
    for (int k = 0; k <= 40; ++k) {
        engine::Sprite* wood = engine::Sprite::createWithSpriteFrameName("muwen_xia.png");
        wood->setAnchorPoint({0, 1});
        // The step is 95 / 3, about 31.67 units, so the last of the 41 pieces starts at x =
        // 1266.67.
        wood->setPosition(95.0f * float(k) / 3.0f, 80.67f);
        addChild(wood, kWoodZ);
    }

    AppPreference* preference = AppPreference::shareInstance();
    // The strings are read again only when they belong to a series other than the current one.
    if (preference->stringsOption != preference->currentOption) preference->initXML();
}

void ContentLayer::createPen() {
    pen_.create();
}

void ContentLayer::creatSwitchBt() {
    categories_.create();
}

void ContentLayer::swithcBtClickHandler(engine::Node* item) {
    // An item with an unknown tag leaves the series as it was, but the screen still goes to the
    // main menu.
    categories_.choose(item);
    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeMainMenu);
    recyleResources(kSceneTypeLoading, "Back_Mainmenu");
}

void ContentLayer::homeClickHandler(engine::Node* node) {
    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeHome);
    recyleResources(kSceneTypeLoading, "Back_Home");
}

void ContentLayer::keyBackClicked() {
    // Returning here keeps one press of Back from both closing the overlay and leaving the screen.
    if (DownloadLayer::closeOver(this, this)) return;
    SceneScaleLayer::keyBackClicked();
    // The handler does not read its argument, so the key can pass null.
    homeClickHandler(nullptr);
}

void ContentLayer::createPlantItem(int lastSiblingIndex, int count, int half) {
    plantButtons_.createPaired(lastSiblingIndex, count, half);
}

// folderSelector says which series of the category to search: 1 turns the "1" in the current
// series' name into "2", 2 does the reverse, and any other value keeps the current series. A false
// result means either that no such plant was found, and then nothing is downloaded, or that its
// pack has just been requested.
bool ContentLayer::checkExitImage(const char* stem, const char* displayName, int folderSelector) {
    std::string series = AppPreference::getOptionName(AppPreference::shareInstance()->currentOption);
    if (folderSelector == 1) series = withEvery(series, "1", "2");
    if (folderSelector == 2) series = withEvery(series, "2", "1");
    // A name that matches no series gives a negative option; the plant lookup is then skipped and
    // the plant stays null.
    const int option = AppPreference::optionNamed(series);
    const PlantEntry* plant =
        option < 0 ? nullptr : findPlantByPictureStem(PlantOption(option), stem ? stem : "");
    if (!plant) {
        engine::log("ContentLayer: no plant of %s has the pictures %s", series.c_str(), stem ? stem : "");
        return false;
    }
    DataCenter* data = DataCenter::shareInstance();
    // Only the pack's probe file is looked for; its presence stands for the whole pack.
    if (engine::FileUtils::isContentFile(data->getSavePath() + plant->picturePack.probe)) return true;
    engine::log("ContentLayer fp = null");
    data->download(data->packRequest(plant->picturePack, displayName ? displayName : ""));
    data->startDownLoad();
    // The overlay takes the remote until it closes.
    DownloadLayer::openOver(this, this, focusItem);
    return false;
}

void ContentLayer::normalDelegateCall(engine::Ref* dictionary) {
    focusMap_.resume();
}

void ContentLayer::createControlBt() {
    focusMap_.create();
}

void ContentLayer::controlBtResponse(engine::Ref* keyObject) {
    dispatchControlKey(*this, keyObject);
}

void ContentLayer::toConfirm() {
    focusMap_.confirm();
}

void ContentLayer::simulateTouch(engine::Sprite* sprite, int tag) {
    focusMap_.simulateTouch(sprite, tag);
}

void ContentLayer::propToUp() {
    // Acts only when the focus is on marker 1, tag 1501. The growth sequence calls this before it
    // clears the lower tool slot, so that the focus does not stay there.
    if (!focusItem || focusItem->getTag() != kFocusTagBase + 1) return;
    engine::log("==>value = %d", focusItem->getTag() - kFocusTagBase);
    toUp();
}
