/*
 * Switches screens: runSceneWithId records the wanted type, has createSceneOfType build the scene
 * and hands it to the director, which replaces a running scene or starts the first one.
 */
#include "commonClasses/Common/AppManager.h"

#include "commonClasses/Common/GameServices.h"
#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"

AppManager* AppManager::shareInstance() {
    return GameServices::shared().get<AppManager>();
}

bool AppManager::init() {
    currentSceneType = SceneType(0);
    MainPlaySceneID = PlantType(0);
    return true;
}

void AppManager::runSceneWithId(SceneType type) {
    runSceneWithId(type, PlantType(0));
}

void AppManager::runSceneWithId(SceneType type, PlantType plant) {
    const SceneType previous = currentSceneType;
    // Set before the scene is built, so that code running during the build already reads the new
    // type; a null scene puts the previous one back.
    currentSceneType = type;
    if (type == kSceneTypeMainPlay) MainPlaySceneID = plant;
    engine::Scene* scene = createSceneOfType(type);
    if (!scene) {
        engine::log("AppManager: no scene for type %d", int(type));
        currentSceneType = previous;
        return;
    }
    engine::Director* director = engine::Director::shared();
    if (director->getRunningScene())
        director->replaceScene(scene);
    else
        director->runWithScene(scene);
}
