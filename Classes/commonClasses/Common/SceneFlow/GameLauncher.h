// The one door from the desktop program into the game.
#pragma once

#include <string>
#include <vector>

// Sets DataCenter's server base, makes the application object (kept for the process) and
// reports the launch to it, which runs the welcome scene.
void launchFlorimoGame(const std::string& serverBase);

// The application object made by launchFlorimoGame, or null.
class AppDelegate;
AppDelegate* launchedFlorimoGame();

// The program ends: drops the application object and every game singleton; a download still
// running is cancelled and its workers joined first.
void endFlorimoGame();

// Tests: endFlorimoGame, and the server base set to the test's own, so the next test starts clean
// and never reaches a server it did not name, launched or not.
void resetFlorimoGameForTesting(const std::string& serverBase);

// A content pack is being fetched or unpacked (the download queue is not idle).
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
