// Between the engine's pixels and the 1280 x 720 design space every screen is laid out in.
#pragma once

#include "engine/geometry.h"
#include "engine/node.h"

namespace engine {
class Touch;
}

// Where a touch is in design units: its engine coordinates (a remote-control touch, id -1, already
// carries them) over AppPreference's screen ratios.
engine::Vec2 designPointOf(const engine::Touch& touch);

// Adds `node` to `parent` with its top-left corner at `topLeft`, as the screens' layouts give it.
void addTopLeft(engine::Node* parent, engine::Node* node, engine::Vec2 topLeft, int z = 0,
                int tag = engine::kNodeTagInvalid);
