// What the nine play layers differ in, as tables (SeriesTables.cpp), one row a line: the series
// table and the per-plant exceptions of the growth (names, words and pest points are the plant
// table's, commonClasses/Common/Plants.h). The play
// layer reads only these; a tenth series is a new row in each and a thin class.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "commonClasses/Common/Plants.h"
#include "commonClasses/Entity/Tools.h"
#include "engine/geometry.h"

enum NeighbourButtons : int {
    kNeighboursFromFrame,  // ContentLayer::createPlantItem(lastSiblingIndex, plantCount, half)
    kNeighboursOwnRing,    // the layer builds them, wrapping around its own plants
};

struct SeriesInfo {
    PlantOption option;
    const char* layerClass;
    ToolKind harvestTool;
    const char* sheets[2];  // loaded when the screen has entered; null for none
    NeighbourButtons neighbours;
    int lastSiblingIndex;  // createPlantItem arguments (kNeighboursFromFrame)
    int half;              // 1 first series of its category, 2 second
    bool flowerTools;      // tools by createTool; the camera replaces the hand and ends the growth at 5
    bool keepsNeighboursOnReplay;
    bool logsTouchDiagnostics;
    int plantCount() const { return plantCountOfSeries(option); }
};

// Per-plant differences of the growth (plant numbers are the index in the series plus 1).
enum PlantExceptionKind : int {
    kExceptionFlight,         // stages from..to: the tool flies to toolAreaOrigin + point
    kExceptionToolArea,       // toolAreaOrigin = point
    kExceptionNoPest,         // stage 3 takes only the lower box and watering can; no worm
    kExceptionEarlyPest,      // the pest comes at stage 2; fertilizer and watering can return at 3
    kExceptionHarvestTool,    // the harvest tool is `tool`
    kExceptionNoWateringCan,  // at entry the watering can and the lower box are hidden
};

struct PlantException {
    PlantOption option;
    int plantNumber;
    PlantExceptionKind kind;
    int fromStage, toStage;  // kExceptionFlight
    engine::Vec2 point;      // kExceptionFlight, kExceptionToolArea
    ToolKind tool;           // kExceptionHarvestTool
};

// The row of a series; quelite's for a value outside 0..8.
const SeriesInfo& seriesInfo(PlantOption option);
// Where the pest sits, from the top-left corner of the plant box (x right, y down).
engine::Vec2 pestPointOf(PlantOption option, int plantIndex);
// The exception of `kind` for the plant that covers `stage` (any stage for -1), or null.
const PlantException* findPlantException(PlantOption option, int plantIndex, PlantExceptionKind kind,
                                         int stage = -1);
// The other series of the category: vegetable1 <-> vegetable2 ...; quelite is its own.
PlantOption siblingSeries(PlantOption option);
