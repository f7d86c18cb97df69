/*
 * Shows one category's plants in a grid under a row of category toggles and leads on to play or to
 * a download. shownCategory drives it all: the toggles, the plant buttons, the badges and the
 * focus points are built from it, and a change of category rebuilds the plants. Tags link the
 * parts, since a fixed offset turns a button's tag into that of its focus point and back, so taps
 * and the remote share the same handlers. Focus points are children of this layer itself and are
 * removed separately from the plant layer's content.
 */
#include "menu/MenuLayer.h"

#include <algorithm>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "menu/PlantNameFit.h"
#include "screens/ButtonItem.h"

namespace {
constexpr const char* kFont = "Thonburi";
constexpr const char* kMenuSheet = "Images/common/MainMenu/menu.plist";
constexpr const char* kMenuSheet2 = "Images/common/MainMenu/menu2.plist";
constexpr const char* kFolder = "Images/common/MainMenu/";
constexpr const char* kHandFrame = "shou.png";
constexpr const char* kDownloadComplement = "downloadComplement";
constexpr engine::Color3B kNameColor{103, 67, 14};
constexpr int kFirstCategoryTag = 10;
constexpr int kCategoryCount = 5;
constexpr int kColumns = 6;
// Three rows of six. initPlantBt builds no more than this, and it clears this many focus tags.
constexpr int kMaxPlants = 18;
// A category toggle's or a plant button's tag to that of its focus point, and back.
constexpr int kCategoryToFocusTag = MenuLayer::kCategoryFocusTagBase - kFirstCategoryTag;
// The remote's confirm subtracts this to get from a plant's focus point to its button.
constexpr int kPlantButtonToFocusTag = MenuLayer::kPlantFocusTagBase - MenuLayer::kPlantButtonTagBase;
constexpr int kNone = -1;

// One category's button. The tag is also the category's number throughout this class, as kept in
// shownCategory.
struct CategoryToggle {
    int tag;
    const char* normal;
    const char* chosen;
    engine::Vec2 topLeft;
    // Becomes the current series when the category is chosen, until a plant of another series is
    // clicked.
    PlantOption firstSeries;
    const char* event;
};

// clang-format off
constexpr CategoryToggle kCategoryToggles[] = {
    // tag  normal image                   chosen image                   top-left corner     first series            event
    {10,    "c_shucaiyuan_anniu_1.png",   "c_shucaiyuan_anniu_2.png",   {156.33f, 679.67f}, kPlantOptionVegetable1, "m_vegetableBt"},
    {11,    "c_shuiguoyuan_anniu_1.png",  "c_shuiguoyuan_anniu_2.png",  {365.0f,  679.67f}, kPlantOptionFruit1,     "m_fruitBt"},
    {12,    "c_huayuan_anniu_1.png",      "c_huayuan_anniu_2.png",      {573.67f, 679.67f}, kPlantOptionFlower1,    "m_flowerBt"},
    {13,    "c_zhuangjiadi_anniu_1.png",  "c_zhuangjiadi_anniu_2.png",  {782.33f, 679.67f}, kPlantOptionCrops1,     "m_cropsBt"},
    {14,    "c_tiaoweipin_anniu_1.png",   "c_tiaoweipin_anniu_2.png",   {991.0f,  679.67f}, kPlantOptionQuelite,    "m_queliteBt"},
};
// clang-format on

// The grid: plant k in row k / 6 and column k % 6, one cell 167 wide and 180 high.
struct GridCell {
    float dx, dy;
    int row;
};
// Plant 8 is in column 2 of row 1, so it gives dx 334, dy 180 and row 1.
GridCell cellOf(int k) {
    return {167.0f * float(k % kColumns), 180.0f * float(k / kColumns), k / kColumns};
}
constexpr engine::Vec2 kButtonTopLeft{188, 571};
constexpr engine::Vec2 kBoxTopLeft{188, 480.33f};
constexpr engine::Vec2 kBadgeTopLeft{285.33f, 576.67f};
// On the button's other upper corner, clear of the badge and the name.
constexpr engine::Vec2 kGrownMarkTopLeft{178, 581};
constexpr const char* kGrownMark = "Images/common/MainMenu/c_grown.png";
constexpr engine::Vec2 kPlantHandTopLeft{310.67f, 468.67f};
constexpr engine::Vec2 kHomeTopLeft{20.67f, 704};
constexpr engine::Vec2 kHomeHandTopLeft{91.33f, 648};

// y grows upwards, so a lower row means subtracting dy. The box of plant 8 stands at (188 + 334,
// 480.33 - 180) = (522, 300.33).
engine::Vec2 inCell(engine::Vec2 point, const GridCell& cell) {
    return {point.x + cell.dx, point.y - cell.dy};
}

// The map of the categories and the plants, computed from the row a point stands in.
FocusPoint categoryFocusPoint(int i) {
    // Left of the first category is the home button, and down leads to the plant in the same
    // column of the first row. For i = 2 the hand stands at x = 324 + 414.66 = 738.66.
    const int tag = MenuLayer::kCategoryFocusTagBase + i;
    return {tag,   {324 + 207.33f * float(i), 648},  i == 0 ? MenuLayer::kHomeFocusTag : tag - 1, tag + 1,
            kNone, MenuLayer::kPlantFocusTagBase + i};
}

// Left and right run through the plants as a ring: with 8 plants, left of plant 0 is plant 7 and
// right of plant 7 is plant 0. Up and down move by a whole row, so plant 8 links to 2 and 14. Up
// from the first row and down from the third go to the first category.
FocusPoint plantFocusPoint(int k, int count) {
    const int tag = MenuLayer::kPlantFocusTagBase + k;
    const int first = MenuLayer::kPlantFocusTagBase;
    const int row = k / kColumns;
    return {tag,
            inCell(kPlantHandTopLeft, cellOf(k)),
            k == 0 ? first + count - 1 : tag - 1,
            k == count - 1 ? first : tag + 1,
            row == 0 ? MenuLayer::kCategoryFocusTagBase : tag - kColumns,
            row == 2 ? MenuLayer::kCategoryFocusTagBase : tag + kColumns};
}

// The size names start from; a screen's names may share a smaller one (PlantNameFit).
float nameFontSize() {
    // The Chinese names start larger than the English ones, 27 against 23.
    return DataCenter::shareInstance()->language != 0 ? 27 : 23;
}

}  // namespace

