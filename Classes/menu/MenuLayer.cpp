// The plant menu as a stand-in: a home button, the Back key and one text button per plant of the
// shown category. The catalogue operations live in MenuLayerCatalogue.cpp.
#include "menu/MenuLayer.h"

#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"

namespace {
constexpr const char* kFont = "Thonburi";
constexpr int kPlantButtonTagBase = 100;
constexpr int kPlantLayerTag = 201;
constexpr engine::Color3B kNameColor{103, 67, 14};

engine::MenuItemLabel* textButton(const std::string& text, float size, engine::MenuItem::Callback callback) {
    engine::Label* label = engine::Label::create(text, kFont, size);
    label->setColor(kNameColor);
    return engine::MenuItemLabel::create(label, std::move(callback));
}

// Centre of an item whose top-left corner is at (x, y).
void placeTopLeft(engine::Node* item, float x, float y) {
    const engine::Size size = item->getContentSize();
    item->setPosition(x + size.width / 2, y - size.height / 2);
}
}  // namespace

MenuLayer* MenuLayer::create() {
    return engine::createWithInit<MenuLayer>();
}

MenuLayer::~MenuLayer() = default;

bool MenuLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    setKeypadEnabled(true);
    addChild(engine::LayerColor::create({96, 202, 235, 255}, kDesignWidth, kDesignHeight), -1);

    auto* home = textButton(DataCenter::shareInstance()->language == 0 ? "Home" : "主页", 36,
                            [this](engine::Node* item) { homeBtClickHandler(item); });
    placeTopLeft(home, 20.67f, 704);
    engine::Menu* homeMenu = engine::Menu::create({home});
    homeMenu->setPosition(0, 0);
    addChild(homeMenu);

    shownCategory = getMenuOptinTag(AppPreference::shareInstance()->currentOption);
    initPlantBt();
    return true;
}

void MenuLayer::initPlantBt() {
    removeChildByTag(kPlantLayerTag);
    engine::Layer* plantLayer = engine::Layer::create();
    plantLayer->setContentSize(engine::Size(kDesignWidth, kDesignHeight));
    std::vector<engine::MenuItem*> buttons;
    const bool chinese = DataCenter::shareInstance()->language != 0;
    for (int k = 0; k < getCountOfPlant(shownCategory); ++k) {
        auto* button = textButton(getPlantName(shownCategory, k), chinese ? 27 : 23,
                                  [this](engine::Node* item) { plantClickHandler(item); });
        button->setTag(kPlantButtonTagBase + k);
        placeTopLeft(button, 188 + 167.0f * float(k % 6), 571 - 180.0f * float(k / 6));
        buttons.push_back(button);
    }
    engine::Menu* menu = engine::Menu::createWithArray(buttons);
    menu->setPosition(0, 0);
    plantLayer->addChild(menu, 0, 200);
    addChild(plantLayer, 0, kPlantLayerTag);
}

void MenuLayer::onExit() {
    AudioManager::shareInstance()->stopBackgroundMusic();
    SceneScaleLayer::onExit();
}

void MenuLayer::keyBackClicked() {
    AppManager::shareInstance()->runSceneWithId(kSceneTypeHome);
}

void MenuLayer::homeBtClickHandler(engine::Node*) {
    AppPreference::shareInstance()->setLoadSceneType(kSceneTypeHome);
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
}

void MenuLayer::plantClickHandler(engine::Node* item) {
    if (!item) return;
    const int k = item->getTag() - kPlantButtonTagBase;
    const PlantOption series = getTypeOfPlant(shownCategory, k);
    AppPreference* preference = AppPreference::shareInstance();
    preference->setLoadSceneType(kSceneTypeMainPlay);
    AppManager::shareInstance()->setMainPlaySceneID(getPlantTag(shownCategory, k));
    preference->currentOption = series;
    if (preference->stringsOption != series) preference->initXML();
    if (!checkIsExitPlantImage(shownCategory, k, series) || !checkIsExitSound(shownCategory, k))
        engine::log("MenuLayer: packs of %s are not on the device yet", getPlantName(shownCategory, k));
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
}
