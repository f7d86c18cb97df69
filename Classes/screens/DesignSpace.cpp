/*
 * Converts a touch location to design units by dividing each axis by its own screen ratio.
 */
#include "screens/DesignSpace.h"

#include "commonClasses/Common/AppPreference.h"
#include "engine/touch.h"

engine::Vec2 designPointOf(const engine::Touch& touch) {
    const engine::Vec2 gl = touch.getLocation();
    const AppPreference* preference = AppPreference::shareInstance();
    return {gl.x / preference->getRatioX(), gl.y / preference->getRatioY()};
}
