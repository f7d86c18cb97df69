// A focus marker: a hand sprite with links to its four neighbours (-1 for none) and the plant it
// stands for. The creator gives it its picture, tag, position and visibility; the helpers below
// do that for the screens' tables of focus points.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "engine/geometry.h"
#include "engine/sprite.h"
#include "screens/ControlDelegate.h"

class PlantInfo final : public engine::Sprite {
  public:
    static PlantInfo* create(int left, int right, int up, int down, PlantOption option, PlantType plant);
    using engine::Sprite::init;
    bool init(int left, int right, int up, int down, PlantOption option, PlantType plant);

    // The neighbour link toward `direction`.
    int link(FocusDirection direction) const;
    // Shows the sprite frame `frameName`, or the whole picture `fallbackFile` when the frame cache
    // lacks it (null: no fallback). False, logged, when neither is there: the marker stays empty.
    bool setHandPicture(const char* frameName, const char* fallbackFile);

    int left = -1;
    int right = -1;
    int up = -1;
    int down = -1;
    PlantOption option = kPlantOptionQuelite;
    PlantType plantType = PlantType(0);

  private:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    PlantInfo() = default;
};

// One row of a screen's focus map: the marker's tag, the top-left corner of its hand and its links.
struct FocusPoint {
    int tag;
    engine::Vec2 handTopLeft;
    int left, right, up, down;
};

// A hidden marker of `point` showing the hand of `frameName` (or `fallbackFile`), added to `screen`
// at z-order 10. Null when the marker cannot be made.
PlantInfo* addFocusPoint(engine::Node* screen, const FocusPoint& point, const char* frameName,
                         const char* fallbackFile, PlantOption option = kPlantOptionQuelite,
                         PlantType plant = PlantType(0));

// The focus moves from `focus` to the child of `screen` tagged `targetTag`: the old hand is hidden,
// the new one shown. False, and nothing changes, when `screen` has no marker of that tag.
bool moveFocusTo(engine::Node* screen, PlantInfo*& focus, int targetTag);
