/*
 * Starts the game by giving DataCenter its server base and running an AppDelegate held here, hands
 * that object out, and clears it with the singletons for tests.
 */
#include "commonClasses/Common/GameLauncher.h"

#include <memory>

#include "commonClasses/Common/AppDelegate.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"

namespace {
// Kept for the whole process: the platform reports background and foreground to it.
std::unique_ptr<AppDelegate> application;
}  // namespace

void launchFlorimoGame(const std::string& serverBase) {
    DataCenter::setServerBase(serverBase);
    // Dropped first because a plain assignment would construct the new delegate while the old one
    // still existed.
    application.reset();
    application = std::make_unique<AppDelegate>();
    application->applicationDidFinishLaunching();
}

AppDelegate* launchedFlorimoGame() {
    return application.get();
}

void resetFlorimoGameForTesting() {
    // The delegate goes before the singletons it may use.
    application.reset();
    AppManager::resetForTesting();
    AppPreference::resetForTesting();
    AudioManager::resetForTesting();
    DataCenter::resetForTesting();
    DataCenter::setServerBase("http://127.0.0.1:8765");
}
