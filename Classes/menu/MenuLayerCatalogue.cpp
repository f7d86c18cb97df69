// The catalogue operations of the plant menu: names, series, file names and presence probes.
#include <cstdio>
#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/Plants.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/value.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"

namespace {

// A miss is logged with the caller's name in `operation` and still comes back as null, so each
// caller has to test the result before reading a field.
const PlantEntry* plantOrLog(int tag, int index, const char* operation) {
    const PlantEntry* plant = findPlantEntry(tag, index);
    if (!plant) engine::log("MenuLayer::%s: no plant %d in category %d", operation, index, tag);
    return plant;
}

// The first test keeps out a category whose two series are equal (tag 14): there no index counts
// as second series. `index` is not checked against the category's count here.
bool isSecondSeries(const PlantCategory& category, int index) {
    return category.secondSeries != category.firstSeries && index >= category.firstSeriesCount;
}

bool canOpen(const std::string& path) {
    return engine::FileUtils::isContentFile(path);
}

std::string withoutUnderscores(const char* stem) {
    return DataCenter::replaceStr(stem, "_", "", -1);
}

}  // namespace

// Both series of a category map to one tag. The pairs repeat kPlantCategories by hand, so a change
// there has to be made here too.
int MenuLayer::getMenuOptinTag(PlantOption option) {
    switch (option) {
        case kPlantOptionVegetable1:
        case kPlantOptionVegetable2:
            return 10;
        case kPlantOptionFruit1:
        case kPlantOptionFruit2:
            return 11;
        case kPlantOptionFlower1:
        case kPlantOptionFlower2:
            return 12;
        case kPlantOptionCrops1:
        case kPlantOptionCrops2:
            return 13;
        case kPlantOptionQuelite:
            return 14;
    }
    // Reached only by a value that matches no case.
    return 10;
}

int MenuLayer::getCountOfPlant(int tag) {
    const PlantCategory* category = findPlantCategory(tag);
    return category ? category->count : 0;
}

// An unknown tag answers kPlantOptionQuelite, so the result alone does not show that the category
// exists.
PlantOption MenuLayer::getTypeOfPlant(int tag, int index) {
    const PlantCategory* category = findPlantCategory(tag);
    if (!category) return kPlantOptionQuelite;
    return isSecondSeries(*category, index) ? category->secondSeries : category->firstSeries;
}

// The number restarts at 0 in the second series: with 8 plants in the first, index 7 gives 7 and
// index 9 gives 1.
PlantType MenuLayer::getPlantTag(int tag, int index) {
    const PlantCategory* category = findPlantCategory(tag);
    if (!category) return PlantType(0);
    return PlantType(isSecondSeries(*category, index) ? index - category->firstSeriesCount : index);
}

const char* MenuLayer::getPlantName(int tag, int index) {
    const PlantEntry* plant = plantOrLog(tag, index, "getPlantName");
    if (!plant) return "";
    return DataCenter::shareInstance()->language == 0 ? plant->englishName : plant->chineseName;
}

const char* MenuLayer::getPlantImageName(int tag, int index, PlantOption) {
    const PlantEntry* plant = plantOrLog(tag, index, "getPlantImageName");
    if (!plant) return "";
    // Stems "a_", "b" and "" give "c_ab_anniu.png". The text belongs to a pooled string, so a
    // caller that keeps it longer must copy it.
    return engine::String::createWithFormat("c_%s%s%s_anniu.png",
                                            withoutUnderscores(plant->syllableStems[0]).c_str(),
                                            withoutUnderscores(plant->syllableStems[1]).c_str(),
                                            withoutUnderscores(plant->syllableStems[2]).c_str())
        ->getCString();
}

const char* MenuLayer::getLoadImageName(int tag, int index, PlantOption option) {
    const PlantCategory* category = findPlantCategory(tag);
    const PlantEntry* plant = plantOrLog(tag, index, "getLoadImageName");
    if (!category || !plant) return "";
    std::string folder = std::string("Images/") + AppPreference::getOptionName(option);
    // Callers may pass the category's first series for any index: a folder ending in "1" becomes
    // the one ending in "2". This runs before the stem is added, so digits in the file name stay
    // as they are.
    if (isSecondSeries(*category, index)) folder = DataCenter::replaceStr(folder, "1", "2", -1);
    // The plant's folder drops the underscores, the file keeps them: stem "a_b" gives
    // "ab/a_b1.png".
    return engine::String::createWithFormat("%s/%s/%s1.png", folder.c_str(),
                                            withoutUnderscores(plant->pictureStem).c_str(),
                                            plant->pictureStem)
        ->getCString();
}

bool MenuLayer::checkIsExitPlantImage(int tag, int index, PlantOption option) {
    if (picturesShipWithApp(getTypeOfPlant(tag, index), int(getPlantTag(tag, index)))) return true;
    const std::string name = getLoadImageName(tag, index, option);
    // No such plant: without this return the probe would be the bare save path.
    if (name.empty()) return false;
    return canOpen(DataCenter::shareInstance()->getSavePath() + name);
}

bool MenuLayer::checkIsExitSound(int tag, int index) {
    // The vegetable1 voices ship with the app.
    if (tag == 10 && index <= 7) return true;
    // Needed because getTypeOfPlant answers a real series even for an unknown tag, whose voices
    // would then be probed instead.
    if (!findPlantCategory(tag)) return false;
    // One file of a series' voice pack stands for the whole pack.
    const std::string probe =
        std::string("Sound/") + AppPreference::getOptionName(getTypeOfPlant(tag, index)) + "/guo.mp3";
    return canOpen(DataCenter::shareInstance()->getSavePath() + probe);
}
