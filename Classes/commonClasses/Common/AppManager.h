// The scene switcher: every screen change goes through runSceneWithId.
#pragma once

#include "commonClasses/Common/GameTypes.h"

namespace engine {
class Scene;
}

// A fresh scene of `type` (autoreleased), or null for a type outside 1..5 or a scene that cannot be
// built. The scene classes define it (SceneFlow/Scenes.cpp): they build every screen, so the
// switcher knows scene types, never screens.
engine::Scene* createSceneOfType(SceneType type);

class AppManager final {
  public:
    static AppManager* shareInstance();

    bool init();  // both fields 0

    void runSceneWithId(SceneType type);  // plant 0
    // Builds a fresh scene of `type` (storing `plant` first for the play scene) and replaces the
    // running one at once. A type outside 1..5 or a scene that cannot be built changes nothing.
    void runSceneWithId(SceneType type, PlantType plant);

    PlantType getMainPlaySceneID() const { return MainPlaySceneID; }
    void setMainPlaySceneID(PlantType plant) { MainPlaySceneID = plant; }
    // The type of the scene last started; 0 before the first one.
    SceneType getCurrentSceneType() const { return currentSceneType; }

    AppManager(const AppManager&) = delete;
    AppManager& operator=(const AppManager&) = delete;

  private:
    friend class GameServices;  // makes the one instance
    AppManager() = default;

    SceneType currentSceneType = SceneType(0);
    PlantType MainPlaySceneID = PlantType(0);
};
