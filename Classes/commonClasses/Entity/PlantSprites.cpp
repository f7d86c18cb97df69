#include "commonClasses/Entity/PlantSprites.h"

#include "engine/log.h"

namespace {
// fruit1's plant starts as a plain sprite without the rest-frame defaults: none is left out.
// clang-format off
constexpr PlantStages kPlantStages[kPlantOptionCount] = {
    // stageFrameCounts, stages 0..6     restFrames
    {{1, 3, 3, 3, 3, 1, 1},              {4, 7, 10, 13}},  // vegetable1  PlantSpriteVegetables1
    {{1, 3, 3, 3, 3, 1, 1},              {4, 7, 10, 13}},  // vegetable2  PlantSpriteVegetable2
    {{1, 3, 3, 3, 3, 1, 1},              {0, 0, 0, 0}},    // fruit1      PlantSpriteFruit1
    {{1, 3, 3, 3, 3, 1, 1},              {4, 7, 10, 13}},  // fruit2      PlantSpriteFruit2
    {{1, 3, 3, 3, 2, 2, 1},              {4, 7, 10, 12}},  // flower1     PlantSpriteFlower1
    {{1, 3, 3, 3, 2, 2, 1},              {4, 7, 10, 12}},  // flower2     PlantSpriteFlower2
    {{1, 3, 3, 3, 3, 1, 1},              {4, 7, 10, 13}},  // crops1      PlantSpriteCrops1
    {{1, 3, 3, 3, 3, 1, 1},              {4, 7, 10, 13}},  // crops2      PlantSpriteCrops2
    {{1, 3, 3, 3, 3, 1, 1},              {4, 7, 10, 13}},  // quelite     PlantSpriteQuelite
};
// clang-format on
}  // namespace

const PlantStages& plantStagesOf(PlantOption option) {
    const int index = (option >= 0 && option < kPlantOptionCount) ? int(option) : int(kPlantOptionQuelite);
    return kPlantStages[index];
}

PlantSprite* makePlantSprite(PlantOption option) {
    switch (option) {
        case kPlantOptionVegetable1:
            return PlantSpriteVegetables1::create();
        case kPlantOptionVegetable2:
            return PlantSpriteVegetable2::create();
        case kPlantOptionFruit1:
            return PlantSpriteFruit1::create();
        case kPlantOptionFruit2:
            return PlantSpriteFruit2::create();
        case kPlantOptionFlower1:
            return PlantSpriteFlower1::create();
        case kPlantOptionFlower2:
            return PlantSpriteFlower2::create();
        case kPlantOptionCrops1:
            return PlantSpriteCrops1::create();
        case kPlantOptionCrops2:
            return PlantSpriteCrops2::create();
        case kPlantOptionQuelite:
            return PlantSpriteQuelite::create();
    }
    engine::log("makePlantSprite: no plant class for series %d", int(option));
    return nullptr;
}
