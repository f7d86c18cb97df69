// Starts the game once the platform is ready, and the road the program plays headless by default.
#include "commonClasses/Common/GameLauncher.h"
#include "engine/log.h"
#include "launcher.h"

namespace app {

// By the time the packs are checked, the game is already launched and its language set. A false
// return therefore means a running game whose plant was not opened, and `error` is written only
// then.
bool launchGame(const Options& options, std::string& error) {
    launchFlorimoGame(options.server);
    setFlorimoLanguage(options.language);
    // An empty series means no plant was asked for; `openIndex` is then its default 0 and must not
    // be read as a choice.
    if (options.openSeries.empty()) return true;
    // The plant menu would fetch them first; straight onto the play screen they would be blanks.
    const std::vector<std::string> missing = florimoMissingPacks(options.openSeries, options.openIndex);
    if (!missing.empty()) {
        // The message is one line: two missing packs a and b for vegetable1 0 give "--open
        // vegetable1 0 needs packs ... : a b (the plant menu ...)".
        error = "florimo: --open " + options.openSeries + " " + std::to_string(options.openIndex) +
                " needs packs that are not in the storage folder " + options.storage + ":";
        // Each name brings its own leading space, so the list joins on to the colon without a
        // special first case.
        for (const std::string& pack : missing) error += " " + pack;
        error += " (the plant menu fetches them from the content server)";
        return false;
    }
    // Validated when the options were read; a plant menu pick does the same.
    openFlorimoPlant(options.openSeries, options.openIndex);
    return true;
}

void endGame() {
    endFlorimoGame();
}

bool gameDownloading() {
    return florimoDownloading();
}

// Adjacent literals join into one string, so each command needs its own "\n" or it would run into
// the next line. Tap positions count from the bottom left. The steps depend on each other: a tap
// only hits its button if the earlier taps and waits have brought up that screen, so changing one
// wait can shift everything after it.
std::string builtInRoad() {
    return "# The demo road: welcome, home, the vegetables and every pack fetched, the cucumber grown to\n"
           "# harvest, home.\n"
           "wait 1\n"
           "shot road_01_welcome.png\n"
           "wait 2\n"
           "shot road_02_home.png\n"
           "# closes the first-start message box, or presses the vegetables button\n"
           "tap 640 360\n"
           "wait 1\n"
           "shot road_03_loading.png\n"
           "wait 3\n"
           "shot road_04_menu.png\n"
           "# the menu fetches every missing pack in the background; their badges go one by one\n"
           "downloads 300\n"
           "wait 1\n"
           "shot road_05_menu_fetched.png\n"
           "# the cucumber, first plant of the vegetables\n"
           "tap 210 557\n"
           "wait 3.5\n"
           "shot road_06_play.png\n"
           "wait 2\n"
           "# the upper tool, once a stage: fertilizer three times, insecticide, hand, harvest tool\n"
           "tap 1205 578\n"
           "wait 3\n"
           "tap 1205 578\n"
           "wait 3\n"
           "tap 1205 578\n"
           "wait 3\n"
           "shot road_07_pest.png\n"
           "tap 1205 578\n"
           "wait 3\n"
           "tap 1205 578\n"
           "wait 3\n"
           "tap 1205 578\n"
           "wait 3.5\n"
           "shot road_08_grown.png\n"
           "back\n"
           "wait 3.5\n"
           "shot road_09_home_again.png\n"
           "quit\n";
}

}  // namespace app
