/*
 * Ends the game's services in a fixed order and swaps in a new setup.
 */
#include "commonClasses/Common/GameServices.h"

#include <utility>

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

void GameServices::start(GameSetup setup) {
    // Services ended here still see the old setup, as it is replaced afterwards.
    reset();
    setup_ = std::move(setup);
}
