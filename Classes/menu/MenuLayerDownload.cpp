// The plant menu's download side: which packs to queue, and the overlay a screen shows while the
// pack it needs is fetched. The queue and the transfers belong to DataCenter, the overlay to
// DownloadLayer.
#include <optional>
#include <utility>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "download/overlay/DownloadLayer.h"
#include "engine/log.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"

namespace {
// The request for the picture pack of plant `index` of category `tag`, named as the menu names it;
// nothing for a plant the category does not have.
std::optional<PackRequest> picturePack(int tag, int index) {
    const PlantEntry* plant = findPlantEntry(tag, index);
    if (!plant) return std::nullopt;
    return DataCenter::shareInstance()->packRequest(plant->picturePack, MenuLayer::getPlantName(tag, index));
}
}  // namespace

void MenuLayer::toDownLoadImageAndSound() {
    DataCenter* data = DataCenter::shareInstance();
    data->downLoadSound(5, 2);
    toDownLoad(14, kPlantOptionQuelite);
    toDownLoad(13, kPlantOptionCrops1);
    toDownLoad(12, kPlantOptionFlower1);
    toDownLoad(11, kPlantOptionFruit1);
    toDownLoad(10, kPlantOptionVegetable1);
    data->downLoadSound(5, 1);
    data->startDownLoad();
}

void MenuLayer::toDownLoad(int tag, PlantOption firstSeries) {
    const PlantCategory* category = findPlantCategory(tag);
    if (!category) {
        engine::log("MenuLayer::toDownLoad: no category %d", tag);
        return;
    }
    std::vector<PackRequest> missing;
    for (int k = 0; k < category->count; ++k) {
        if (checkIsExitPlantImage(tag, k, firstSeries)) continue;
        if (std::optional<PackRequest> pack = picturePack(tag, k)) missing.push_back(std::move(*pack));
    }
    // From the last plant to the first, so the first is served first.
    for (auto pack = missing.rbegin(); pack != missing.rend(); ++pack)
        DataCenter::shareInstance()->download(*pack);
}

void MenuLayer::toOneDownLoad(int index, int) {
    DataCenter* data = DataCenter::shareInstance();
    if (std::optional<PackRequest> pack = picturePack(shownCategory, index)) data->download(std::move(*pack));
    data->startDownLoad();
    DownloadLayer::openOver(this, this, focusItem);
}
