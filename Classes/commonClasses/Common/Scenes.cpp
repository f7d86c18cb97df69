/*
 * Builds the home, menu, play and loading scenes, each around one layer. Every init() first
 * readies the base scene, then creates its layer and passes it to holdLayer, and a failure at
 * either step makes init() return false. The play scene depends on shared state: the plant comes
 * from AppManager and the series from AppPreference, both read once while it is being built.
 */
#include "commonClasses/Common/Scenes.h"

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/log.h"
#include "menu/HomeLayer.h"
#include "menu/MenuLayer.h"
#include "play/MainPlayLayers.h"
#include "screens/LoadingLayer.h"

namespace {

// Adds `layer` as the scene's only child; false when the layer could not be built.
bool holdLayer(engine::Scene* scene, engine::Node* layer, const char* what) {
    // Layer factories may give null, and stopping here keeps that null away from addChild.
    if (!layer) {
        engine::log("%s: its layer could not be built", what);
        return false;
    }
    scene->addChild(layer);
    return true;
}

// Shared by all nine series: create() makes the layer, and the plant is passed in a second step
// that is skipped when creation failed.
template <class PlayLayer>
engine::Node* createPlayLayer(PlantType plant) {
    PlayLayer* layer = PlayLayer::create();
    if (layer) layer->initWithPlantType(plant);
    return layer;
}

engine::Node* createPlayLayerOfSeries(PlantOption option, PlantType plant) {
    // The switch turns a runtime series into a compile-time layer class. Without a default case, a
    // value outside the enum, such as 9, drops to the log line and the null return, and
    // MainPlayScene::init then fails.
    switch (option) {
        case kPlantOptionVegetable1:
            return createPlayLayer<MainPlayLayerVegetables1>(plant);
        case kPlantOptionVegetable2:
            return createPlayLayer<MainPlayLayerVegetable2>(plant);
        case kPlantOptionFruit1:
            return createPlayLayer<MainPlayLayerFruit1>(plant);
        case kPlantOptionFruit2:
            return createPlayLayer<MainPlayLayerFruit2>(plant);
        case kPlantOptionFlower1:
            return createPlayLayer<MainPlayLayerFlower1>(plant);
        case kPlantOptionFlower2:
            return createPlayLayer<MainPlayLayerFlower2>(plant);
        case kPlantOptionCrops1:
            return createPlayLayer<MainPlayLayerCrop1>(plant);
        case kPlantOptionCrops2:
            return createPlayLayer<MainPlayLayerCrops2>(plant);
        case kPlantOptionQuelite:
            return createPlayLayer<MainPlayLayerQuelite>(plant);
    }
    engine::log("MainPlayScene: no play layer for series %d", int(option));
    return nullptr;
}

}  // namespace

HomeLayerScene* HomeLayerScene::create() {
    return engine::createWithInit<HomeLayerScene>();
}

bool HomeLayerScene::init() {
    return Scene::init() && holdLayer(this, HomeLayer::create(), "HomeLayerScene");
}

MainMenuScene* MainMenuScene::create() {
    return engine::createWithInit<MainMenuScene>();
}

bool MainMenuScene::init() {
    if (!Scene::init() || !holdLayer(this, MenuLayer::create(), "MainMenuScene")) return false;
    AppPreference* preference = AppPreference::shareInstance();
    // Runs for the first menu that is built successfully. Clearing the flag keeps later visits to
    // the menu from starting the music again.
    if (preference->getIsFirstStart()) {
        AudioManager::shareInstance()->playBackgroundMusic("bg.mp3", true);
        preference->setIsFirstStart(false);
    }
    return true;
}

MainPlayScene* MainPlayScene::create() {
    return engine::createWithInit<MainPlayScene>();
}

bool MainPlayScene::init() {
    if (!Scene::init()) return false;
    // These values are fixed for this scene's layer: changing the series or plant later has no
    // effect until another play scene is created.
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
