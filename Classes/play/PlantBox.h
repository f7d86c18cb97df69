// The picture box's plant and what appears on it: the pest, later the replay sign, and the places
// a tool flies to and must touch at each stage.
#pragma once

#include "engine/geometry.h"

class PlantSprite;
class PlayLayer;

class PlantBox {
  public:
    static constexpr int kMarkTag = 102;  // the pest, later the replay sign

    explicit PlantBox(PlayLayer& play) : play_(play) {}
    PlantBox(const PlantBox&) = delete;
    PlantBox& operator=(const PlantBox&) = delete;

    // The plant of the series at stage 0, its pictures in the plant's folder.
    void create();
    // The stage whose tool must hit the pest (3, or 2 where the pest comes early).
    int pestStage() const;
    engine::Vec2 pestPosition() const;
    // Where a tool used at `stage` flies, and the rectangle it must touch there.
    engine::Vec2 flightDestination(int stage) const;
    engine::Rect contactRect(int stage) const;
    void addPest();
    // In the upper box, where a tool of `toolSize` rests.
    void addReplaySign(const engine::Size& toolSize);
    // The pest or the replay sign, whichever is there.
    void removeMark();

    PlantSprite* plantSprite = nullptr;  // a child

  private:
    PlayLayer& play_;
};
