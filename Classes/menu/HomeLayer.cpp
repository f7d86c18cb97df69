/*
 * Touch, the remote and the confirmed first-start box all end in the same two handlers:
 * onButtonClick stores the chosen plant series and switches to the loading scene, and
 * lanuageBtClick flips the language and has refreshBg rebuild whatever depends on it. init fixes
 * the order the rest leans on, because refreshBg looks up the crates, the toggle and the plant
 * count and needs them ready. Language, series and the first-start flag live in shared singletons,
 * so they outlast the layer. While the garden book is open it holds the remote and receives the
 * Back key; gardenBookClosed gives the remote back.
 */
#include "menu/HomeLayer.h"

#include <cstdio>
#include <string>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/Common/UserTexts.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/random.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "host/bridge.h"
#include "menu/GardenProgress.h"
#include "menu/PlantCatalogue.h"
#include "screens/ButtonItem.h"

namespace {
constexpr const char* kFont = "Thonburi";
constexpr float kExitWindowSeconds = 2.0f;
constexpr float kPreloadStep = 0.1f;  // between the garden book's preparations
constexpr const char* kHomeSheet = "Images/common/home/home.plist";
constexpr const char* kHandFrame = "Images/common/home/m_shou.png";
constexpr const char* kHandPicture = "Images/common/home/shou.png";
// Crate tags run from 17 to 21 without a gap, because refreshBg and startAnim reach a crate as 17
// plus an index from 0 to 4. A sixth category would need tag 22, which kMenuTag already uses,
// though on the layer and not inside the menu.
constexpr int kFirstCategoryTag = 17;
constexpr int kCategoryCount = 5;

// A cycle is 2 s growing, 2 s shrinking and 1.5 s at rest, so startAnim draws a new button every
// 5.5 s.
constexpr float kSwellScale = 1.2f;
constexpr float kSwellSeconds = 2.0f;
constexpr float kRestSeconds = 1.5f;

struct CategoryButton {
    int tag;
    PlantOption series;
    const char* picture;
    const char* chinese;  // stand-in text when the picture is missing
    const char* english;
    // The corner is in design space with y counted upwards, which is why addMenu subtracts half
    // the height to find the centre.
    engine::Vec2 topLeft;
};

// clang-format off
constexpr CategoryButton kCategoryButtons[] = {
    // tag  series stored            picture                              stand-in texts          top-left corner
    {17,    kPlantOptionVegetable1, "Images/common/home/shucai.png",    "蔬菜",   "Vegetables", {571.33f, 408.33f}},
    {18,    kPlantOptionFruit1,     "Images/common/home/shuiguo.png",   "水果",   "Fruits",     {348.0f,  403.67f}},
    {19,    kPlantOptionQuelite,    "Images/common/home/tiaoliao.png",  "调味品", "Seasonings", {452.67f, 265.33f}},
    {20,    kPlantOptionFlower1,    "Images/common/home/xianhua.png",   "鲜花",   "Flowers",    {190.67f, 285.67f}},
    {21,    kPlantOptionCrops1,     "Images/common/home/zhuangjia.png", "庄稼",   "Crops",      {714.33f, 285.67f}},
};

constexpr const char* kBackgrounds[] = {
    "Images/common/home/shouye_01.png", "Images/common/home/shouye_02.png",
    "Images/common/home/shouye_03.png", "Images/common/home/shouye_04.png",
};

// The remote's map; kNone leads nowhere.
constexpr int kNone = -1;
// Left and right form a ring through all six points, 200 to 205 and round again. Up and down
// follow the layout instead: 200 leads down to 201, then 203, while no down link reaches 205, so
// it is entered by left or right.
constexpr FocusPoint kFocusPoints[] = {
    // tag  hand top-left          left   right  up     down       confirm acts on
    {200,   {1124.33f, 606.67f},  205,   201,   kNone, 201},   // language toggle
    {201,   {447.67f,  343.0f},   200,   202,   200,   203},   // fruits (18)
    {202,   {702.67f,  343.0f},   201,   203,   200,   204},   // vegetables (17)
    {203,   {322.33f,  187.33f},  202,   204,   201,   kNone}, // flowers (20)
    {204,   {586.33f,  170.33f},  203,   205,   202,   kNone}, // seasonings (19)
    {205,   {835.33f,  190.33f},  204,   200,   202,   kNone}, // crops (21)
};
// The category button each of 201 to 205 confirms.
constexpr int kConfirmedButton[] = {18, 17, 20, 19, 21};

// The pictures of one language, and where they stand (tags 10 to 16).
struct LanguagePictures {
    // The entries of names are frames inside this sheet, so it has to be loaded before they are
    // used; logo and title are picture files of their own.
    const char* sheet;
    const char* logo;
    const char* title;
    // The index ties three things together: entry i stands at kNameTopLeft[i], gets tag 12 + i and
    // belongs to crate 17 + i. Index 2, seasonings, is thus name tag 14 over crate 19.
    const char* names[kCategoryCount];  // vegetables, fruits, seasonings, flowers, crops
    const char* otherSheet;
    const char* otherSheetFrame;  // present while the other language's sheet is loaded
    unsigned toggleIndex;
};
constexpr LanguagePictures kChinesePictures = {
    "Images/common/home/plantName_ch.plist", "Images/common/home/logo_ch.png", "Images/common/home/biaoti_ch.png",
    {"shucai_ch.png", "shuiguo_ch.png", "tiaoliao_ch.png", "xianhua_ch.png", "zhuangjia_ch.png"},
    "Images/common/home/plantName_en.plist", "shucai_en.png", 0};
constexpr LanguagePictures kEnglishPictures = {
    "Images/common/home/plantName_en.plist", "Images/common/home/logo_en.png", "Images/common/home/biaoti_en.png",
    {"shucai_en.png", "shuiguo_en.png", "tiaoliao_en.png", "xianhua_en.png", "zhuangjia_en.png"},
    "Images/common/home/plantName_ch.plist", "shucai_ch.png", 1};

constexpr int kLogoTag = 10;
constexpr int kTitleTag = 11;
constexpr int kFirstNameTag = 12;
constexpr int kNameMenuTag = 24;  // the names' touch areas
// Tag 30 is the label and 31 the menu holding its plate; showProgress removes both before drawing
// them anew.
constexpr int kProgressTag = 30;
constexpr engine::Vec2 kProgressCentre{640, 562};
constexpr const char* kProgressPlate = "Images/common/home/jindu.png";
constexpr engine::Color3B kProgressColour{157, 72, 21};
constexpr engine::Vec2 kLogoTopLeft{14.67f, 709.67f};
constexpr engine::Vec2 kTitleTopLeft{252.33f, 684.33f};
constexpr engine::Vec2 kNameTopLeft[kCategoryCount] = {
    {578.0f, 313.33f}, {348.0f, 309.67f}, {428.67f, 128.67f}, {215.33f, 147.0f}, {718.33f, 151.67f},
};
constexpr engine::Vec2 kLanguageToggleTopLeft{1022.67f, 720.0f};
// clang-format on

const LanguagePictures& picturesOf(int language) {
    // Only the value 1 selects Chinese; any other value falls through to English.
    return language == 1 ? kChinesePictures : kEnglishPictures;
}

// The name under a crate is the crate too: a child taps the big word. Pressed, the crate shows it.
class CategoryNameItem final : public engine::MenuItem {
  public:
    // The area is the name's bounding box, whose origin is the bottom-left corner, hence the zero
    // anchor. No callback is given because activate is overridden and hands the tap to the crate.
    static CategoryNameItem* create(engine::MenuItem* crate, const engine::Rect& area) {
        auto* item = new CategoryNameItem();
        item->initWithCallback(nullptr);
        item->crate_ = crate;
        item->setAnchorPoint({0, 0});
        item->setPosition(area.origin);
        item->setContentSize(area.size);
        return engine::autoreleased(item);
    }
    void selected() override {
        MenuItem::selected();
        crate_->selected();
    }
    void unselected() override {
        MenuItem::unselected();
        crate_->unselected();
    }
    // The crate runs its own callback, so onButtonClick needs no knowledge of the names, which
    // carry no category tag.
    void activate() override { crate_->activate(); }

