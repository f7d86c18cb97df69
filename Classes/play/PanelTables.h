// What the learning panels (word panel, encyclopaedia and rhymes, stepping between plants) differ
// in by series, one row a series; everything else of them is the same for all nine.
#pragma once

#include "commonClasses/Common/GameTypes.h"

struct PanelSeriesRow {
    PlantOption option;
    bool nextStopsMusic;    // the next-plant button stops the background music before leaving
    bool leavesDirectly;    // the plant buttons run the loading scene without recyleResources
    bool sendsEnglishWiki;  // "English_WIKI" when the encyclopaedia's sound is stopped
};

const PanelSeriesRow& panelSeriesRow(PlantOption option);
