// The plant menu's download side: which packs to queue, and the overlay a screen shows while the
// pack it needs is fetched. The queue and the transfers belong to DataCenter, the overlay to
// DownloadLayer.
#include <string>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "download/overlay/DownloadLayer.h"
#include "engine/log.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"

namespace {

struct PackRequest {
    std::string address;
    std::string path;
    std::string text;
    std::string probe;  // from the storage folder
};

// A plant's picture pack, named after the file part of its probe path ("carrot_1.png" -> carrot.zip),
// which is given from the storage folder.
PackRequest picturePack(const std::string& probePath, PlantOption series, const char* text) {
    const std::string file = probePath.substr(probePath.rfind('/') + 1);
    const std::string zip =
        DataCenter::replaceStr(DataCenter::replaceStr(file, "_1.png", "", -1), "_", "", -1) + ".zip";
    const std::string folder = std::string(AppPreference::getOptionName(series)) + "/";
    return {DataCenter::getDownloadBaseAddress() + "images/" + folder + zip, "Images/" + folder + zip,
            text ? text : "", probePath};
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
        const PlantOption series = getTypeOfPlant(tag, k);
        missing.push_back(picturePack(getLoadImageName(tag, k, firstSeries), series, getPlantName(tag, k)));
    }
    // From the last plant to the first, so the first is served first.
    for (auto pack = missing.rbegin(); pack != missing.rend(); ++pack)
        DataCenter::shareInstance()->download(pack->address, pack->path, true, pack->text.c_str(),
                                              pack->probe);
}

void MenuLayer::toOneDownLoad(int index, int) {
    DataCenter* data = DataCenter::shareInstance();
    const PlantOption series = AppPreference::shareInstance()->currentOption;
    const PackRequest pack = picturePack(getLoadImageName(shownCategory, index, series), series,
                                         getPlantName(shownCategory, index));
    data->download(pack.address, pack.path, true, pack.text.c_str(), pack.probe);
    data->startDownLoad();
    DownloadLayer::openOver(this, this, focusItem);
}
