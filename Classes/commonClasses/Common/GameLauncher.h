// The one door from the desktop program into the game.
#pragma once

#include <string>

// Sets DataCenter's server base, makes the application object (kept for the process) and
// reports the launch to it, which runs the welcome scene.
void launchFlorimoGame(const std::string& serverBase);

// The application object made by launchFlorimoGame, or null.
class AppDelegate;
AppDelegate* launchedFlorimoGame();

// Tests: drops the application object and every game singleton so the next test starts clean.
void resetFlorimoGameForTesting();
