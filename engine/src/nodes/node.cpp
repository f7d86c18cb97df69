/*
 * Keeps a tree of nodes whose children are held by reference and sorted by z, and gives each node
 * its transforms, its life on stage and its drawing order. Adding a child to a running parent
 * sends the enter callbacks down the new subtree; removal sends the exit callbacks first and
 * detaches afterwards. Actions and timers live in the shared Stage's managers, keyed by node
 * address, and are started paused while the node is not running. Callbacks may change the tree, so
 * the walks go over a copy of the children and check parent_ again before entering, leaving or
 * drawing one.
 */
#include "engine/node.h"

#include <cxxabi.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <typeinfo>

#include "engine/action_manager.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/scheduler.h"
#include "nodes/stage.h"

namespace engine {
namespace {

// The children as they are now, each held, so that callbacks may change the real list while it is
// being walked.
class ChildSnapshot {
  public:
    explicit ChildSnapshot(const std::vector<RefPtr<Node>>& children) : nodes_(children) {}
    auto begin() const { return nodes_.begin(); }
    auto end() const { return nodes_.end(); }

  private:
    std::vector<RefPtr<Node>> nodes_;
};

// True for equal z as well, so partition_point lands behind the equals: with siblings at 0, 0, 5
// and z 0 the position is 2. This needs the sibling list to be sorted by z.
bool zOrderLess(const Node* a, int z) {
    return a->getZOrder() <= z;
}

}  // namespace

Node::Node() = default;

Node* Node::create() {
    return createWithInit<Node>();
}

// The managers know this node only by its address, so its entries have to go before the memory
// does.
Node::~Node() {
    Stage& stage = Stage::shared();
    stage.getActionManager()->removeAllActionsFromTarget(this);
    stage.getScheduler()->unscheduleAllForTarget(this);
    NotificationCenter::shared()->removeAllObservers(this);
    // A child that is also held elsewhere outlives this node, and would otherwise keep a dangling
    // parent_.
    for (Node* child : children_) child->parent_ = nullptr;
    children_.clear();
}

bool Node::init() {
    return true;
}

// Without a parent the value is only stored, and addChild(child) uses it later. With siblings at
// 0, 1, 2, setting the first to 1 gives the order 1, this node, 2.
void Node::setZOrder(int z) {
    z_ = z;
    if (!parent_) return;
    // Re-insert among the siblings: after every sibling with the same z, as if just added.
    auto& siblings = parent_->children_;
    // The list may hold the last reference, so erasing the entry without this one could destroy
    // the node in the middle of the call.
    RefPtr<Node> self(this);
    // Found by identity and taken out before the search below: z_ has already changed, so with
    // this node still in place the list might not be sorted.
    auto it = std::find(siblings.begin(), siblings.end(), this);
    if (it != siblings.end()) siblings.erase(it);
    auto pos = std::partition_point(siblings.begin(), siblings.end(),
                                    [z](const Node* n) { return zOrderLess(n, z); });
    siblings.insert(pos, std::move(self));
}

Rect Node::boundingBox() const {
    return nodeToParentTransform().apply(Rect(0, 0, size_.width, size_.height));
}

// The rightmost factor acts first: shift by minus the anchor, scale, then move to the position.
// With the anchor at 50 points, scale 2 and position 200, local x 0 goes to -50, -100 and then
// 100. With ignoreAnchor_ the unscaled anchor is added back, giving 150, so that at scale 1 the
// position is the lower-left corner.
AffineTransform Node::nodeToParentTransform() const {
    const Vec2 anchor = getAnchorPointInPoints();
    AffineTransform t = AffineTransform::translation(position_.x, position_.y);
    if (ignoreAnchor_) t = t.concat(AffineTransform::translation(anchor.x, anchor.y));
    t = t.concat(AffineTransform::scaling(scaleX_, scaleY_));
    return t.concat(AffineTransform::translation(-anchor.x, -anchor.y));
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each ancestor goes on the left, so that it acts after everything below it. The result is
    // computed afresh on each call, at a cost that grows with depth.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::worldToNodeTransform() const {
    return nodeToWorldTransform().inverse();
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return worldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return nodeToWorldTransform().apply(nodePoint);
}

// Keeps the z and tag the child already carries, so both can be set before it is added.
void Node::addChild(Node* child) {
    if (child)
        addChild(child, child->z_, child->tag_);
    else
        log("Node: addChild with a null child on %s", describe().c_str());
}

void Node::addChild(Node* child, int z) {
    if (child)
        addChild(child, z, child->tag_);
    else
        log("Node: addChild with a null child on %s", describe().c_str());
}

// The other overloads end here. A refused child is logged and left untouched; to move a node,
// remove it from its old parent first.
void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        log("Node: addChild with a null child on %s", describe().c_str());
        return;
    }
    // A cycle would make the walks up through parent_ and down through the children endless, and
    // the nodes would hold each other alive.
    if (child == this || child->isAncestorOf(this)) {
        log("Node: %s cannot be added under itself", child->describe().c_str());
        return;
    }
    if (child->parent_) {
        log("Node: %s already has a parent; not added to %s", child->describe().c_str(), describe().c_str());
        return;
    }
    child->parent_ = this;
    child->z_ = z;
    child->tag_ = tag;
    auto pos = std::partition_point(children_.begin(), children_.end(),
                                    [z](const Node* n) { return zOrderLess(n, z); });
    children_.insert(pos, RefPtr<Node>(child));
    // A parent that is not running leaves this to its own onEnter, which enters the children it
    // finds in the list.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