MenuLayer* MenuLayer::create() {
    return engine::createWithInit<MenuLayer>();
}

MenuLayer::~MenuLayer() {
    // The observer's callback holds `this`, so it must be gone before the object is.
    engine::NotificationCenter::shared()->removeObserver(this, kDownloadComplement);
    stopListeningToRemote(this);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    frames->removeSpriteFramesFromFile(kMenuSheet);
    frames->removeSpriteFramesFromFile(kMenuSheet2);
    frames->removeUnusedSpriteFrames();
    engine::TextureCache::shared()->removeUnusedTextures();
}

bool MenuLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    setKeypadEnabled(true);
    // Comes before the download call, so shownCategory, the badges and the observer that updates
    // them already exist.
    initLayer();
    toDownLoadImageAndSound();
    return true;
}

void MenuLayer::initLayer() {
    engine::NotificationCenter::shared()->addObserver(this, kDownloadComplement,
                                                      [this](engine::Ref*) { updateDownLoadBt(true); });
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    // Both sheets come before the first sprite that is made by frame name.
    frames->addSpriteFramesWithFile(kMenuSheet);
    frames->addSpriteFramesWithFile(kMenuSheet2);
    addBackground();
    addHomeButton();

    // The category row and the plant grid have a layer each, so initPlantBt can empty the grid and
    // leave the toggles alone. Both layers must exist before initOption and initPlantBt run.
    optionLayer = engine::Layer::create();
    addChild(optionLayer);
    plantLayer = engine::Layer::create();
    addChild(plantLayer, 0, kPlantLayerTag);

    // The screen opens on the category of the stored series, which the home screen's buttons set.
    // initOption and initPlantBt both read the result.
    shownCategory = getMenuOptinTag(AppPreference::shareInstance()->currentOption);
    engine::log("MenuLayer: category %d shown", shownCategory);
    initOption();
    initPlantBt();
    // Called directly to start the remote and show the hand once the focus points are there; its
    // argument is not used.
    normalDelegateCall(nullptr);
}

