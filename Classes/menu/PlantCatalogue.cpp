/*
 * Finds categories by scanning the constant table and plants through their category, so an unknown
 * tag gives null from both.
 */
#include "menu/PlantCatalogue.h"

const PlantCategory* findPlantCategory(int tag) {
    for (const PlantCategory& category : kPlantCategories)
        if (category.tag == tag) return &category;
    return nullptr;
}

const PlantEntry* findPlantEntry(int tag, int index) {
    const PlantCategory* category = findPlantCategory(tag);
    if (!category || index < 0 || index >= category->count) return nullptr;
    return &category->plants[index];
}
