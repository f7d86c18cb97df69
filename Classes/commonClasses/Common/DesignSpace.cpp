/*
 * Converts touches from engine coordinates to design units and places nodes by their top-left
 * corner.
 */
#include "commonClasses/Common/DesignSpace.h"

#include "commonClasses/Common/AppPreference.h"
#include "engine/touch.h"

engine::Vec2 designPointOf(const engine::Touch& touch) {
    const engine::Vec2 gl = touch.getLocation();
    const AppPreference* preference = AppPreference::shareInstance();
    // With a ratio of 1.5, a touch at x 960 gives 640.
    return {gl.x / preference->getRatioX(), gl.y / preference->getRatioY()};
}

void addTopLeft(engine::Node* parent, engine::Node* node, engine::Vec2 topLeft, int z, int tag) {
    node->setAnchorPoint({0, 1});
    node->setPosition(topLeft);
    parent->addChild(node, z, tag);
}