void MenuLayer::addBackground() {
    const std::string folder = kFolder;
    addChild(engine::LayerColor::create({96, 202, 235, 255}, kDesignWidth, kDesignHeight), -1);
    addTopLeft(this, engine::Sprite::create(folder + "c_caodi.png"), {0, 384.67f});
    addTopLeft(this, engine::Sprite::createWithSpriteFrameName("c_yun.png"), {40, 556});
    engine::Sprite* grass = engine::Sprite::create(folder + "c_caodi.png");
    grass->setFlipX(true);
    addTopLeft(this, grass, {1090.67f, 384.67f});
    addTopLeft(this, engine::Sprite::createWithSpriteFrameName("c_tiao.png"), {0, 230}, 1);

    // The bar behind the category toggles: its two ends and as many middle pieces as fit.
    constexpr float kBarLeft = 156.33f, kBarRight = 1167.33f, kBarTop = 602;
    addTopLeft(this, engine::Sprite::create(folder + "c_kuang_zuo.png"), {kBarLeft, kBarTop});
    // (1167.33 - 156.33) / 22 is 45.95, so 46 pieces are laid. They are spaced 21.333 apart, and
    // the last one starts at about 1147.3, some 20 before the right end piece.
    const int pieces = int((kBarRight - kBarLeft) / 22) + 1;
    for (int i = 0; i < pieces; ++i)
        addTopLeft(this, engine::Sprite::create(folder + "c_kuang_zhong.png"),
                   {187.33f + 21.333f * float(i), kBarTop});
    addTopLeft(this, engine::Sprite::create(folder + "c_kuang_you.png"), {kBarRight, kBarTop});
}

void MenuLayer::addHomeButton() {
    engine::MenuItem* home = ButtonItem::itemFromNormalImage(
        "c_home_1.png", "c_home_2.png", kResourceTypeFrame, this, &MenuLayer::homeBtClickHandler);
    home->setAnchorPoint({0, 1});
    home->setPosition(kHomeTopLeft);
    engine::Menu* menu = engine::Menu::create({home});
    menu->setPosition(0, 0);
    // The menu has no tag: the remote's confirm calls homeBtClickHandler itself and never looks
    // the button up.
    addChild(menu);
    addFocusPoint(
        this, {kHomeFocusTag, kHomeHandTopLeft, kNone, kCategoryFocusTagBase, kNone, kCategoryFocusTagBase},
        kHandFrame, nullptr);
}

void MenuLayer::initOption() {
    optionLayer->removeAllChildren();
    const std::string folder =
        std::string(kFolder) + (DataCenter::shareInstance()->language != 0 ? "zh/" : "en/");
    std::vector<engine::MenuItem*> toggles;
    for (const CategoryToggle& c : kCategoryToggles) {
        engine::MenuItemToggle* toggle = ButtonItem::toggleFromNormalImage(
            folder + c.normal, folder + c.chosen, kResourceTypeFile, this, &MenuLayer::optionClickHandler);
        toggle->setPosition(c.topLeft);
        toggle->setTag(c.tag);
        // Index 1 is the chosen image, so one toggle at most starts out lit.
        toggle->setSelectedIndex(c.tag == shownCategory ? 1 : 0);
        toggles.push_back(toggle);
    }
    engine::Menu* menu = engine::Menu::createWithArray(toggles);
    menu->setPosition(0, 0);
    optionLayer->addChild(menu, 0, kCategoryMenuTag);

    if (focusItem) focusItem->setVisible(false);
    for (int i = 0; i < kCategoryCount; ++i) {
        // The pointer is dropped before its node is removed, so focusItem is not left pointing at
        // a removed child.
        if (focusItem && focusItem->getTag() == kCategoryFocusTagBase + i) focusItem = nullptr;
        removeChildByTag(kCategoryFocusTagBase + i);
        addFocusPoint(this, categoryFocusPoint(i), kHandFrame, nullptr);
    }
    // The focus may also have been on the home button or a plant, whose points remain, so it is
    // cleared in any case before the hand moves to the shown category.
    focusItem = nullptr;
    // Category 12 gives kCategoryFocusTagBase + 2, the focus point of the third toggle.
    moveFocusTo(this, focusItem, shownCategory + kCategoryToFocusTag);
}

