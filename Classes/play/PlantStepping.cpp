// Stepping to the previous or next plant of the category's ring: the plant buttons' tags name the
// target; its pictures must be on the device before the play screen is rebuilt for it.
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/Plants.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/log.h"
#include "play/PanelTables.h"
#include "play/PlayLayer.h"

namespace {
// Which series folder checkExitImage looks in.
constexpr int kFolderOfThisSeries = 0;
constexpr int kFolderOfSecondSeries = 1;  // the series name with "1" made "2"
constexpr int kFolderOfFirstSeries = 2;   // the series name with "2" made "1"
}  // namespace

// In a paired series a tag just past an end means the sibling series: -1 on the previous button,
// and on the next button 0 in the first half or plantCount() in the second. In a second half of 10
// plants, next with tag 10 gives index 0 of the first half. Other tags are taken as an index in
// the current series.
PlayLayer::StepTarget PlayLayer::stepTarget(int tag, bool next) const {
    const SeriesInfo& own = series();
    const bool paired = own.neighbours == kNeighboursFromFrame;
    bool toSibling = false;
    if (paired && !next && tag == -1) toSibling = true;
    if (paired && next && ((own.half == 1 && tag == 0) || (own.half == 2 && tag == own.plantCount())))
        toSibling = true;
    if (!toSibling) return {option_, tag, kFolderOfThisSeries};
    const PlantOption sibling = siblingSeries(option_);
    // Forward enters the sibling at its first plant, backward at its last: a sibling of 10 plants
    // gives index 9.
    const int index = next ? 0 : seriesInfo(sibling).plantCount() - 1;
    return {sibling, index, own.half == 1 ? kFolderOfSecondSeries : kFolderOfFirstSeries};
}

void PlayLayer::prePlantClickHandler(engine::Node* node) {
    DataCenter::shareInstance()->sendUmengEvent("Forward_Plant");
    stepToPlant(node, false);
}

void PlayLayer::nextPlantClickHandler(engine::Node* node) {
    DataCenter::shareInstance()->sendUmengEvent("next_Plant");
    stepToPlant(node, true);
}

void PlayLayer::stepToPlant(engine::Node* button, bool next) {
    if (!button) {
        engine::log("%s: a plant button without its button; staying", series().layerClass);
        return;
    }
    const StepTarget target = stepTarget(button->getTag(), next);
    const PlantEntry* entry = findPlantOfSeries(target.series, PlantType(target.index));
    if (!entry) {
        engine::log("%s: no plant %d in %s to step to; staying", series().layerClass, target.index + 1,
                    AppPreference::getOptionName(target.series));
        return;
    }
    // The overlay and the toasts name the pack in the screen's language.
    const char* shownName =
        DataCenter::shareInstance()->language == 0 ? entry->englishName : entry->chineseName;
    if (!picturesShipWithApp(target.series, target.index) &&
        !checkExitImage(entry->pictureStem, shownName, target.folderSelector)) {
        engine::log("%s: %s not on the device yet; staying", series().layerClass, entry->chineseName);
        return;
    }
    AppPreference::shareInstance()->currentOption = target.series;
    const PanelSeriesRow& row = panelSeriesRow(option_);
    if (next && row.nextStopsMusic) AudioManager::shareInstance()->stopBackgroundMusic();
    AppManager::shareInstance()->setMainPlaySceneID(PlantType(target.index));
    engine::log("%s: to %s plant %d", series().layerClass, AppPreference::getOptionName(target.series),
                target.index + 1);
    if (row.leavesDirectly)
        AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
    else
        recyleResources(kSceneTypeLoading, "");
}