  private:
    CategoryNameItem() = default;
    engine::MenuItem* crate_ = nullptr;  // in the screen's menu, which outlives this one
};

}  // namespace

HomeLayer* HomeLayer::create() {
    return engine::createWithInit<HomeLayer>();
}

// One language sheet is enough to drop here: refreshBg unloads the other language's sheet each
// time it runs, and lanuageBtClick calls it straight after changing the language.
HomeLayer::~HomeLayer() {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    frames->removeSpriteFramesFromFile(picturesOf(DataCenter::shareInstance()->language).sheet);
    frames->removeSpriteFramesFromFile(kHomeSheet);
    frames->removeSpriteFramesFromFile(GardenBook::kSheet);
    engine::TextureCache::shared()->removeUnusedTextures();
    frames->removeUnusedSpriteFrames();
}

bool HomeLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    setKeypadEnabled(true);
    exitArmed = false;

    engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kHomeSheet);
    addBackground();
    addMenu();
    addFocusPoints();
    // The cast gives null when the child is absent or of another type; moveFocus, toConfirm and
    // the code that shows or hides the hand all test for that.
    focusItem = dynamic_cast<PlantInfo*>(getChildByTag(kFirstFocusTag + 1));  // the fruits, still hidden
    const GardenProgress progress = GardenProgress::load(DataCenter::shareInstance()->getSavePath());
    // This must come before refreshBg, which ends in showProgress and would otherwise print the
    // initial 0.
    grownPlants = progress.grownCount();
    refreshBg();
    engine::log("progress: %d plants grown, %d characters written", progress.grownCount(),
                progress.writtenCount());
    startAnim();
    // From the first frame the home runs: the screen it replaced is gone by then, so what only it
    // drew leaves the caches before the book's pictures come in beside the home's own.
    scheduleOnce(
        [this](float) {
            engine::SpriteFrameCache::shared()->removeUnusedSpriteFrames();
            engine::TextureCache::shared()->removeUnusedTextures();
            preloadGardenBook();
        },
        "gardenBook", 0.0f);
    AudioManager::shareInstance()->playBackgroundMusic(AppPreference::shareInstance()->currentOption,
                                                       "bg.mp3", true);

    // The box appears on the first start only, as the flag is cleared as soon as it has been read
    // as set, whether or not the box could be created.
    AppPreference* preference = AppPreference::shareInstance();
    if (preference->getIsFirstStart()) {
        if (MessageBoxLayer* box = MessageBoxLayer::create()) {
            addChild(box, 0, kMessageBoxTag);
            box->delegate = this;
        }
        preference->setIsFirstStart(false);
    }
    // The message box takes the keys; confirming it leaves the screen.
    if (getChildByTag(kMessageBoxTag)) return true;
    listenToRemote(this, *this);
    if (focusItem) focusItem->setVisible(true);
    return true;
}

