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

int plantCountOfSeries(PlantOption option) {
    for (const PlantCategory& category : kPlantCategories) {
        if (option == category.firstSeries) return category.firstSeriesCount;
        if (option == category.secondSeries) return category.count - category.firstSeriesCount;
    }
    return 0;
}

const PlantEntry* findPlantOfSeries(PlantOption option, PlantType plant) {
    const int index = int(plant);
    if (index < 0 || index >= plantCountOfSeries(option)) return nullptr;
    for (const PlantCategory& category : kPlantCategories) {
        if (option == category.firstSeries) return &category.plants[index];
        if (option == category.secondSeries) return &category.plants[category.firstSeriesCount + index];
    }
    return nullptr;
}
