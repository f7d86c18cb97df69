#include "commonClasses/Common/GameServices.h"

GameServices& GameServices::shared() {
    static GameServices* services = new GameServices();
    return *services;
}

void GameServices::reset() {
    appManager.reset();
    appPreference.reset();
    audioManager.reset();
    dataCenter.reset();
}