void MenuLayer::initPlantBt() {
    plantLayer->removeAllChildren();
    // Read again at each rebuild, so the marks follow the file; addPlant looks up each plant in
    // this copy.
    grown_ = GardenProgress::load(DataCenter::shareInstance()->getSavePath());
    // All 18 tags are cleared, not just this category's count, because the one shown before may
    // have had more plants. Emptying plantLayer does not reach these points, as they hang on the
    // layer itself.
    for (int tag = kPlantFocusTagBase; tag < kPlantFocusTagBase + kMaxPlants; ++tag) {
        if (focusItem && focusItem->getTag() == tag) focusItem = nullptr;
        removeChildByTag(tag);
    }
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    // The hand's frame may have left the cache by now, and addPlant needs it for the focus points,
    // so its sheet is loaded again.
    if (!frames->hasSpriteFrame(kHandFrame)) frames->addSpriteFramesWithFile(kMenuSheet);
    if (!frames->hasSpriteFrame(kHandFrame)) engine::log("shou.png = null");

    std::vector<engine::MenuItem*> buttons;
    const int count = getCountOfPlant(shownCategory);
    std::vector<std::string> names;
    for (int k = 0; k < count && k < kMaxPlants; ++k) names.push_back(getPlantName(shownCategory, k));
    // Fitted together and before any label is made, because the names on a screen may share one
    // size. fits[k] belongs to names[k], so both loops need the same bounds.
    const std::vector<PlantNameFit> fits = fitPlantNames(names, kFont, nameFontSize());
    for (int k = 0; k < count && k < kMaxPlants; ++k) {
        addPlant(k, fits[size_t(k)]);
        auto* button =
            ButtonItem::itemFromNormalImage(getPlantImageName(shownCategory, k, kPlantOptionQuelite),
                                            kResourceTypeFrame, this, &MenuLayer::plantClickHandler);
        button->setAnchorPoint({0, 1});
        button->setPosition(inCell(kButtonTopLeft, cellOf(k)));
        // The grid position is kept in the tag, and plantClickHandler subtracts the base to get it
        // back.
        button->setTag(kPlantButtonTagBase + k);
        buttons.push_back(button);
    }
    engine::Menu* menu = engine::Menu::createWithArray(buttons);
    menu->setPosition(0, 0);
    plantLayer->addChild(menu, 0, kPlantMenuTag);
}

// Everything of plant k but its button: box, name, badge and focus point.
void MenuLayer::addPlant(int k, const PlantNameFit& name) {
    const GridCell cell = cellOf(k);
    const int count = getCountOfPlant(shownCategory);
    addTopLeft(plantLayer, engine::Sprite::createWithSpriteFrameName("c_box.png"), inCell(kBoxTopLeft, cell));

    engine::Label* label = createPlantNameLabel(name, kFont, plantNamePlate(inCell(kBoxTopLeft, cell)));
    label->setColor(kNameColor);
    plantLayer->addChild(label);

    engine::Sprite* badge = engine::Sprite::createWithSpriteFrameName("c_download.png");
    // The badge is made for plants that are already there too, but hidden. updateDownLoadBt can
    // then work by tag, and only ever hides.
    badge->setVisible(!checkIsExitPlantImage(shownCategory, k, getTypeOfPlant(shownCategory, 0)));
    // Above the buttons (added after it), so the badge is seen on the button's corner.
    addTopLeft(plantLayer, badge, inCell(kBadgeTopLeft, cell), 1, kBadgeTagBase + k);
    // Progress is stored by series and the plant's tag, not by grid position, so both are looked
    // up for plant k before asking.
    if (grown_.isGrown(getTypeOfPlant(shownCategory, k), int(getPlantTag(shownCategory, k))))
        addTopLeft(plantLayer, engine::Sprite::create(kGrownMark), inCell(kGrownMarkTopLeft, cell), 1,
                   kGrownMarkTagBase + k);

    // The point also carries the plant's series and tag, which plantClickHandler reads back as
    // option and plantType. A plant without its focus point can't be opened.
    addFocusPoint(this, plantFocusPoint(k, count), kHandFrame, nullptr, getTypeOfPlant(shownCategory, k),
                  getPlantTag(shownCategory, k));
}

// Gives null when the layer, the menu or the tag is missing, so callers have to check.
engine::MenuItemToggle* MenuLayer::categoryToggle(int tag) const {
    engine::Node* menu = optionLayer ? optionLayer->getChildByTag(kCategoryMenuTag) : nullptr;
    return menu ? dynamic_cast<engine::MenuItemToggle*>(menu->getChildByTag(tag)) : nullptr;
}

void MenuLayer::optionClickHandler(engine::Node* toggle) {
    const int tag = toggle ? toggle->getTag() : engine::kNodeTagInvalid;
    const CategoryToggle* chosen = nullptr;
    for (const CategoryToggle& c : kCategoryToggles) {
        // A tap on its own would flip just the toggle touched. Setting all of them makes the row
        // act as a single choice, and a second tap on the lit category leaves it lit.
        if (engine::MenuItemToggle* item = categoryToggle(c.tag))
            item->setSelectedIndex(c.tag == tag ? 1 : 0);
        if (c.tag == tag) chosen = &c;
    }
    if (!chosen) {
        engine::log("MenuLayer: no category of tag %d", tag);
        return;
    }
    shownCategory = tag;
    AppPreference::shareInstance()->currentOption = chosen->firstSeries;
    DataCenter::shareInstance()->sendUmengEvent(chosen->event);
    // The points of the home button and the categories outlive initPlantBt, so the old hand has to
    // be hidden here.
    if (focusItem) focusItem->setVisible(false);
    initPlantBt();
    // Start from no focus, so the hand goes to the chosen category and not on from the earlier
    // point.
    focusItem = nullptr;
    moveFocusTo(this, focusItem, tag + kCategoryToFocusTag);
    // Under the download overlay the hand stays hidden until the remote comes back.
    if (focusItem && !isListeningToRemote(this)) focusItem->setVisible(false);
}

