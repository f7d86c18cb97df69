/*
 * Places the two tool boxes and their tools on the play screen and tells whether a tool can be
 * picked up or is on its way. Being a child of the screen is what counts as on screen; the RefPtr
 * members do not show that, since they still hold a node after takeOff(). Boxes and tools are
 * placed from the same corners, so they stay aligned.
 */
#include "play/ToolBar.h"

#include "engine/log.h"
#include "engine/sprite.h"

namespace {
// The tool boxes' top-left corners; the upper box is also the touch area of the replay sign.
constexpr float kBoxLeft = 1155.33f;
constexpr float kUpperBoxTop = 627.67f;
constexpr float kLowerBoxTop = 517.0f;
}  // namespace

engine::Vec2 ToolBar::homePoint(const engine::Size& toolSize, bool upperSlot) {
    // The corner is turned into the tool's centre: an 80 by 60 tool in the upper slot gets x
    // 1155.33 + 40 = 1195.33 and y 627.67 - 30 = 597.67.
    return {kBoxLeft + toolSize.width / 2, (upperSlot ? kUpperBoxTop : kLowerBoxTop) - toolSize.height / 2};
}

bool ToolBar::isOnScreen(const engine::Node* node) const {
    return node && node->getParent() == &screen_;
}

void ToolBar::takeOff(engine::Node* node) {
    if (isOnScreen(node)) screen_.removeChild(node, true);
}

engine::Sprite* ToolBar::makeBox(bool upperSlot) {
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("bg_prop.png");
    box->setAnchorPoint({0, 1});
    box->setPosition(kBoxLeft, upperSlot ? kUpperBoxTop : kLowerBoxTop);
    return box;
}

void ToolBar::putBoxes() {
    upperBox = makeBox(true);
    lowerBox = makeBox(false);
    screen_.addChild(upperBox.get());
    screen_.addChild(lowerBox.get());
}

void ToolBar::putLowerBox() {
    // The old box goes first, because the assignment below drops the pointer needed to remove it.
    takeOff(lowerBox.get());
    lowerBox = makeBox(false);
    screen_.addChild(lowerBox.get());
}

void ToolBar::putTool(engine::RefPtr<Props>& slot, ToolKind kind, bool upperSlot, PropsDelegate* delegate,
                      const char* owner) {
    Props* tool = makeTool(kind);
    // On failure the slot is left untouched and keeps its earlier tool.
    if (!tool) {
        engine::log("%s: tool %s could not be made", owner, toolRow(kind).className);
        return;
    }
    tool->delegate = delegate;
    tool->setPosition(homePoint(tool->getContentSize(), upperSlot));
    screen_.addChild(tool);
    slot = tool;
    engine::log("%s: %s in the %s slot", owner, toolRow(kind).className, upperSlot ? "upper" : "lower");
}

void ToolBar::putFirstTools(PropsDelegate* delegate, const char* owner) {
    putTool(propSprite1, kToolHuafei, true, delegate, owner);
    putTool(propSprite2, kToolShuihu, false, delegate, owner);
}

void ToolBar::hideLowerSlot() {
    if (propSprite2) propSprite2->setVisible(false);
    if (lowerBox) lowerBox->setVisible(false);
}

bool ToolBar::touchesTool(Props* tool, const engine::Vec2& point) const {
    // isOnScreen() comes first because it also rules out null before the calls on the tool. A
    // half-faded tool fails the opacity test.
    return isOnScreen(tool) && tool->getOpacity() == 255 && tool->isVisible() &&
           tool->getState() == kPropStateNormal && tool->boundingBox().containsPoint(point);
}

bool ToolBar::isFlying(const engine::RefPtr<Props>& tool) const {
    return isOnScreen(tool.get()) && tool->getState() == kPropStateTouched;
}
