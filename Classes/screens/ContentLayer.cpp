/*
 * Builds the play screen for one plant and lets a remote control work it: a hand moves between 16
 * markers and presses what it stands by. initWithPlantType lays the background and loads the
 * sprite frames, and the create methods add the pen, the buttons and the markers. moveFocus
 * follows a marker's links, with adjustedTarget stepping over controls that are not there, and
 * toConfirm calls the same click handlers as the buttons or makes up a touch. To leave, a handler
 * stores the destination in AppPreference and then calls recyleResources with the loading scene.
 */
#include "screens/ContentLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/Plants.h"
#include "commonClasses/Entity/Props.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/director.h"
#include "engine/file_utils.h"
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
// Below the default 0 of addFramePicture, so the wood stays behind the frames and boxes.
constexpr int kWoodZ = -10;
constexpr float kPenFrameSeconds = 0.4f;

// One row serves both ends of a switch button: creatSwitchBt builds the item from it and stores it
// in `field`, and swithcBtClickHandler finds the row again by its tag.
struct SwitchButton {
    engine::MenuItem* ContentLayer::*field;
    const char* frame;
    engine::Vec2 position;
    // Must differ from row to row, as the click handler acts on every row whose tag fits.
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

// The play screen's 16 markers: what each stands by, where its hand is and its links (focus
// indices, -1 none). Markers 5 and 6 move for one- and three-character names (createControlBt).
struct PlayFocusMarker {
    engine::Vec2 position;
    bool mirrored;
    // Indices into the table below. The same numbers are written out in createControlBt,
    // adjustedTarget and toConfirm, so moving a row means changing all of them. Links need not
    // lead back: left from 0 goes to 5, but right from 5 goes to 6.
    int left, right, up, down;
};

// clang-format off
constexpr PlayFocusMarker kPlayFocusMarkers[ContentLayer::kFocusCount] = {
    // hand top-left        mirrored  left  right  up   down      index: control
    {{1218.33f, 553.33f},  false,    5,    -1,    -1,  1},   //  0: upper tool
    {{1218.33f, 439.33f},  false,    5,    -1,    0,   2},   //  1: lower tool
    {{1173.0f,  54.67f},   false,    3,    -1,    1,   -1},  //  2: next-plant button
    {{987.33f,  54.67f},   false,    4,    2,     1,   -1},  //  3: English name label
    {{535.33f,  54.67f},   true,     5,    3,     -1,  -1},  //  4: previous-plant button
    {{128.0f,   533.33f},  true,     9,    6,     -1,  7},   //  5: first character
    {{491.67f,  533.33f},  false,    5,    15,    -1,  8},   //  6: second character
    {{146.33f,  467.33f},  true,     10,   8,     5,   4},   //  7: nursery-rhyme tab
    {{472.67f,  467.33f},  false,    7,    0,     6,   4},   //  8: encyclopaedia tab
    {{82.67f,   640.33f},  false,    -1,   5,     -1,  10},  //  9: home button
    {{82.67f,   533.33f},  false,    -1,   7,     9,   11},  // 10: vegetable switch button
    {{82.67f,   433.0f},   false,    -1,   -1,    10,  12},  // 11: fruit switch button
    {{82.67f,   341.0f},   false,    -1,   -1,    11,  13},  // 12: flower switch button
    {{82.67f,   241.0f},   false,    -1,   -1,    12,  14},  // 13: crops switch button
    {{82.67f,   142.33f},  false,    -1,   -1,    13,  3},   // 14: seasoning switch button
    {{535.67f,  514.33f},  false,    6,    0,     -1,  8},   // 15: third character
};
// clang-format on
constexpr engine::Vec2 kSingleCharacterHand{230, 514.33f};
constexpr const char* kPlayHandFrame = "shou.png";

// The anchor (0, 1) makes the given position the picture's top left corner, from which it hangs
// down.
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

// Sets the pointers to null because adjustedTarget, moveFocus and toConfirm test them, possibly
// before the controls exist. Two characters is the starting count; createControlBt reads it to
// place markers 5 and 6.
bool ContentLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    characterCount = 2;
    focusItem = nullptr;
    prePlantItem = nullptr;
    nextPlantItem = nullptr;
    return true;
}

