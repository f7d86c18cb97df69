// The nine series' plants: thin classes over PlantSprite, each taking its row of the stage table
// (PlantSprites.cpp). A new series is a new row and a one-line class.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "commonClasses/Entity/PlantSprite.h"

// The stage row of a series.
const PlantStages& plantStagesOf(PlantOption option);

template <class Self, PlantOption option>
class PlantSpriteOf : public PlantSprite {
  public:
    static constexpr PlantOption kOption = option;
    static Self* create() { return engine::createWithInit<Self>(); }
    bool init() override {
        if (!PlantSprite::init()) return false;
        setStages(plantStagesOf(option));
        return true;
    }
};

class PlantSpriteVegetables1 final : public PlantSpriteOf<PlantSpriteVegetables1, kPlantOptionVegetable1> {};
class PlantSpriteVegetable2 final : public PlantSpriteOf<PlantSpriteVegetable2, kPlantOptionVegetable2> {};
class PlantSpriteFruit1 final : public PlantSpriteOf<PlantSpriteFruit1, kPlantOptionFruit1> {};
class PlantSpriteFruit2 final : public PlantSpriteOf<PlantSpriteFruit2, kPlantOptionFruit2> {};
class PlantSpriteFlower1 final : public PlantSpriteOf<PlantSpriteFlower1, kPlantOptionFlower1> {};
class PlantSpriteFlower2 final : public PlantSpriteOf<PlantSpriteFlower2, kPlantOptionFlower2> {};
class PlantSpriteCrops1 final : public PlantSpriteOf<PlantSpriteCrops1, kPlantOptionCrops1> {};
class PlantSpriteCrops2 final : public PlantSpriteOf<PlantSpriteCrops2, kPlantOptionCrops2> {};
class PlantSpriteQuelite final : public PlantSpriteOf<PlantSpriteQuelite, kPlantOptionQuelite> {};

// A new plant of the series' class, autoreleased (null for a value outside 0..8).
PlantSprite* makePlantSprite(PlantOption option);
