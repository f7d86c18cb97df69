// The previous-plant and next-plant buttons under the picture box, hidden until the plant has
// grown. Their tags name the plant they lead to (PlantStepping.cpp reads them).
#pragma once

namespace engine {
class Menu;
class MenuItem;
}  // namespace engine
class ContentLayer;

class PlantButtons {
  public:
    explicit PlantButtons(ContentLayer& screen) : screen_(screen) {}
    PlantButtons(const PlantButtons&) = delete;
    PlantButtons& operator=(const PlantButtons&) = delete;

    // A series paired with a sibling: the ends of the ring lead into the sibling series. The
    // buttons get a menu of their own.
    void createPaired(int lastSiblingIndex, int count, int half);
    // A series alone in its category: the ring wraps within the series; the buttons join `menu`.
    void createOwnRing(engine::Menu* menu, int count);
    void show(bool shown, const char* owner);

    engine::MenuItem* prePlantItem = nullptr;
    engine::MenuItem* nextPlantItem = nullptr;

  private:
    void place();
    ContentLayer& screen_;
};
