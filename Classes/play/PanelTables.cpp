/*
 * Keeps the panels' differences in a compile-time table whose row index is the option's own
 * number; the static_assert stops the build when a row is out of place, which would give one
 * series the flags of another.
 */
#include "play/PanelTables.h"

#include "commonClasses/Common/TableOrder.h"

namespace {
// clang-format off
constexpr PanelSeriesRow kPanelSeries[kPlantOptionCount] = {
    // option                 next stops music  leaves directly  "English_WIKI"
    {kPlantOptionVegetable1,  true,             false,           true},
    {kPlantOptionVegetable2,  false,            false,           true},
    {kPlantOptionFruit1,      true,             true,            false},
    {kPlantOptionFruit2,      false,            false,           false},
    {kPlantOptionFlower1,     true,             false,           false},
    {kPlantOptionFlower2,     false,            false,           false},
    {kPlantOptionCrops1,      false,            false,           false},
    {kPlantOptionCrops2,      false,            false,           false},
    {kPlantOptionQuelite,     false,            false,           true},
};
// clang-format on

static_assert(rowsInEnumOrder(kPanelSeries, &PanelSeriesRow::option),
              "one row a series, in PlantOption order");
}  // namespace

// An option that is no series gets the Quelite row, so the index stays inside the table and the
// returned reference is valid.
const PanelSeriesRow& panelSeriesRow(PlantOption option) {
    return kPanelSeries[isSeries(option) ? int(option) : int(kPlantOptionQuelite)];
}
