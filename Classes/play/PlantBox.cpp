/*
 * Creates the growing plant, puts the pest or the replay sign on the screen, and works out where a
 * tool flies and what it must touch. The growth sequence sends a tool to flightDestination() and
 * then tests it against contactRect() for the same stage, so the two have to be changed together.
 * Exceptions for single plants come from the play layer. The pest and the sign share one tag,
 * which lets removeMark() take off either.
 */
#include "play/PlantBox.h"

#include <string>

#include "commonClasses/Entity/PlantSprites.h"
#include "commonClasses/Entity/WormSprite.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "play/PlayLayer.h"
#include "play/ToolBar.h"

namespace {
// The plant box, from whose top-left corner the pest is placed.
constexpr float kPlantBoxLeft = 397.0f;
constexpr float kPlantBoxTop = 642.0f;
constexpr float kPestSquare = 20.0f;
constexpr engine::Vec2 kToolAreaOrigin{736, 50};
constexpr float kPlantRectSize = 200.0f;
constexpr float kTallPlantRectHeight = 400.0f;
constexpr engine::Vec2 kPlantTopLeft{594, 648};
}  // namespace

void PlantBox::create() {
    const PlantEntry* entry = play_.word();
    // A plant missing from the catalogue is logged, and the work goes on with an empty stem.
    const std::string stem = entry ? entry->pictureStem : "";
    if (!entry)
        engine::log("%s: plant %d is not in the catalogue", play_.series().layerClass, play_.plantNumber());
    const std::string base = play_.plantFolder();
    const std::string imagePrefix = play_.picturePrefix(stem);

    const PlantException* area = play_.exception(kExceptionToolArea);
    const engine::Vec2 toolArea = area ? area->point : kToolAreaOrigin;

    const PlantOption option = play_.getOption();
    plantSprite = makePlantSprite(option);
    // plantSprite then stays null, and the position methods fall back to the default origin or a
    // zero pest point.
    if (!plantSprite) return;
    plantSprite->nodeWithPlistName(base, imagePrefix, toolArea, pestPointOf(option, int(play_.plantType)));
    plantSprite->setAnchorPoint({0, 1});
    plantSprite->setPosition(kPlantTopLeft);
    plantSprite->delegate = &play_;
    play_.addChild(plantSprite);
}

int PlantBox::pestStage() const {
    return play_.exception(kExceptionEarlyPest) ? 2 : 3;
}

engine::Vec2 PlantBox::pestPosition() const {
    const engine::Vec2 p = plantSprite ? plantSprite->getPestPoint() : engine::Vec2{};
    // The pest point is measured right and down from the box's top-left corner, while screen y
    // grows upwards: (100, 50) gives (497, 592).
    return {kPlantBoxLeft + p.x, kPlantBoxTop - p.y};
}

engine::Vec2 PlantBox::flightDestination(int stage) const {
    if (stage == pestStage()) {
        const engine::Vec2 w = pestPosition();
        // This is the top-right corner of the pest's square: for a pest at (497, 592) the tool
        // flies to (517, 592), and contactRect() spans (497, 572) to (517, 592).
        return {w.x + kPestSquare, w.y};
    }
    const engine::Vec2 origin = plantSprite ? plantSprite->getToolAreaOrigin() : kToolAreaOrigin;
    // The exception's point is an offset from the tool area's origin, not a screen position.
    if (const PlantException* own = play_.exception(kExceptionFlight, stage)) return origin + own->point;
    // With the default origin (736, 50) the target is (936, 250) before stage 4 and (936, 450)
    // from then on, each the top-right corner of that stage's contact rectangle.
    if (stage < 4) return {origin.x + kPlantRectSize, origin.y + kPlantRectSize};
    return {origin.x + kPlantRectSize, origin.y + kTallPlantRectHeight};
}

engine::Rect PlantBox::contactRect(int stage) const {
    if (stage == pestStage()) {
        const engine::Vec2 w = pestPosition();
        return {w.x, w.y - kPestSquare, kPestSquare, kPestSquare};
    }
    const engine::Vec2 origin = plantSprite ? plantSprite->getToolAreaOrigin() : kToolAreaOrigin;
    return {origin.x, origin.y, kPlantRectSize, stage < 4 ? kPlantRectSize : kTallPlantRectHeight};
}

void PlantBox::addPest() {
    WormSprite* worm = WormSprite::create();
    if (!worm) return;
    const engine::Vec2 w = pestPosition();
    worm->setPosition(w);
    worm->setTag(kMarkTag);
    worm->runWormAnimate();
    play_.addChild(worm);
    engine::log("%s: pest at (%.2f, %.2f)", play_.series().layerClass, w.x, w.y);
}

void PlantBox::addReplaySign(const engine::Size& toolSize) {
    engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName("chongwan.png");
    const engine::Vec2 at = ToolBar::homePoint(toolSize, true);
    sign->setPosition(at);
    sign->setTag(kMarkTag);
    play_.addChild(sign);
    engine::log("%s: replay sign at (%.2f, %.2f)", play_.series().layerClass, at.x, at.y);
}

void PlantBox::removeMark() {
    play_.removeChildByTag(kMarkTag);
}