// Looks at direct children only. When several share a tag, the first in z order is returned, and
// the caller gets no reference of its own.
Node* Node::getChildByTag(int tag) const {
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

// Strict: a node is not its own ancestor, which is why addChild tests for itself separately. Null
// gives false.
bool Node::isAncestorOf(const Node* other) const {
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

// The child is still attached while its exit callbacks and cleanup run, so they can reach the
// parent. Without cleanup its actions and timers stay registered but paused, and onEnter resumes
// them if the node is added again.
void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->parent_ != this) return;
    // Holds the child to the end of the call, since a callback or the erase below may drop the
    // list's reference.
    RefPtr<Node> keep(child);
    if (child->running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanup) child->cleanup();
    // The callbacks above may already have taken it out.
    if (child->parent_ != this) return;
    child->parent_ = nullptr;
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it != children_.end()) children_.erase(it);
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // removeChild ignores a child that an earlier callback has already moved elsewhere.
    for (const RefPtr<Node>& child : ChildSnapshot(children_)) removeChild(child.get(), cleanup);
}

// If the parent held the last reference, the node is destroyed by the time this returns, so the
// caller must not use it afterwards.
void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::onEnter() {
    // Running first, so that children added by the children's onEnter enter exactly once.
    running_ = true;
    Stage::shared().getActionManager()->resumeTarget(this);
    Stage::shared().getScheduler()->resumeTarget(this);
    // Skips children that an earlier sibling's callback has taken away, and those already entered
    // through addChild because running_ was set.
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

// Pauses rather than removes, so a later onEnter carries on where things stopped. An override has
// to call this version, or the children never get their exit.
void Node::onExit() {
    Stage::shared().getActionManager()->pauseTarget(this);
    Stage::shared().getScheduler()->pauseTarget(this);
    // Cleared before the children are told, so that a child added by one of their callbacks is not
    // entered under a parent that is leaving.
    running_ = false;
    for (const RefPtr<Node>& child : ChildSnapshot(children_))
        if (child->parent_ == this && child->running_) child->onExit();
}

// Drops the actions and timers of the whole subtree for good, where onExit only pauses them.
// Notification observers stay until the destructor.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    for (const RefPtr<Node>& child : ChildSnapshot(children_)) child->cleanup();
}

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction with a null action on %s", describe().c_str());
        return nullptr;
    }
    // On a node that is not running, the action is added paused and waits for onEnter.
    Stage::shared().getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() {
    Stage::shared().getActionManager()->removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
    // An action that belongs to another node is left alone.
    if (action && action->getTarget() == this) Stage::shared().getActionManager()->removeAction(action);
}

void Node::stopActionByTag(int tag) {
    Stage::shared().getActionManager()->removeActionByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Stage::shared().getActionManager()->getActionByTag(tag, const_cast<Node*>(this));
}

std::size_t Node::getNumberOfRunningActions() const {
    return Stage::shared().getActionManager()->numberOfRunningActionsInTarget(this);
}

// A key already in use on this node keeps its old callback and takes only the new interval;
// unschedule it first to replace the callback.
void Node::schedule(std::function<void(float)> callback, const std::string& key, float interval,
                    unsigned repeat, float delay) {
    if (!callback) {
        log("Node: schedule \"%s\" without a callback on %s", key.c_str(), describe().c_str());
        return;
    }
    Stage::shared().getScheduler()->schedule(std::move(callback), this, key, interval, repeat, delay,
                                             !running_);
}

void Node::scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay) {
    // Repeat 0 means no calls after the first, and with interval 0 that call is due after the
    // delay alone.
    schedule(std::move(callback), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
    Stage::shared().getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Stage::shared().getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() {
    Stage::shared().getScheduler()->unscheduleAllForTarget(this);
}

void Node::scheduleUpdate() {
    // The lambda holds a bare pointer to this node; the destructor unschedules it. Calling this
    // twice keeps the first registration.
    Stage::shared().getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this, !running_);
}

void Node::unscheduleUpdate() {
    Stage::shared().getScheduler()->unscheduleUpdate(this);
}

void Node::update(float) {}

// Draws back to front: children with negative z, the node itself, then the rest. Children at -1, 0
// and 3 give -1, self, 0, 3. An invisible node hides its whole subtree.
void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!visible_) return;
    const AffineTransform toWorld = parentToWorld.concat(nodeToParentTransform());
    // A leaf needs no copy of its children.
    if (children_.empty()) {
        draw(renderer, toWorld);
        return;
    }
    ChildSnapshot children(children_);
    auto it = children.begin();
    for (; it != children.end() && (*it)->z_ < 0; ++it)
        if ((*it)->parent_ == this) (*it)->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; it != children.end(); ++it)
        if ((*it)->parent_ == this) (*it)->visit(renderer, toWorld);
}

void Node::draw(Renderer&, const AffineTransform&) {}

std::string Node::describe() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // __cxa_demangle returns a malloc'ed buffer, hence free as the deleter. If it fails, the
    // mangled name is used.
    std::unique_ptr<char, decltype(&std::free)> demangled(
        abi::__cxa_demangle(mangled, nullptr, nullptr, &status), &std::free);
    std::string name = (status == 0 && demangled) ? demangled.get() : mangled;
    const auto colon = name.rfind("::");
    // Keeps only the part after the last "::", so engine::ScrollView becomes ScrollView. Template
    // names stay whole, because that "::" may lie inside the angle brackets.
    if (colon != std::string::npos && name.find('<') == std::string::npos) name.erase(0, colon + 2);
    return name;
}

}  // namespace engine