void MenuLayer::homeBtClickHandler(engine::Node*) {
    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeHome);
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
}

// A plant leads to one of three ends. Without its pictures its download starts, with pictures but
// no sounds the sounds are fetched under the download overlay, and with both the loading scene
// runs. The choice is stored before any of these, so it holds for all three.
void MenuLayer::plantClickHandler(engine::Node* item) {
    if (!item) return;
    const int k = item->getTag() - kPlantButtonTagBase;
    const int tag = shownCategory;
    // The button of plant 8 finds the focus point kPlantFocusTagBase + 8, which holds the plant's
    // series and tag.
    const auto* point = dynamic_cast<PlantInfo*>(getChildByTag(kPlantFocusTagBase + k));
    if (!point) {
        engine::log("MenuLayer: no plant %d in category %d", k, tag);
        return;
    }
    AppPreference* preference = AppPreference::shareInstance();
    preference->setLoadSceneType(kSceneTypeMainPlay);
    AppManager::shareInstance()->setMainPlaySceneID(point->plantType);
    preference->currentOption = point->option;
    // The strings are loaded again only when those at hand belong to another series.
    if (preference->stringsOption != point->option) preference->initXML();

    if (!checkIsExitPlantImage(tag, k, preference->currentOption)) {
        // Downloads count categories from 0, so category 12 is passed as 2.
        toOneDownLoad(k, tag - 10);
        return;
    }
    if (checkIsExitSound(tag, k)) {
        AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
        return;
    }
    DataCenter* data = DataCenter::shareInstance();
    data->downLoadSound(tag - 10, 3);
    data->startDownLoad();
    // No scene change follows here: the player stays on this screen, and Back closes the overlay
    // first.
    DownloadLayer::openOver(this, this, focusItem);
}

// Runs at each download notice; the argument is not used. Plants without a badge are passed over,
// and the test for pictures is the one addPlant made.
void MenuLayer::updateDownLoadBt(bool) {
    const PlantOption firstSeries = getTypeOfPlant(shownCategory, 0);
    for (int k = 0; k < getCountOfPlant(shownCategory); ++k) {
        engine::Node* badge = plantLayer ? plantLayer->getChildByTag(kBadgeTagBase + k) : nullptr;
        if (badge && checkIsExitPlantImage(shownCategory, k, firstSeries)) badge->setVisible(false);
    }
}

void MenuLayer::normalDelegateCall(engine::Ref*) {
    listenToRemote(this, *this);
    if (focusItem) focusItem->setVisible(true);
}

void MenuLayer::onExit() {
    stopListeningToRemote(this);
    // Going back to the home screen leaves the music running; other ways out stop it.
    if (!leavingByBack) AudioManager::shareInstance()->stopBackgroundMusic();
    SceneScaleLayer::onExit();
}

void MenuLayer::keyBackClicked() {
    // Back closes an open download overlay and does no more. It leaves the screen only when there
    // was none to close.
    if (DownloadLayer::closeOver(this, this)) return;
    SceneScaleLayer::keyBackClicked();
    // Set before the scene change, because onExit reads it to decide about the music.
    leavingByBack = true;
    AppManager::shareInstance()->runSceneWithId(kSceneTypeHome);
}

void MenuLayer::moveFocus(FocusDirection direction) {
    if (focusItem) moveFocusTo(this, focusItem, focusItem->link(direction));
}

// Does what a tap would do, by calling the same handlers. The order of the tests counts: home is
// matched exactly first, then tags below kPlantFocusTagBase are taken as categories and the rest
// as plants.
void MenuLayer::toConfirm() {
    if (!focusItem) return;
    const int t = focusItem->getTag();
    if (t == kHomeFocusTag) {
        homeBtClickHandler(nullptr);
    } else if (t < kPlantFocusTagBase) {
        // The handler sets the toggles' images itself, so it makes no difference that the remote
        // never touched the toggle.
        optionClickHandler(categoryToggle(t - kCategoryToFocusTag));
    } else {
        engine::Node* menu = plantLayer ? plantLayer->getChildByTag(kPlantMenuTag) : nullptr;
        // The offset turns kPlantFocusTagBase + 8 into kPlantButtonTagBase + 8. If there is no
        // such button, null is passed on and plantClickHandler returns at once.
        if (menu) plantClickHandler(menu->getChildByTag(t - kPlantButtonToFocusTag));
    }
}
