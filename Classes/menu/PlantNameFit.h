// The names under the plant menu's buttons: each inside the cream plate of its box, centred both
// ways. The names of one screen share one font size, the largest up to the language's own at
// which they fit on one line; a name that would need far less (below 65 % of the language's
// size) fits on its own, on one line or broken at a blank into two, whichever is larger.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"

namespace engine {
class Label;
}

struct PlantNameFit {
    std::string text;  // the name, or its two lines joined by '\n'
    float fontSize = 0;
};

// The plate of the box whose top-left corner is `boxTopLeft`, in the same coordinates.
engine::Rect plantNamePlate(engine::Vec2 boxTopLeft);

// One fit per name, for names shown together in `font`, starting from `fontSize`.
std::vector<PlantNameFit> fitPlantNames(const std::vector<std::string>& names, const char* font,
                                        float fontSize);

// The label of one fitted name, centred on its plate.
engine::Label* createPlantNameLabel(const PlantNameFit& fit, const char* font, const engine::Rect& plate);
