// The 66 plants, one row a plant, in series order. The rows are generated at build time from the
// content kit's catalogue (content/florimo_content/catalogue.py), the only list of the plants; the
// menu's categories and the play screen's series are views of this table.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "commonClasses/Common/GameTypes.h"
#include "download/PackRequest.h"
#include "engine/geometry.h"

struct PlantEntry {
    PlantOption series;
    int index;  // in the series; file numbers are this plus 1
    const char* englishName;
    const char* chineseName;
    const char* syllableStems[3];  // pinyin syllables, each ending in "_"; "" when the name is shorter
    const char* pictureStem;       // names the picture folder and pack; used exactly as written
    int frameCounts[3];            // writing frames of each character; 0 for a missing one
    const char* pinyinSyllables[3];
    int promptVariant;       // second number of the growing prompts "p_%d_%d_%s.mp3"
    engine::Vec2 pestPoint;  // where the pest sits, from the top-left corner of the plant box (y down)
    // Where the plant's pictures and its series' voices come from and land, as the kit makes the
    // packs (also for what ships with the app, which is never asked for).
    PackPaths picturePack;
    PackPaths voicePack;
};

inline constexpr PlantEntry kPlants[] = {
#include "PlantRows.inc"
};

constexpr int kPlantCount = int(std::size(kPlants));

// Cucumber, winter melon and tomato ship with the app; the other plants' pictures come in packs.
constexpr bool picturesShipWithApp(PlantOption series, int index) {
    return series == kPlantOptionVegetable1 && index >= 0 && index <= 2;
}

// The row of the first plant of a series (kPlantCount past the last series).
constexpr int firstPlantOfSeries(PlantOption option) {
    int row = 0;
    while (row < kPlantCount && kPlants[row].series < option) ++row;
    return row;
}

// Plants in a series (8, or 5 for flower1 and crops1); 0 for a value outside 0..8.
constexpr int plantCountOfSeries(PlantOption option) {
    if (!isSeries(option)) return 0;
    return firstPlantOfSeries(PlantOption(option + 1)) - firstPlantOfSeries(option);
}

// The plants of a series, in order; empty for a value outside 0..8.
constexpr std::span<const PlantEntry> plantsOfSeries(PlantOption option) {
    return std::span<const PlantEntry>(kPlants + firstPlantOfSeries(option),
                                       std::size_t(plantCountOfSeries(option)));
}

// A plant by series and index within the series, or null when either is out of range.
constexpr const PlantEntry* findPlantOfSeries(PlantOption option, PlantType plant) {
    const std::span<const PlantEntry> plants = plantsOfSeries(option);
    const int index = int(plant);
    if (index < 0 || index >= int(plants.size())) return nullptr;
    return &plants[std::size_t(index)];
}

// The plant of a series whose pictures are named by `pictureStem`, or null.
constexpr const PlantEntry* findPlantByPictureStem(PlantOption option, std::string_view pictureStem) {
    for (const PlantEntry& plant : plantsOfSeries(option))
        if (pictureStem == plant.pictureStem) return &plant;
    return nullptr;
}

// Every series has plants, the rows grouped by series in PlantOption order and numbered 0, 1, 2 ...
// within each series.
constexpr bool plantRowsInSeriesOrder() {
    for (int row = 0; row < kPlantCount; ++row) {
        const PlantEntry& p = kPlants[row];
        const bool first = row == 0 || kPlants[row - 1].series != p.series;
        const int series = row == 0 ? 0 : kPlants[row - 1].series + (first ? 1 : 0);
        const int index = first ? 0 : kPlants[row - 1].index + 1;
        if (p.series != series || p.index != index) return false;
    }
    return kPlantCount > 0 && kPlants[kPlantCount - 1].series == kPlantOptionCount - 1;
}
static_assert(plantRowsInSeriesOrder(), "plant rows grouped by series, numbered from 0 in each");
