/*
 * Starts and ends the game for the desktop program, and lets it steer and query the running game
 * by series name and plant index. The setup goes to GameServices first, then the launch makes the
 * one AppDelegate held here. The later calls turn a series name into a PlantOption through
 * AppPreference and work on the shared singletons. Ending drops the delegate and restarts the
 * services with an empty setup.
 */
#include "commonClasses/Common/SceneFlow/GameLauncher.h"

#include <memory>

#include "commonClasses/Common/AppDelegate.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/GameServices.h"
#include "commonClasses/Common/Plants.h"
#include "engine/log.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"

namespace {
// Kept for the whole process: the platform reports background and foreground to it.
std::unique_ptr<AppDelegate> application;
}  // namespace

void setUpFlorimoGame(const std::string& serverBase) {
    // The delegate goes first, so it never outlives the services that start() tears down.
    application.reset();
    GameServices::shared().start({serverBase});
}

void launchFlorimoGame() {
    application.reset();
    application = std::make_unique<AppDelegate>();
    application->applicationDidFinishLaunching();
}

AppDelegate* launchedFlorimoGame() {
    return application.get();
}

void endFlorimoGame() {
    application.reset();
    GameServices::shared().start({});
}

bool florimoDownloading() {
    // Answers before touching DataCenter, since shareInstance() would otherwise create the service
    // just to report that nothing is running.
    if (!application) return false;
    const DataCenter* data = DataCenter::shareInstance();
    return data->getIsLoading() || data->isReadingIndex();
}

std::vector<std::string> florimoSeriesNames() {
    std::vector<std::string> names;
    for (int option = 0; option < kPlantOptionCount; ++option)
        names.push_back(AppPreference::getOptionName(PlantOption(option)));
    return names;
}

int florimoSeriesPlantCount(const std::string& seriesName) {
    const int option = AppPreference::optionNamed(seriesName);
    // The negative option is caught here because plantCountOfSeries gives 0 for it, which would
    // hide an unknown name.
    return option < 0 ? -1 : plantCountOfSeries(PlantOption(option));
}

bool setFlorimoLanguage(const std::string& language) {
    if (language != "zh" && language != "en") {
        engine::log("setFlorimoLanguage: no language '%s' (zh or en); staying in %s", language.c_str(),
                    DataCenter::shareInstance()->getLangStr());
        return false;
    }
    // DataCenter stores the language as a number, 0 for English and 1 for Chinese. The match above
    // is exact, so "EN" is refused.
    DataCenter::shareInstance()->language = language == "en" ? 0 : 1;
    return true;
}

bool openFlorimoPlant(const std::string& seriesName, int plantIndex) {
    const int count = florimoSeriesPlantCount(seriesName);
    // Checked before any state is written, so a refused call leaves the current series, plant and
    // scene as they were.
    if (count < 0 || plantIndex < 0 || plantIndex >= count) {
        engine::log("openFlorimoPlant: no plant %d in series '%s'", plantIndex, seriesName.c_str());
        return false;
    }
    AppPreference* preference = AppPreference::shareInstance();
    preference->setLoadSceneType(kSceneTypeMainPlay);
    AppManager::shareInstance()->setMainPlaySceneID(PlantType(plantIndex));
    // Series and plant must both be in place before the play scene is built, because
    // MainPlayScene::init reads them from the singletons.
    preference->currentOption = PlantOption(AppPreference::optionNamed(seriesName));
    // The strings are loaded again just when those held belong to another series. The comparison
    // needs the new currentOption, so it follows the assignment.
    if (preference->stringsOption != preference->currentOption) preference->initXML();
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
    return true;
}

std::vector<std::string> florimoMissingPacks(const std::string& seriesName, int plantIndex) {
    const int option = AppPreference::optionNamed(seriesName);
    if (option < 0 || plantIndex < 0 || plantIndex >= plantCountOfSeries(PlantOption(option))) return {};
    // The plant as the menu sees it: its category and its place there, so the menu's probes answer.
    for (const PlantCategory& category : kPlantCategories) {
        int k = -1;
        if (category.firstSeries == option) k = plantIndex;
        // A second series follows the first in its category: with a firstSeriesCount of 8, its
        // plant 2 becomes k = 10. A category naming the same series twice keeps the place found
        // above.
        if (category.secondSeries == option && category.secondSeries != category.firstSeries)
            k = category.firstSeriesCount + plantIndex;
        if (k < 0) continue;
        const PlantEntry& plant = category.plants[k];
        std::vector<std::string> missing;
        if (!MenuLayer::checkIsExitPlantImage(category.tag, k, category.firstSeries))
            missing.push_back(plant.picturePack.key);
        if (!MenuLayer::checkIsExitSound(category.tag, k)) missing.push_back(plant.voicePack.key);
        return missing;
    }
    return {};
}
