// The one door from the desktop program into the game.
#pragma once

#include <string>
#include <vector>

// What the program gives the game, when its world starts: every game singleton is ended, and
// those made from now on fetch the content packs from `serverBase` (scheme, host and port; a
// final "/" is allowed; or "file://" and a local folder holding the packs as the server's
// /tv/ploven/ does; empty: no server, nothing is fetched).
void setUpFlorimoGame(const std::string& serverBase);

// Makes the application object (kept for the process) and reports the launch to it, which runs
// the welcome scene.
void launchFlorimoGame();

// The application object made by launchFlorimoGame, or null.
class AppDelegate;
AppDelegate* launchedFlorimoGame();

// The program ends: drops the application object and every game singleton (a download still
// running is cancelled and its workers joined first), and forgets the setup.
void endFlorimoGame();

// A content pack is being fetched or unpacked (the download queue is not idle), or the server's
// index is being read for packs that changed.
bool florimoDownloading();

// The nine series' names, as AppPreference::getOptionName gives them, in PlantOption order.
std::vector<std::string> florimoSeriesNames();
// The plant count of a series named as AppPreference::getOptionName gives it; -1 for no such series.
int florimoSeriesPlantCount(const std::string& seriesName);
// The language of the game, "zh" or "en", as the home screen's language button sets it; false
// (logged, nothing changed) for any other text. Call after launchFlorimoGame.
bool setFlorimoLanguage(const std::string& language);
// Starts on a plant's play screen: sets the current series and plant and goes through the loading
// screen as the plant menu does. False (logged) for an unknown series or a plant out of range.
bool openFlorimoPlant(const std::string& seriesName, int plantIndex);
// The packs a plant's play screen needs that are not in the storage folder, as the content server
// names them below /tv/ploven/ ("images/fruit2/pear.zip", "sound/fruit2.zip"); empty when all
// are there or the plant is unknown. Call after launchFlorimoGame.
std::vector<std::string> florimoMissingPacks(const std::string& seriesName, int plantIndex);