void HomeLayer::addBackground() {
    // Under the four pieces, so the screen reads without its pictures too.
    addChild(engine::LayerColor::create({150, 210, 245, 255}, kDesignWidth, kDesignHeight), -2);
    // Pieces 0 and 1 form the top row, 2 and 3 the bottom one. Piece 3, for example, has its
    // top-left corner at (640, 360).
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* piece = engine::Sprite::create(kBackgrounds[i]);
        addTopLeft(this, piece, {640.0f * float(i % 2), i < 2 ? 720.0f : 360.0f}, -1,
                   engine::kNodeTagInvalid);
    }
}

void HomeLayer::addMenu() {
    const bool chinese = DataCenter::shareInstance()->language == 1;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (const CategoryButton& b : kCategoryButtons) {
        engine::MenuItem* item = nullptr;
        // The label that stands in for a missing picture gets the same tag and handler as the
        // button, so swelling, the remote and the names' touch areas work with either.
        if (engine::FileUtils::shared()->isFileReadable(b.picture)) {
            item = ButtonItem::itemFromNormalImage(b.picture, kResourceTypeFile, this,
                                                   &HomeLayer::onButtonClick);
        } else {
            engine::log("HomeLayer: %s missing, its name stands in", b.picture);
            engine::Label* label = engine::Label::create(chinese ? b.chinese : b.english, kFont, 44);
            label->setColor({70, 40, 10});
            item =
                engine::MenuItemLabel::create(label, [this](engine::Node* sender) { onButtonClick(sender); });
        }
        // Centre anchor kept, so the attention swell grows around the middle.
        const engine::Size size = item->getContentSize();
        // With the fruits' corner at (348, 403.67), a picture of 200 by 100 would be centred on
        // (448, 353.67).
        item->setPosition(b.topLeft.x + size.width / 2, b.topLeft.y - size.height / 2);
        menu->addChild(item, 0, b.tag);
    }
    // The pointer is kept because refreshBg sets the toggle's picture from the stored language and
    // toConfirm passes it on; the menu owns the item.
    languageToggle =
        ButtonItem::toggleFromNormalImage("Images/common/home/ch.png", "Images/common/home/en.png",
                                          kResourceTypeFile, this, &HomeLayer::lanuageBtClick);
    languageToggle->setPosition(kLanguageToggleTopLeft);
    menu->addChild(languageToggle);
    addChild(menu, 0, kMenuTag);
}

