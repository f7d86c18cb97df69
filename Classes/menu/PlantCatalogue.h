// The plant menu's five categories: views of the plant table (commonClasses/Common/Plants.h) as the
// menu orders it. A category holds a first series and (except the seasonings) a second one.
#pragma once

#include "commonClasses/Common/Plants.h"

struct PlantCategory {
    int tag;                   // 10 vegetables .. 14 seasonings (also the menu's button tags)
    PlantOption firstSeries;   // series of the indices below firstSeriesCount
    PlantOption secondSeries;  // series of the rest (== firstSeries when there is none)
    int count;                 // plants in the category
    int firstSeriesCount;      // where the second series starts
    const PlantEntry* plants;  // `count` rows
};

constexpr PlantCategory plantCategory(int tag, PlantOption first, PlantOption second) {
    const int firstCount = plantCountOfSeries(first);
    const int count = first == second ? firstCount : firstCount + plantCountOfSeries(second);
    return {tag, first, second, count, firstCount, kPlants + firstPlantOfSeries(first)};
}

// clang-format off
inline constexpr PlantCategory kPlantCategories[] = {
    //            tag  first series             second series
    plantCategory(10,  kPlantOptionVegetable1,  kPlantOptionVegetable2),
    plantCategory(11,  kPlantOptionFruit1,      kPlantOptionFruit2),
    plantCategory(12,  kPlantOptionFlower1,     kPlantOptionFlower2),
    plantCategory(13,  kPlantOptionCrops1,      kPlantOptionCrops2),
    plantCategory(14,  kPlantOptionQuelite,     kPlantOptionQuelite),
};
// clang-format on

// A category's plants are one run of rows: its second series follows its first.
constexpr bool categoriesAreRuns() {
    for (const PlantCategory& c : kPlantCategories)
        if (c.secondSeries != c.firstSeries && c.secondSeries != c.firstSeries + 1) return false;
    return true;
}
static_assert(categoriesAreRuns(), "a category's second series follows its first");

constexpr int kPlantCategoryFirstTag = 10;
constexpr int kPlantCategoryLastTag = 14;

// The category of a tag, or null for a tag outside 10..14.
const PlantCategory* findPlantCategory(int tag);
// A plant by category tag and index within the category, or null when either is out of range.
const PlantEntry* findPlantEntry(int tag, int index);
