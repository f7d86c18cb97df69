// A focus marker: a hand sprite with links to its four neighbours (-1 for none) and the plant it
// stands for. The creator gives it its picture, tag, position and visibility.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "engine/sprite.h"

class PlantInfo final : public engine::Sprite {
  public:
    static PlantInfo* create(int left, int right, int up, int down, PlantOption option, PlantType plant);
    bool init(int left, int right, int up, int down, PlantOption option, PlantType plant);

    int left = -1;
    int right = -1;
    int up = -1;
    int down = -1;
    PlantOption option = kPlantOptionQuelite;
    PlantType plantType = PlantType(0);

  private:
    PlantInfo() = default;
};
