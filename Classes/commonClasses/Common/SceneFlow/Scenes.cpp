/*
 * Builds the game's scenes, each a thin holder around one layer. createSceneOfType picks the scene
 * class by number, and the scene's init() makes its layer and hands it to holdLayer, whose result
 * becomes the result of init(). The play scene takes its series from AppPreference and its plant
 * from AppManager, so both must be set before it is created. The series then indexes a table of
 * factory functions, one for each play layer class.
 */
#include "commonClasses/Common/SceneFlow/Scenes.h"

#include <iterator>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/TableOrder.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/log.h"
#include "menu/HomeLayer.h"
#include "menu/MenuLayer.h"
#include "play/MainPlayLayers.h"
#include "screens/LoadingLayer.h"
#include "screens/ZelkinLayer.h"

namespace {

// Adds `layer` as the scene's only child; false when the layer could not be built.
bool holdLayer(engine::Scene* scene, engine::Node* layer, const char* what) {
    // The null check lets callers pass a create() result straight in; `what` names the scene in
    // the log.
    if (!layer) {
        engine::log("%s: its layer could not be built", what);
        return false;
    }
    scene->addChild(layer);
    return true;
}

// Making a play layer takes two steps, as create() is not given the plant. Returning the base Node
// pointer gives every instance the same signature, which lets their addresses sit in one table.
template <class PlayLayer>
engine::Node* createPlayLayer(PlantType plant) {
    PlayLayer* layer = PlayLayer::create();
    if (layer) layer->initWithPlantType(plant);
    return layer;
}

struct PlayLayerRow {
    PlantOption option;
    engine::Node* (*make)(PlantType plant);  // a new play layer of the series' class, autoreleased
};

// clang-format off
constexpr PlayLayerRow kPlayLayers[] = {
    {kPlantOptionVegetable1,  &createPlayLayer<MainPlayLayerVegetables1>},
    {kPlantOptionVegetable2,  &createPlayLayer<MainPlayLayerVegetable2>},
    {kPlantOptionFruit1,      &createPlayLayer<MainPlayLayerFruit1>},
    {kPlantOptionFruit2,      &createPlayLayer<MainPlayLayerFruit2>},
    {kPlantOptionFlower1,     &createPlayLayer<MainPlayLayerFlower1>},
    {kPlantOptionFlower2,     &createPlayLayer<MainPlayLayerFlower2>},
    {kPlantOptionCrops1,      &createPlayLayer<MainPlayLayerCrop1>},
    {kPlantOptionCrops2,      &createPlayLayer<MainPlayLayerCrops2>},
    {kPlantOptionQuelite,     &createPlayLayer<MainPlayLayerQuelite>},
};
// clang-format on
static_assert(std::size(kPlayLayers) == kPlantOptionCount, "one row a series");
// The lookup below uses the option itself as the row number, so a swapped row would open another
// series' screen. A new PlantOption needs its row at the matching position.
static_assert(rowsInEnumOrder(kPlayLayers, &PlayLayerRow::option), "rows in PlantOption order");

engine::Node* createPlayLayerOfSeries(PlantOption option, PlantType plant) {
    // The range check guards the table access. For a value such as 9 the null result reaches
    // holdLayer, and the scene's init() fails.
    if (isSeries(option)) return kPlayLayers[option].make(plant);
    engine::log("MainPlayScene: no play layer for series %d", int(option));
    return nullptr;
}

}  // namespace

HomeLayerScene* HomeLayerScene::create() {
    return engine::createWithInit<HomeLayerScene>();
}

bool HomeLayerScene::init() {
    // The layer is created only once the base scene is ready, as && stops at the first failure.
    return Scene::init() && holdLayer(this, HomeLayer::create(), "HomeLayerScene");
}

MainMenuScene* MainMenuScene::create() {
    return engine::createWithInit<MainMenuScene>();
}

bool MainMenuScene::init() {
    if (!Scene::init() || !holdLayer(this, MenuLayer::create(), "MainMenuScene")) return false;
    AppPreference* preference = AppPreference::shareInstance();
    // The flag is cleared after the layer is held and the music started, so a menu that fails to
    // build leaves it set for the next one. Later menus skip this block and leave the music alone.
    if (preference->getIsFirstStart()) {
        AudioManager::shareInstance()->playBackgroundMusic(AppPreference::shareInstance()->currentOption,
                                                           "bg.mp3", true);
        preference->setIsFirstStart(false);
    }
    return true;
}

MainPlayScene* MainPlayScene::create() {
    return engine::createWithInit<MainPlayScene>();
}

bool MainPlayScene::init() {
    if (!Scene::init()) return false;
    const PlantType plant = AppManager::shareInstance()->getMainPlaySceneID();
    const PlantOption option = AppPreference::shareInstance()->currentOption;
    engine::log("MainPlaySceneID = %d", int(plant));
    engine::log("option = %d", int(option));
    return holdLayer(this, createPlayLayerOfSeries(option, plant), "MainPlayScene");
}

LoadingScene* LoadingScene::create() {
    return engine::createWithInit<LoadingScene>();
}

bool LoadingScene::init() {
    return Scene::init() && holdLayer(this, LoadingLayer::create(), "LoadingScene");
}

engine::Scene* createSceneOfType(SceneType type) {
    // Values outside the enum, such as 6, match no case and fall through to the null return.
    switch (type) {
        case kSceneTypeMainMenu:
            return MainMenuScene::create();
        case kSceneTypeHome:
            return HomeLayerScene::create();
        case kSceneTypeMainPlay:
            return MainPlayScene::create();
        case kSceneTypeLoading:
            return LoadingScene::create();
        case kSceneTypeWelcome:
            return ZelkinLayer::scene();
    }
    return nullptr;
}
