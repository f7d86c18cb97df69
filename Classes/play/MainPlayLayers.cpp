/*
 * Turns a series value into a newly created play layer of the matching class; a value without a
 * case leaves the switch, is logged and gives nullptr, so callers must test the result.
 */
#include "play/MainPlayLayers.h"

#include "engine/log.h"

// There is no default case, so a compiler with switch warnings on can point out an unhandled
// series.
PlayLayer* makePlayLayer(PlantOption option) {
    switch (option) {
        case kPlantOptionVegetable1:
            return MainPlayLayerVegetables1::create();
        case kPlantOptionVegetable2:
            return MainPlayLayerVegetable2::create();
        case kPlantOptionFruit1:
            return MainPlayLayerFruit1::create();
        case kPlantOptionFruit2:
            return MainPlayLayerFruit2::create();
        case kPlantOptionFlower1:
            return MainPlayLayerFlower1::create();
        case kPlantOptionFlower2:
            return MainPlayLayerFlower2::create();
        case kPlantOptionCrops1:
            return MainPlayLayerCrop1::create();
        case kPlantOptionCrops2:
            return MainPlayLayerCrops2::create();
        case kPlantOptionQuelite:
            return MainPlayLayerQuelite::create();
    }
    engine::log("makePlayLayer: no play layer for series %d", int(option));
    return nullptr;
}
