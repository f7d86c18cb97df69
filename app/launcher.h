// What the program starts once the platform is ready: the game (or, until it exists, a demo).
#pragma once

#include <string>

#include "options.h"

namespace app {

// Builds and runs the first scene. The director, renderer, sound engine and host are set up.
// False, with the message in `error`, when --open names a plant whose packs are not stored.
bool launchGame(const Options& options, std::string& error);
// Ends what the game keeps running between frames (downloads), before the host goes.
void endGame();
// A content pack is being fetched or unpacked.
bool gameDownloading();
// The road played headless when no script is given (script format of --script).
std::string builtInRoad();

}  // namespace app
