// The five category buttons on the play screen's left edge: each leads to the plant menu of its
// category's first series.
#pragma once

#include "commonClasses/Common/GameTypes.h"

namespace engine {
class MenuItem;
class Node;
}  // namespace engine
class ContentLayer;

class CategoryButtons {
  public:
    static constexpr int kMenuTag = 1008;

    explicit CategoryButtons(ContentLayer& screen) : screen_(screen) {}
    CategoryButtons(const CategoryButtons&) = delete;
    CategoryButtons& operator=(const CategoryButtons&) = delete;

    // The buttons in one menu; each calls the screen's swithcBtClickHandler.
    void create();
    // A button's series becomes the current one and its event is sent; other tags change nothing.
    void choose(const engine::Node* item) const;

    engine::MenuItem* flowerSwitchItem = nullptr;
    engine::MenuItem* cropsSwitchItem = nullptr;
    engine::MenuItem* fruitSwitchItem = nullptr;
    engine::MenuItem* vegetableSwitchItem = nullptr;
    engine::MenuItem* queliteSwitchItem = nullptr;

  private:
    ContentLayer& screen_;
};
