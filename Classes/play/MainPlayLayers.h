// The nine play layers, one per series, each a thin class over PlayLayer. MainPlayScene makes the
// one of the current series with create() and initWithPlantType().
#pragma once

#include "play/PlayLayer.h"

class MainPlayLayerVegetables1 final : public PlayLayerOf<MainPlayLayerVegetables1, kPlantOptionVegetable1> {
};
class MainPlayLayerVegetable2 final : public PlayLayerOf<MainPlayLayerVegetable2, kPlantOptionVegetable2> {};
class MainPlayLayerFruit1 final : public PlayLayerOf<MainPlayLayerFruit1, kPlantOptionFruit1> {};
class MainPlayLayerFruit2 final : public PlayLayerOf<MainPlayLayerFruit2, kPlantOptionFruit2> {};
class MainPlayLayerCrop1 final : public PlayLayerOf<MainPlayLayerCrop1, kPlantOptionCrops1> {};
class MainPlayLayerCrops2 final : public PlayLayerOf<MainPlayLayerCrops2, kPlantOptionCrops2> {};
class MainPlayLayerQuelite final : public PlayLayerOf<MainPlayLayerQuelite, kPlantOptionQuelite> {};

// The flower layers also offer the two operations of their own sequence.
class MainPlayLayerFlower1 final : public PlayLayerOf<MainPlayLayerFlower1, kPlantOptionFlower1> {
  public:
    using PlayLayer::createTool;
    using PlayLayer::growupFinish;
};
class MainPlayLayerFlower2 final : public PlayLayerOf<MainPlayLayerFlower2, kPlantOptionFlower2> {
  public:
    using PlayLayer::createTool;
    using PlayLayer::growupFinish;
};