void HomeLayer::addFocusPoints() {
    for (const FocusPoint& point : kFocusPoints) addFocusPoint(this, point, kHandFrame, kHandPicture);
}

// Rebuilds everything that depends on the language and can be run again at any time after addMenu.
// It removes tags 10 to 16 first, so repeated calls do not pile up sprites.
void HomeLayer::refreshBg() {
    for (int tag = kLogoTag; tag < kFirstNameTag + kCategoryCount; ++tag) removeChildByTag(tag);
    const LanguagePictures& pictures = picturesOf(DataCenter::shareInstance()->language);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    frames->addSpriteFramesWithFile(pictures.sheet);
    // The test keeps the first call, when the other sheet was not loaded by this screen, from
    // unloading something that is not there. After a switch it frees the sheet of the language
    // just left.
    if (frames->hasSpriteFrame(pictures.otherSheetFrame))
        frames->removeSpriteFramesFromFile(pictures.otherSheet);
    // The index is set from the stored language and not flipped, so the toggle ends up right
    // whether the change came from a touch or from the remote.
    if (languageToggle) languageToggle->setSelectedIndex(pictures.toggleIndex);

    addTopLeft(this, engine::Sprite::create(pictures.logo), kLogoTopLeft, 0, kLogoTag);
    addTopLeft(this, engine::Sprite::create(pictures.title), kTitleTopLeft, 0, kTitleTag);
    removeChildByTag(kNameMenuTag);
    // The touch areas are rebuilt with the names because their boxes follow the size of each
    // language's pictures. The crates themselves stay, so the pointers handed to the name items
    // remain those of the screen's menu.
    engine::Node* crates = getChildByTag(kMenuTag);
    engine::Menu* names = engine::Menu::create();
    names->setPosition(0, 0);
    for (int i = 0; i < kCategoryCount; ++i) {
        engine::Sprite* name = engine::Sprite::createWithSpriteFrameName(pictures.names[i]);
        addTopLeft(this, name, kNameTopLeft[i], 0, kFirstNameTag + i);
        auto* crate =
            crates ? dynamic_cast<engine::MenuItem*>(crates->getChildByTag(kFirstCategoryTag + i)) : nullptr;
        if (crate) names->addChild(CategoryNameItem::create(crate, name->boundingBox()));
    }
    addChild(names, 0, kNameMenuTag);
    showProgress();
}

