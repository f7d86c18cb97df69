/*
 * Shows a movable container through a clipped window the size of the view. The content offset is
 * simply the container's position, so drags, direct calls and animated moves all end in moving
 * that node, and the delegate is told as it moves. A touch is followed by its id from touchBegan
 * on; when it ends, a bounceable view slides back within its limits. An animated move is an action
 * on the container, with a timer on the view beside it that reports progress.
 */
#include "engine/scroll_view.h"

#include <algorithm>

#include "engine/actions.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "nodes/stage.h"

namespace engine {
namespace {

// Finds the move again on the container, both to stop it and to see whether it is still running.
constexpr int kOffsetActionTag = 0x5c0011;  // the container's animated-offset action
constexpr float kRelocateDuration = 0.15f;
const char* const kAnimatedScrollKey = "ScrollView.animatedScroll";

}  // namespace

ScrollView* ScrollView::create(const Size& viewSize, Node* container) {
    return createWithInit<ScrollView>(&ScrollView::initWithViewSize, viewSize, container);
}

// A container that already has a parent is refused by setContainer, yet this still returns true;
// the view then has no container, which the other methods check for.
bool ScrollView::initWithViewSize(const Size& viewSize, Node* container) {
    if (!Layer::init()) return false;
    setViewSize(viewSize);
    setContainer(container ? container : Layer::create());
    return true;
}

void ScrollView::setViewSize(const Size& s) {
    viewSize_ = s;
    // The node's own size is the window, not the scrollable content.
    setContentSize(s);
}

void ScrollView::setContainer(Node* container) {
    if (!container) {
        log("ScrollView: a null container is not used");
        return;
    }
    if (container == container_) return;
    if (container->getParent()) {
        log("ScrollView: the container %s already has a parent; not used", container->describe().c_str());
        return;
    }
    if (container_) {
        // This timer belongs to the view, so cleaning up the old container would not stop it.
        unschedule(kAnimatedScrollKey);
        removeChild(container_, true);
    }
    container_ = container;
    // With the anchor at the origin, the position is the container's lower-left corner at any
    // scale, which the offset limits rely on.
    container->setIgnoreAnchorPointForPosition(false);
    container->setAnchorPoint({0, 0});
    addChild(container);
}

Vec2 ScrollView::getContentOffset() const {
    return container_ ? container_->getPosition() : Vec2();
}

void ScrollView::setContentOffset(const Vec2& offset, bool animated) {
    if (!container_) return;
    if (animated) {
        setContentOffsetInDuration(offset, kRelocateDuration);
        return;
    }
    // A move still running would overwrite the position at its next step.
    container_->stopActionByTag(kOffsetActionTag);
    unschedule(kAnimatedScrollKey);
    Vec2 target = offset;
    if (!bounceable_) {
        const Vec2 low = minContainerOffset(), high = maxContainerOffset();
        // Limits apply here only without bounce. For a low bound of -700 and a high bound of 0, 50
        // becomes 0 and -800 becomes -700.
        target.x = std::max(low.x, std::min(high.x, target.x));
        target.y = std::max(low.y, std::min(high.y, target.y));
    }
    container_->setPosition(target);
    if (delegate_) delegate_->scrollViewDidScroll(this);
}

void ScrollView::setContentOffsetInDuration(const Vec2& offset, float duration) {
    if (!container_) return;
    // Two moves would pull the container both ways. The progress timer of an earlier move may
    // stay: it looks the action up by tag, and so follows the new one.
    container_->stopActionByTag(kOffsetActionTag);
    // The callback reaches the view through the container, so it never outlives either of them.
    auto* finished = CallFunc::create([](Node* container) {
        // Looked up when the move ends, so a container that has left its view by then reports to
        // nobody.
        auto* view = container ? dynamic_cast<ScrollView*>(container->getParent()) : nullptr;
        if (!view) return;
        view->unschedule(kAnimatedScrollKey);
        if (view->delegate_) view->delegate_->scrollViewDidScroll(view);
    });
    Action* move = Sequence::create({MoveTo::create(duration, offset), finished});
    // The tag goes on the whole sequence, so the timer finds the action while the move is under
    // way.
    move->setTag(kOffsetActionTag);
    container_->runAction(move);
    // Tell the delegate at every frame of the move, as a drag would.
    schedule(
        [this](float) {
            // Catches a move that was stopped from outside and never reached its final callback.
            if (!container_ || !container_->getActionByTag(kOffsetActionTag)) {
                unschedule(kAnimatedScrollKey);
                return;
            }
            if (delegate_) delegate_->scrollViewDidScroll(this);
        },
        kAnimatedScrollKey);
}

// The offset at which the container's right and top edges meet the view's. A view 300 wide over a
// container 1000 wide at scale 0.5 gives 300 - 500 = -200; a container 200 wide at scale 1 gives
// 100.
Vec2 ScrollView::minContainerOffset() const {
    if (!container_) return {};
    const Size c = container_->getContentSize();
    return {viewSize_.width - c.width * container_->getScaleX(),
            viewSize_.height - c.height * container_->getScaleY()};
}

void ScrollView::relocateContainer(bool animated) {
    if (!container_) return;
    const Vec2 low = minContainerOffset(), high = maxContainerOffset();
    const Vec2 offset = getContentOffset();
    // Starts from the current offset, so an axis the direction locks stays where it is.
    Vec2 target = offset;
    // The lower bound wins when the container is smaller than the view: its top meets the view's top.
    if (direction_ != ScrollDirection::Vertical) target.x = std::max(low.x, std::min(high.x, offset.x));
    if (direction_ != ScrollDirection::Horizontal) target.y = std::max(low.y, std::min(high.y, offset.y));
    // Already within the limits: no move is started and the delegate is not called.
    if (!(target == offset)) setContentOffset(target, animated);
}

void ScrollView::onEnter() {
    Layer::onEnter();
    Stage::shared().getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void ScrollView::onExit() {
    Stage::shared().getTouchDispatcher()->removeDelegate(this);
    // No end of the touch arrives after the delegate is removed, and a drag left open would make
    // touchBegan refuse later touches.
    dragging_ = false;
    Layer::onExit();
}

// Accepts one touch at a time, and only inside the window. Hidden ancestors are checked too, since
// they hide the view without changing its own flag.
bool ScrollView::touchBegan(Touch* touch) {
    if (dragging_ || !isRunning() || !container_) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    if (!Rect(0, 0, viewSize_.width, viewSize_.height).containsPoint(local)) return false;
    dragging_ = true;
    touchId_ = touch->getId();
    // Kept in the view's space, as the container's own space moves with the drag.
    lastTouch_ = local;
    return true;
}

void ScrollView::touchMoved(Touch* touch) {
    if (!dragging_ || touch->getId() != touchId_) return;
    const Vec2 local = convertToNodeSpace(touch->getLocation());
    Vec2 delta = local - lastTouch_;
    // Stored before the direction lock, so sideways movement is used up step by step. In view
    // space, a finger moving 20 across a view at world scale 2 gives a delta of 10.
    lastTouch_ = local;
    if (direction_ == ScrollDirection::Vertical) delta.x = 0;
    if (direction_ == ScrollDirection::Horizontal) delta.y = 0;
    if (delta.x == 0 && delta.y == 0) return;
    setContentOffset(getContentOffset() + delta);
}

void ScrollView::touchEnded(Touch* touch) {
    if (!dragging_ || touch->getId() != touchId_) return;
    dragging_ = false;
    // Without bounce, each step of the drag was already clamped by setContentOffset.
    if (bounceable_) relocateContainer(true);
}

void ScrollView::touchCancelled(Touch* touch) {
    touchEnded(touch);
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    const AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    renderer.pushClip(toWorld.apply(Rect(0, 0, viewSize_.width, viewSize_.height)));
    // Gets parentToWorld and not toWorld, because the base visit applies this node's transform
    // itself. The early return above comes before pushClip, so pushes and pops stay paired.
    Layer::visit(renderer, parentToWorld);
    renderer.popClip();
}

}  // namespace engine
