/*
 * Answers lookups about plants and their series from constant tables. seriesInfo() takes the
 * option as a row index and siblingSeries() builds on the row it returns, while
 * findPlantException() searches its rows in order and pestPointOf() asks the plant table. Nothing
 * here changes at run time, so the order of calls does not matter.
 */
#include "play/SeriesTables.h"

#include <iterator>

#include "commonClasses/Common/TableOrder.h"
#include "engine/log.h"

namespace {

// ---- The series table ----------------------------------------------------------------------
constexpr const char* kSheetA = "Images/common/MainPlay/mainplay.plist";
constexpr const char* kSheetB = "Images/common/MainPlay/mainplay2.plist";
constexpr const char* kSheetC = "Images/quelite/mainPlay/plant_icon.plist";

// clang-format off
constexpr SeriesInfo kSeriesTable[] = {
    // option                 play layer class            harvest tool             sheets            neighbour buttons    sibling  half  flower tools  keeps on replay  touch log
    {kPlantOptionVegetable1,  "MainPlayLayerVegetables1", kToolCaiguoVegetables1,  {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    false,        false,           false},
    {kPlantOptionVegetable2,  "MainPlayLayerVegetable2",  kToolCaiguoVegetable2,   {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       2,    false,        false,           false},
    {kPlantOptionFruit1,      "MainPlayLayerFruit1",      kToolCaiguoFruit1,       {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    false,        false,           false},
    {kPlantOptionFruit2,      "MainPlayLayerFruit2",      kToolCaiguoFruit2,       {kSheetA, nullptr}, kNeighboursFromFrame, 7,       2,    false,        false,           false},
    {kPlantOptionFlower1,     "MainPlayLayerFlower1",     kToolCaiguoFlower1,      {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    true,         false,           false},
    {kPlantOptionFlower2,     "MainPlayLayerFlower2",     kToolCaiguoFlower2,      {kSheetA, kSheetB}, kNeighboursFromFrame, 4,       2,    true,         false,           true},
    {kPlantOptionCrops1,      "MainPlayLayerCrop1",       kToolCaiguoCrops1,       {kSheetA, kSheetB}, kNeighboursFromFrame, 7,       1,    false,        false,           false},
    {kPlantOptionCrops2,      "MainPlayLayerCrops2",      kToolCaiguoCrops2,       {kSheetA, kSheetB}, kNeighboursFromFrame, 4,       2,    false,        true,            false},
    {kPlantOptionQuelite,     "MainPlayLayerQuelite",     kToolCaiguoQuelite,      {kSheetA, kSheetC}, kNeighboursOwnRing,   7,       1,    false,        false,           false},
};
// clang-format on
static_assert(std::size(kSeriesTable) == kPlantOptionCount, "one row a series");
// seriesInfo() indexes the table by the option's value, so a row out of place would hand one
// series the data of another; here the build stops instead.
static_assert(rowsInEnumOrder(kSeriesTable, &SeriesInfo::option), "rows in PlantOption order");

// ---- Exceptions of single plants -------------------------------------------------------------
// Written by the build from the kit's catalogue (GROWTH in content/florimo_content/catalogue.py),
// where each plant that grows unlike its series says how.
constexpr PlantException kPlantExceptions[] = {
#include "PlantExceptions.inc"
};

}  // namespace

const SeriesInfo& seriesInfo(PlantOption option) {
    // The result is a reference and needs some row, so an unknown option gets a real one and
    // callers need no null check.
    if (!isSeries(option)) {
        engine::log("seriesInfo: no series %d, quelite stands in", int(option));
        return kSeriesTable[kPlantOptionQuelite];
    }
    return kSeriesTable[option];
}

engine::Vec2 pestPointOf(PlantOption option, int plantIndex) {
    const PlantEntry* plant = findPlantOfSeries(option, PlantType(plantIndex));
    return plant ? plant->pestPoint : engine::Vec2{};
}

const PlantException* findPlantException(PlantOption option, int plantIndex, PlantExceptionKind kind,
                                         int stage) {
    for (const PlantException& e : kPlantExceptions) {
        // The index starts at 0 and plantNumber at 1: plantIndex 3 matches the rows of plant 4.
        if (e.option != option || e.plantNumber != plantIndex + 1 || e.kind != kind) continue;
        // Only flights are tested against their stage range, both ends included. With rows for
        // stages 1 to 2 and 4 to 5, stage 4 passes over the first and returns the second, and
        // stage 3 ends in null; -1 takes the first row of the kind.
        if (stage >= 0 && kind == kExceptionFlight && (stage < e.fromStage || stage > e.toStage)) continue;
        return &e;
    }
    return nullptr;
}

PlantOption siblingSeries(PlantOption option) {
    const SeriesInfo& series = seriesInfo(option);
    // Quelite has half 1 but is the last row: without this return the step below would give a
    // value past the table.
    if (series.neighbours == kNeighboursOwnRing) return series.option;
    // The two halves of a category are neighbours in the enum, so vegetable1 steps up by one and
    // vegetable2 down by one.
    return PlantOption(series.half == 1 ? series.option + 1 : series.option - 1);
}