// Called from refreshBg, so the sentence changes with the language. The number is the one init
// read; nothing here reads the progress again.
void HomeLayer::showProgress() {
    removeChildByTag(kProgressTag);
    removeChildByTag(kProgressTag + 1);
    const bool chinese = DataCenter::shareInstance()->language == 1;
    char text[80];
    if (chinese)
        std::snprintf(text, sizeof text, "已经种成 %d / %d 种植物", grownPlants, kPlantCount);
    else
        std::snprintf(text, sizeof text, "Plants grown: %d of %d", grownPlants, kPlantCount);
    engine::MenuItem* plate = ButtonItem::itemFromNormalImage(kProgressPlate, kResourceTypeFile,
                                                              [this](engine::Node*) { openGardenBook(); });
    plate->setPosition(kProgressCentre);
    engine::Menu* menu = engine::Menu::create({plate});
    menu->setPosition(0, 0);
    addChild(menu, 0, kProgressTag + 1);
    engine::Label* label = engine::Label::create(text, kFont, 28);
    label->setColor(kProgressColour);
    label->setPosition(kProgressCentre);
    addChild(label, 0, kProgressTag);
}

// The book's pictures are decoded while the screen is up, and handed to the renderer with the
// fonts it writes in opened, one step a frame, so the book opens within a frame.
void HomeLayer::preloadGardenBook() {
    engine::TextureCache* textures = engine::TextureCache::shared();
    // Loading may finish after this screen has been left. The weak reference then gives null and
    // the callback stops before touching the layer.
    engine::WeakRef<HomeLayer> self(this);
    auto prepare = [](engine::Texture2D* texture) {
        if (engine::Renderer* renderer = engine::Director::shared()->getRenderer())
            renderer->prepareTexture(texture);
    };
    textures->addImageAsync(GardenBook::kSheetPicture, [self, prepare](engine::Texture2D* texture) {
        HomeLayer* home = self.get();
        if (!home || !texture) return;
        engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(GardenBook::kSheet);
        // Each step has its own key and its own delay, step 0 after 0.1 s, step 1 after 0.2 s and
        // so on, which spreads the work instead of stalling one frame.
        for (int step = 0; step < GardenBook::kWarmUpSteps; ++step)
            home->scheduleOnce([step](float) { GardenBook::warmUp(step); },
                               "gardenFonts" + std::to_string(step), kPreloadStep * float(step + 1));
        // The reference keeps the texture alive until the delayed step runs. Its delay puts it one
        // step after the last font, and the page's picture below waits one step longer still, each
        // counted from its own load.
        engine::RefPtr<engine::Texture2D> sheet(texture);
        home->scheduleOnce([sheet, prepare](float) { prepare(sheet.get()); }, "gardenSheet",
                           kPreloadStep * float(GardenBook::kWarmUpSteps + 1));
    });
    textures->addImageAsync(GardenBook::kPagePicture, [self, prepare](engine::Texture2D* texture) {
        HomeLayer* home = self.get();
        if (!home || !texture) return;
        engine::RefPtr<engine::Texture2D> page(texture);
        home->scheduleOnce([page, prepare](float) { prepare(page.get()); }, "gardenPage",
                           kPreloadStep * float(GardenBook::kWarmUpSteps + 2));
    });
}

void HomeLayer::openGardenBook() {
    // Refusing while the book is open or the first-start box is up keeps two layers from claiming
    // the remote at once.
    if (gardenBook || getChildByTag(kMessageBoxTag)) return;
    gardenBook = GardenBook::create(DataCenter::shareInstance()->getSavePath(), this);
    // The remote is let go only after this test, so a book that could not be created leaves the
    // home screen working as before.
    if (!gardenBook) return;
    // The book takes the remote; the home's hand waits under it.
    stopListeningToRemote(this);
    if (focusItem) focusItem->setVisible(false);
    addChild(gardenBook, GardenBook::kZOrder, GardenBook::kTag);
}

// The book reports here when it closes. Clearing the pointer lets openGardenBook open a new one
// and sends Back to the home screen again.
void HomeLayer::gardenBookClosed() {
    gardenBook = nullptr;
    listenToRemote(this, *this);
    if (focusItem) focusItem->setVisible(true);
}

