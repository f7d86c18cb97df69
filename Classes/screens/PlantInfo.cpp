#include "screens/PlantInfo.h"

#include <memory>

PlantInfo* PlantInfo::create(int left, int right, int up, int down, PlantOption option, PlantType plant) {
    std::unique_ptr<PlantInfo> marker(new PlantInfo());
    if (!marker->init(left, right, up, down, option, plant)) return nullptr;
    return engine::autoreleased(marker.release());
}

bool PlantInfo::init(int leftLink, int rightLink, int upLink, int downLink, PlantOption series,
                     PlantType plant) {
    if (!Sprite::init()) return false;
    left = leftLink;
    right = rightLink;
    up = upLink;
    down = downLink;
    option = series;
    plantType = plant;
    return true;
}
