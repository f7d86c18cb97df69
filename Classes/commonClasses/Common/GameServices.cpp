/*
 * Builds the process-wide service holder on first call and empties its slots in fixed order.
 */
#include "commonClasses/Common/GameServices.h"

GameServices& GameServices::shared() {
    static GameServices* services = new GameServices();
    return *services;
}

void GameServices::reset() {
    forget<AppManager>();
    forget<AppPreference>();
    forget<AudioManager>();
    forget<DataCenter>();
}