void HomeLayer::toMenu() {
    openGardenBook();
}

void HomeLayer::startAnim() {
    engine::Node* menu = getChildByTag(kMenuTag);
    // The remainder gives 0 to 4, hence tags 17 to 21. The same button may be drawn twice running;
    // if none is found, the chain of swells simply ends.
    engine::Node* button =
        menu ? menu->getChildByTag(kFirstCategoryTag + int(engine::random32() % kCategoryCount)) : nullptr;
    if (!button) return;
    button->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kSwellSeconds, kSwellScale),
        engine::ScaleTo::create(kSwellSeconds, 1.0f),
        engine::DelayTime::create(kRestSeconds),
        engine::CallFunc::create([this] { startAnim(); }),
    }));
}

// A tag that matches no entry, or a null item, leaves the stored series as it was, but the change
// of scene still goes ahead.
void HomeLayer::onButtonClick(engine::Node* item) {
    const int tag = item ? item->getTag() : engine::kNodeTagInvalid;
    AppPreference* preference = AppPreference::shareInstance();
    for (const CategoryButton& b : kCategoryButtons)
        if (b.tag == tag) preference->currentOption = b.series;
    AudioManager::shareInstance()->pauseBackgroundMusic();
    // The destination is stored before the loading scene starts, so it is already in place when
    // that scene begins.
    preference->setLoadSceneType(kSceneTypeMainMenu);
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
}

void HomeLayer::lanuageBtClick(engine::Node*) {
    DataCenter* data = DataCenter::shareInstance();
    // The choice is written to the preferences as well as to the running data, and both must be
    // set before refreshBg reads the language.
    data->language = data->language == 1 ? 0 : 1;
    AppPreference::setRememberedLanguage(data->language);
    refreshBg();
}

void HomeLayer::onClick() {
    engine::Node* menu = getChildByTag(kMenuTag);
    // Tag 17 is vegetables, the category the first-start box leads to.
    onButtonClick(menu ? menu->getChildByTag(kFirstCategoryTag) : nullptr);
}

void HomeLayer::onExit() {
    stopListeningToRemote(this);
    SceneScaleLayer::onExit();
}

void HomeLayer::setExitValue() {
    exitArmed = false;
}

// Back has three meanings, tested in this order: close the open book, end the app when armed, or
// arm it and show the hint.
void HomeLayer::keyBackClicked() {
    if (gardenBook) {
        gardenBook->keyBackClicked();
        return;
    }
    if (exitArmed) {
        Layer::keyBackClicked();
        engine::Director::shared()->end();
        if (!host::Bridge::shared().callStatic(host::kHostClass, "toExit", host::kSigVoidToVoid))
            engine::log("HomeLayer: the host has no toExit");
        return;
    }
    exitArmed = true;
    DataCenter::shareInstance()->callJni("showTost", userText::pressBackAgainToExit());
    // Two seconds after the first press the arming lapses, so a later press counts as a first one
    // and shows the hint again.
    scheduleOnce([this](float) { setExitValue(); }, "setExitValue", kExitWindowSeconds);
}

void HomeLayer::moveFocus(FocusDirection direction) {
    if (!focusItem) return;
    // A link of kNone is an ordinary edge of the map and passes silently. Every point in
    // kFocusPoints has a right link, and a failed move that way is logged.
    if (!moveFocusTo(this, focusItem, focusItem->link(direction)) && direction == FocusDirection::Right)
        engine::log("toRight NULL");
}

void HomeLayer::toConfirm() {
    if (!focusItem) return;
    // Focus tags follow the rows on screen, not the crate tags, so kConfirmedButton translates.
    // Focus 203 gives index 3, whose entry at position 2 is 20, the flowers.
    const int index = focusItem->getTag() - kFirstFocusTag;
    if (index == 0) {
        lanuageBtClick(languageToggle);
        return;
    }
    engine::Node* menu = getChildByTag(kMenuTag);
    if (index >= 1 && index <= kCategoryCount && menu)
        onButtonClick(menu->getChildByTag(kConfirmedButton[index - 1]));
}