// Undoes listenToRemote from createControlBt and normalDelegateCall, so that remote keys no longer
// reach a layer that has left the stage.
void ContentLayer::onExit() {
    stopListeningToRemote(this);
    SceneScaleLayer::onExit();
}

void ContentLayer::initWithPlantType(PlantType plant) {
    setKeypadEnabled(true);
    plantType = plant;
    isGrowFinished = true;

    const std::string folder = kPlayFolder;
    // 23 pieces side by side, 57 units apart, the last one starting at 1254.
    for (int k = 0; k <= 22; ++k)
        addFramePicture(this, folder + "muwen_shang.png", {57.0f * float(k), 720}, kWoodZ);
    addFramePicture(this, folder + "wenzikuang.png", {134.67f, 444});

    // The white box added next lies over this one and leaves a coloured rim: 3.67 units at the
    // left, top and bottom, and 5.33 at the right (585.33 + 626 against 589 + 617).
    engine::LayerColor* boxEdge = engine::LayerColor::create({255, 198, 92, 255}, 626, 559.33f);
    boxEdge->setPosition(585.33f, 98.67f);
    addChild(boxEdge);
    engine::LayerColor* box = engine::LayerColor::create({255, 255, 255, 255}, 617, 552);
    box->setPosition(589, 102.33f);
    addChild(box);

    addFramePicture(this, folder + "zuobiankuang.png", {0, 596});

    // Must come before the first sprite made by frame name, which is the lower wood just below.
    engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kFrameSheet);
    for (int k = 0; k <= 40; ++k) {
        engine::Sprite* wood = engine::Sprite::createWithSpriteFrameName("muwen_xia.png");
        wood->setAnchorPoint({0, 1});
        // Steps of 95 / 3 = 31.67 units, so the last of the 41 pieces starts at 1266.67.
        wood->setPosition(95.0f * float(k) / 3.0f, 80.67f);
        addChild(wood, kWoodZ);
    }

    AppPreference* preference = AppPreference::shareInstance();
    // Skipped while the strings already belong to the current series.
    if (preference->stringsOption != preference->currentOption) preference->initXML();
}

void ContentLayer::createPen() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    engine::Sprite* pen = engine::Sprite::createWithSpriteFrameName("pen1.png");
    pen->setAnchorPoint({0, 1});
    pen->setPosition(494, 685.67f);
    addChild(pen, 1);
    penSprite = pen;
    // The sprite is already on the layer here, so without the two frames the pen is still added
    // and only its movement is left out.
    if (!frames->hasSpriteFrame("pen1.png") || !frames->hasSpriteFrame("pen2.png")) {
        engine::log("ContentLayer: pen frames missing, the pen keeps still");
        return;
    }
    // Two frames of 0.4 seconds each, so one writing movement takes 0.8 seconds before it repeats.
    engine::Animation* writing = engine::Animation::create(
        {frames->spriteFrameByName("pen1.png"), frames->spriteFrameByName("pen2.png")}, kPenFrameSeconds);
    writing->setRestoreOriginalFrame(true);
    pen->runAction(engine::RepeatForever::create(engine::Animate::create(writing)));
}

