/*
 * Implements the markers a screen links into a focus map, where each link is the tag of a
 * neighbouring marker. addFocusPoint places the markers hidden, and moveFocusTo later shows one
 * and hides the one before it. The screen keeps the current marker itself and passes it in by
 * reference, so moveFocusTo can replace it.
 */
#include "screens/PlantInfo.h"

#include "engine/log.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace {
constexpr int kFocusZOrder = 10;
}

PlantInfo* PlantInfo::create(int left, int right, int up, int down, PlantOption option, PlantType plant) {
    return engine::createWithInit<PlantInfo>(left, right, up, down, option, plant);
}

bool PlantInfo::init(int leftLink, int rightLink, int upLink, int downLink, PlantOption series,
                     PlantType plant) {
    if (!Sprite::init()) return false;
    left = leftLink;
    right = rightLink;
    up = upLink;
    down = downLink;
    option = series;
    plantType = plant;
    return true;
}

int PlantInfo::link(FocusDirection direction) const {
    const int links[] = {left, right, up, down};  // in the order of FocusDirection
    // The enum value is the index, so Up reads links[2]. A new or reordered direction needs the
    // same change in the array.
    return links[int(direction)];
}

bool PlantInfo::setHandPicture(const char* frameName, const char* fallbackFile) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    if (frameName && frames->hasSpriteFrame(frameName)) {
        setSpriteFrame(frames->spriteFrameByName(frameName));
        return true;
    }
    if (fallbackFile) {
        if (engine::Texture2D* texture = engine::TextureCache::shared()->addImage(fallbackFile)) {
            setTexture(texture);
            return true;
        }
    }
    engine::log("PlantInfo: no hand picture %s", frameName ? frameName : (fallbackFile ? fallbackFile : ""));
    return false;
}

PlantInfo* addFocusPoint(engine::Node* screen, const FocusPoint& point, const char* frameName,
                         const char* fallbackFile, PlantOption option, PlantType plant) {
    PlantInfo* marker = PlantInfo::create(point.left, point.right, point.up, point.down, option, plant);
    if (!marker) return nullptr;
    // The result is ignored on purpose of the map: a marker without a picture is still added, so
    // links to its tag keep working.
    marker->setHandPicture(frameName, fallbackFile);
    marker->setAnchorPoint({0, 1});
    marker->setPosition(point.handTopLeft);
    marker->setVisible(false);
    screen->addChild(marker, kFocusZOrder, point.tag);
    return marker;
}

bool moveFocusTo(engine::Node* screen, PlantInfo*& focus, int targetTag) {
    // The cast also refuses a child that has the tag but is no marker. Testing before anything is
    // hidden keeps the old hand visible when the move fails.
    auto* target = dynamic_cast<PlantInfo*>(screen->getChildByTag(targetTag));
    if (!target) return false;
    // Hiding comes before showing, so a move onto the marker that already has the focus leaves it
    // visible.
    if (focus) focus->setVisible(false);
    focus = target;
    focus->setVisible(true);
    return true;
}
