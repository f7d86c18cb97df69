/*
 * Answers two questions about a series from one table: how its plant steps through the pictures,
 * and which class to create. Both lookups use the enum value as row number after a range check,
 * but treat an unknown series differently: one falls back, the other returns null.
 */
#include "commonClasses/Entity/PlantSprites.h"

#include <iterator>

#include "commonClasses/Common/TableOrder.h"
#include "engine/log.h"

namespace {
// Converts each class's own pointer to PlantSprite*, so all rows can hold the same function type.
template <class Plant>
PlantSprite* make() {
    return Plant::create();
}

// The seven counts of each row add up to 15, the picture count, so stage 6 ends on the last
// picture.
struct PlantSeriesRow {
    PlantOption option;
    PlantStages stages;
    PlantSprite* (*make)();  // a new plant of the series' class, autoreleased
};

// fruit1's plant starts as a plain sprite without the rest-frame defaults: none is left out.
// clang-format off
constexpr PlantSeriesRow kPlantSeries[] = {
    // series                 stageFrameCounts, stages 0..6     restFrames        class
    {kPlantOptionVegetable1,  {{1, 3, 3, 3, 3, 1, 1},           {4, 7, 10, 13}},  &make<PlantSpriteVegetables1>},
    {kPlantOptionVegetable2,  {{1, 3, 3, 3, 3, 1, 1},           {4, 7, 10, 13}},  &make<PlantSpriteVegetable2>},
    {kPlantOptionFruit1,      {{1, 3, 3, 3, 3, 1, 1},           {0, 0, 0, 0}},    &make<PlantSpriteFruit1>},
    {kPlantOptionFruit2,      {{1, 3, 3, 3, 3, 1, 1},           {4, 7, 10, 13}},  &make<PlantSpriteFruit2>},
    {kPlantOptionFlower1,     {{1, 3, 3, 3, 2, 2, 1},           {4, 7, 10, 12}},  &make<PlantSpriteFlower1>},
    {kPlantOptionFlower2,     {{1, 3, 3, 3, 2, 2, 1},           {4, 7, 10, 12}},  &make<PlantSpriteFlower2>},
    {kPlantOptionCrops1,      {{1, 3, 3, 3, 3, 1, 1},           {4, 7, 10, 13}},  &make<PlantSpriteCrops1>},
    {kPlantOptionCrops2,      {{1, 3, 3, 3, 3, 1, 1},           {4, 7, 10, 13}},  &make<PlantSpriteCrops2>},
    {kPlantOptionQuelite,     {{1, 3, 3, 3, 3, 1, 1},           {4, 7, 10, 13}},  &make<PlantSpriteQuelite>},
};
// clang-format on
static_assert(std::size(kPlantSeries) == kPlantOptionCount, "one row a series");
static_assert(rowsInEnumOrder(kPlantSeries, &PlantSeriesRow::option), "rows in PlantOption order");
}  // namespace

// An unknown series gets the quelite row; the reference points into the constant table and stays
// valid.
const PlantStages& plantStagesOf(PlantOption option) {
    return kPlantSeries[isSeries(option) ? int(option) : int(kPlantOptionQuelite)].stages;
}

// Callers must expect null for a value outside 0 to 8.
PlantSprite* makePlantSprite(PlantOption option) {
    if (isSeries(option)) return kPlantSeries[option].make();
    engine::log("makePlantSprite: no plant class for series %d", int(option));
    return nullptr;
}