void ContentLayer::creatSwitchBt() {
    std::vector<engine::MenuItem*> items;
    for (const SwitchButton& button : kSwitchButtons) {
        // Giving the same frame twice picks the overload with a pressed image of its own, so these
        // buttons do not grow by 10% when pressed.
        engine::MenuItem* item = ButtonItem::itemFromNormalImage(
            button.frame, button.frame, kResourceTypeFrame, this, &ContentLayer::swithcBtClickHandler);
        item->setAnchorPoint({0, 1});
        item->setPosition(button.position);
        item->setTag(button.tag);
        this->*button.field = item;
        items.push_back(item);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    // With the menu at the origin, the positions in the table are the layer's own coordinates.
    menu->setPosition(0, 0);
    menu->setTag(kSwitchMenuTag);
    addChild(menu);
}

// Reached from a tap and from toConfirm. The series is changed before the scene is left, so the
// main menu opens on the new one. A null item gets kNodeTagInvalid instead of being read; when no
// row has the tag, the series stays as it was and the main menu still opens.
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

// An open download overlay uses up the key press: when closeOver returns true, the screen stays.
// Otherwise back does the same as the home button.
void ContentLayer::keyBackClicked() {
    if (DownloadLayer::closeOver(this, this)) return;
    SceneScaleLayer::keyBackClicked();
    homeClickHandler(nullptr);
}

// Makes the buttons to the plants before and after this one. Inside the series the tags are the
// neighbours' indices: plant 4 gives 3 and 5. At either end the icon is fetched with 1 as second
// argument, from lastSiblingIndex before the first plant and from 0 after the last.
void ContentLayer::createPlantItem(int lastSiblingIndex, int count, int half) {
    const int d = int(plantType);
    // The longest icon name has 50 characters (vegetable2's bell pepper), so 50 and its end.
    char icon[51];

    std::snprintf(icon, sizeof icon, "%s",
                  d > 0 ? getPlantIconName(d - 1, 0) : getPlantIconName(lastSiblingIndex, 1));
    prePlantItem =
        ButtonItem::itemFromNormalImage(icon, kResourceTypeFile, this, &ContentLayer::prePlantClickHandler);
    // The first plant gives -1 here, which is no index in this series.
    prePlantItem->setTag(d - 1);

    int nextTag = d + 1;
    if (d + 1 == count) {
        std::snprintf(icon, sizeof icon, "%s", getPlantIconName(0, 1));
        // Past the last plant of, say, 10, the tag is 0 when `half` is 1, and otherwise 10, one
        // beyond the last index.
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
    // Both start hidden, and adjustedTarget keeps the hand away from them until they are shown.
    prePlantItem->setVisible(false);
    nextPlantItem->setVisible(false);
    engine::Menu* menu = engine::Menu::create({prePlantItem, nextPlantItem});
    menu->setPosition(0, 0);
    addChild(menu);
}

// True only when the plant's pictures are already on the device, judged by the one probe file of
// its pack. Otherwise it starts the download and opens the overlay, and still returns false, so
// the caller must not go on to use the pictures. When no plant has this stem it returns false and
// starts nothing.
bool ContentLayer::checkExitImage(const char* stem, const char* displayName, int folderSelector) {
    std::string series = AppPreference::getOptionName(AppPreference::shareInstance()->currentOption);
    // Selector 1 looks in the series numbered 2 and selector 2 in the one numbered 1; any other
    // value stays with the current series.
    if (folderSelector == 1) series = withEvery(series, "1", "2");
    if (folderSelector == 2) series = withEvery(series, "2", "1");
    const int option = AppPreference::optionNamed(series);
    const PlantEntry* plant =
        option < 0 ? nullptr : findPlantByPictureStem(PlantOption(option), stem ? stem : "");
    if (!plant) {
        engine::log("ContentLayer: no plant of %s has the pictures %s", series.c_str(), stem ? stem : "");
        return false;
    }
    DataCenter* data = DataCenter::shareInstance();
    if (engine::FileUtils::isContentFile(data->getSavePath() + plant->picturePack.probe)) return true;
    engine::log("ContentLayer fp = null");
    // The request is handed over before startDownLoad, and the overlay opens once the download has
    // been started.
    data->download(data->packRequest(plant->picturePack, displayName ? displayName : ""));
    data->startDownLoad();
    // The overlay takes the remote until it closes.
    DownloadLayer::openOver(this, this, focusItem);
    return false;
}

// Takes the remote back and shows the hand. Without a focused marker there is nothing to return
// to, so it does nothing.
void ContentLayer::normalDelegateCall(engine::Ref* dictionary) {
    if (!focusItem) return;
    listenToRemote(this, *this);
    focusItem->setVisible(true);
}

// Call it once characterCount is final, because the places of markers 5 and 6 are fixed here. The
// focus starts at marker 0.
void ContentLayer::createControlBt() {
    listenToRemote(this, *this);
    for (int index = 0; index < kFocusCount; ++index) {
        const PlayFocusMarker& row = kPlayFocusMarkers[index];
        engine::Vec2 at = row.position;
        bool mirrored = row.mirrored;
        if (index == 5 && characterCount == 1) at = kSingleCharacterHand;
        // With three characters the second one takes the place a single one would have, so its
        // hand moves there and is mirrored. With one character this marker is made too, but
        // adjustedTarget sends the hand from 5 to 0 instead.
        if (index == 6 && characterCount != 2) {
            at = kSingleCharacterHand;
            mirrored = true;
        }
        PlantInfo* marker =
            addFocusPoint(this, {kFocusTagBase + index, at, row.left, row.right, row.up, row.down},
                          kPlayHandFrame, nullptr);
        if (marker) marker->setFlipX(mirrored);
    }
    focusItem = nullptr;
    moveFocusTo(this, focusItem, kFocusTagBase);
}

void ContentLayer::controlBtResponse(engine::Ref* keyObject) {
    dispatchControlKey(*this, keyObject);
}

// The parent is checked as well, since a control can still be held by its field after it was taken
// off the layer, or before it was put on.
bool ContentLayer::isShown(const engine::Node* control) {
    return control && control->getParent() && control->isVisible();
}

// The count alone is not enough: init sets it to 2 before there is any sprite.
bool ContentLayer::hasSecondCharacter() const {
    return characterCount >= 2 && wordSprite2;
}

bool ContentLayer::hasThirdCharacter() const {
    return characterCount >= 3 && wordSprite3;
}

// The tabs count only as a pair, because markers 7 and 8 link to each other.
bool ContentLayer::hasBothTabs() const {
    return rhymeTabItem && wikiTabItem;
}

// Replaces a link's target when its control is missing or hidden, so the hand does not land on an
// empty place. The answer depends on the direction, as the hand should go on the way it was
// moving: with no lower tool, marker 1 becomes 0 on the way up, but 2 or 3 on the way down.
int ContentLayer::adjustedTarget(FocusDirection direction, int target) const {
    const bool lowerTool = isShown(propSprite2.get());
    const bool nextShown = isShown(nextPlantItem);
    const bool previousShown = isShown(prePlantItem);
    switch (direction) {
        case FocusDirection::Left:
            if (target == 4 && !previousShown) return 5;
            return target;
        case FocusDirection::Right:
            if (target == 6 && !hasSecondCharacter()) return 0;
            if (target == 15 && !hasThirdCharacter()) return 0;
            // Falls through to the next test on purpose: a hidden next button becomes the lower
            // tool, and without that the upper one, so right from 3 may end at 2, 1 or 0.
            if (target == 2 && !nextShown) target = 1;
            if (target == 1) return lowerTool ? 1 : 0;
            if (target == 4 && !previousShown) return 3;
            if ((target == 7 || target == 8) && !hasBothTabs()) return 5;
            return target;
        case FocusDirection::Up:
            if ((target == 1 || target == 2) && !lowerTool) return 0;
            return target;
        case FocusDirection::Down:
            // A lower slot that is empty (or has no tool at all) is stepped over.
            if (target == 1 && !lowerTool) return nextShown ? 2 : 3;
            if (target == 2) return nextShown ? 2 : 3;
            // Without the tabs, down from a character goes straight to the name label.
            if ((target == 7 || target == 8) && !hasBothTabs()) return 3;
            if (target == 4 && !previousShown) return 3;
            return target;
    }
    return target;
}

// A link of -1 leaves the hand where it is. Right from marker 5 links to 6, which becomes 0 for a
// name of one character.
void ContentLayer::moveFocus(FocusDirection direction) {
    if (!focusItem) return;
    const int target = focusItem->link(direction);
    if (target < 0) return;
    moveFocusTo(this, focusItem, kFocusTagBase + adjustedTarget(direction, target));
}

// The marker's tag less kFocusTagBase is its row in kPlayFocusMarkers. The tools and characters
// take touches rather than clicks, so they go through simulateTouch, which ignores a null sprite.
void ContentLayer::toConfirm() {
    if (!focusItem) return;
    switch (focusItem->getTag() - kFocusTagBase) {
        case 0:
            simulateTouch(propSprite1.get(), kFocusTagBase);
            break;
        case 1:
            simulateTouch(propSprite2.get(), kFocusTagBase + 1);
            break;
        case 2:
            nextPlantClickHandler(nextPlantItem);
            break;
        case 3:
            wordClickHandler(nullptr);
            break;
        case 4:
            prePlantClickHandler(prePlantItem);
            break;
        case 5:
        case 6:
        case 15:
            touchCharacter(focusItem->getTag() - kFocusTagBase);
            break;
        case 7:
            if (rhymeTabItem) wikiTitleClickHandler(rhymeTabItem);
            break;
        case 8:
            if (wikiTabItem) wikiTitleClickHandler(wikiTabItem);
            break;
        case 9:
            homeClickHandler(nullptr);
            break;
        case 10:
            swithcBtClickHandler(vegetableSwitchItem);
            break;
        case 11:
            swithcBtClickHandler(fruitSwitchItem);
            break;
        case 12:
            swithcBtClickHandler(flowerSwitchItem);
            break;
        case 13:
            swithcBtClickHandler(cropsSwitchItem);
            break;
        case 14:
            swithcBtClickHandler(queliteSwitchItem);
            break;
        default:
            break;
    }
}

// Only tags above kFocusTagBase + 1 mean a character to simulateTouch, so the 7 given for the
// third one just has to be on that side.
void ContentLayer::touchCharacter(int index) {
    WordSprite* character = index == 5 ? wordSprite1 : index == 6 ? wordSprite2 : wordSprite3;
    simulateTouch(character, kFocusTagBase + (index == 15 ? 7 : index));
}

// Stands in for a finger on `sprite`. Tags up to kFocusTagBase + 1 are the two tools, whose touch
// goes to this layer's own touchBegan; higher ones are characters, which receive it themselves.
void ContentLayer::simulateTouch(engine::Sprite* sprite, int tag) {
    if (!sprite) return;
    engine::Vec2 point = sprite->getPosition();
    // A tool is touched at its position, a character at the corner its bounding box starts from.
    if (tag > kFocusTagBase + 1) point = sprite->boundingBox().origin;
    AppPreference* preference = AppPreference::shareInstance();
    // A touch is given in view pixels, so the layer's units are scaled: with a ratio of 1.5, x =
    // 100 becomes 150.
    const engine::Vec2 pixels{point.x * preference->getRatioX(), point.y * preference->getRatioY()};
    engine::RefPtr<engine::Touch> touch(engine::Touch::create(-1, pixels));
    touch->setStartLocationInView(pixels);
    if (tag <= kFocusTagBase + 1) {
        touchBegan(touch.get());
    } else if (auto* receiver = dynamic_cast<engine::TouchDelegate*>(sprite)) {
        receiver->touchBegan(touch.get());
    }
}

// Acts only while the hand is on the lower tool, marker 1; anywhere else the call has no effect.
void ContentLayer::propToUp() {
    if (!focusItem || focusItem->getTag() != kFocusTagBase + 1) return;
    engine::log("==>value = %d", focusItem->getTag() - kFocusTagBase);
    toUp();
}
