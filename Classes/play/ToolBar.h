// The two tool slots at the right of the play screen, each a box and the tool resting in it. A
// slot keeps its last tool, even off screen, until it receives another; so does a box until it
// is rebuilt.
#pragma once

#include "commonClasses/Entity/Props.h"
#include "commonClasses/Entity/Tools.h"
#include "engine/ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class ToolBar {
  public:
    explicit ToolBar(engine::Node& screen) : screen_(screen) {}
    ToolBar(const ToolBar&) = delete;
    ToolBar& operator=(const ToolBar&) = delete;

    // The point that puts a tool of this size with its top-left corner in its box's corner.
    static engine::Vec2 homePoint(const engine::Size& toolSize, bool upperSlot);

    bool isOnScreen(const engine::Node* node) const;
    // Off the screen, if it is on it.
    void takeOff(engine::Node* node);
    // Both boxes, built anew.
    void putBoxes();
    void putLowerBox();
    // A new tool of `kind` in a slot: `delegate` hears of its work, it rests at its home point.
    // `owner` names the screen in the log.
    void putTool(engine::RefPtr<Props>& slot, ToolKind kind, bool upperSlot, PropsDelegate* delegate,
                 const char* owner);
    // The fertilizer above, the watering can below.
    void putFirstTools(PropsDelegate* delegate, const char* owner);
    // Where a plant needs no watering can: the lower slot is there, but hidden.
    void hideLowerSlot();
    // A tool on screen, at rest, fully visible and under `point`.
    bool touchesTool(Props* tool, const engine::Vec2& point) const;
    // A tool on screen on its way out to the plant.
    bool isFlying(const engine::RefPtr<Props>& tool) const;

    engine::RefPtr<Props> propSprite1;
    engine::RefPtr<Props> propSprite2;
    engine::RefPtr<engine::Sprite> upperBox;
    engine::RefPtr<engine::Sprite> lowerBox;

  private:
    static engine::Sprite* makeBox(bool upperSlot);
    engine::Node& screen_;
};
