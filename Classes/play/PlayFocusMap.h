// The play screen's remote control: 16 focus markers (tags 1500 + index), the hand on the upper
// tool first, arrows that step over controls that cannot be used now, and OK acting as a finger.
#pragma once

#include "screens/ControlDelegate.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine
class ContentLayer;
class PlantInfo;

class PlayFocusMap {
  public:
    static constexpr int kTagBase = 1500;
    static constexpr int kCount = 16;

    explicit PlayFocusMap(ContentLayer& screen) : screen_(screen) {}
    PlayFocusMap(const PlayFocusMap&) = delete;
    PlayFocusMap& operator=(const PlayFocusMap&) = delete;

    // The markers, the hand on the upper tool, and the remote's keys from then on.
    void create();
    void move(FocusDirection direction);
    void confirm();
    // The OK key acting as a finger on `sprite`: the tools through the screen's own touch, the
    // others through their own.
    void simulateTouch(engine::Sprite* sprite, int tag);
    // An overlay has closed: the remote control comes back with the hand where it was.
    void resume();

    PlantInfo* focusItem = nullptr;

  private:
    // Shown: made, on screen and visible.
    static bool isShown(const engine::Node* control);
    bool hasSecondCharacter() const;
    bool hasThirdCharacter() const;
    bool hasBothTabs() const;
    // The marker a move toward `target` ends on, stepping over controls that cannot be used now.
    int adjustedTarget(FocusDirection direction, int target) const;
    // OK on marker 5, 6 or 15: the character under it is touched.
    void touchCharacter(int index);

    ContentLayer& screen_;
};
