// The scene-graph node: geometry, children in z-order, stage lifetime, actions and scheduled calls.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/ref.h"

namespace engine {

class Action;
class Renderer;

class Node : public Ref {
  public:
    static Node* create();
    ~Node() override;
    virtual bool init();

    // Geometry. Position is that of the anchor point, unless the anchor is ignored for position
    // (layers, scenes, menus), in which case it is that of the lower-left corner. Scale and flips
    // apply around the anchor point.
    void setPosition(const Vec2& p) { position_ = p; }
    void setPosition(float x, float y) { position_ = {x, y}; }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(const Vec2& a) { anchor_ = a; }
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s) { size_ = s; }
    const Size& getContentSize() const { return size_; }
    void setScale(float s) { scaleX_ = scaleY_ = s; }
    void setScaleX(float s) { scaleX_ = s; }
    void setScaleY(float s) { scaleY_ = s; }
    float getScale() const { return scaleX_; }  // scale X; callers that set both read either
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }
    void setTag(int t) { tag_ = t; }
    int getTag() const { return tag_; }
    int getZOrder() const { return z_; }
    void setZOrder(int z);  // reorders within the parent
    void setIgnoreAnchorPointForPosition(bool ignore) { ignoreAnchor_ = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

    // The node's own rectangle (0, 0, content size) mapped into its parent's coordinates.
    Rect boundingBox() const;

    // Transforms between this node, its parent and the world (the window, GL orientation, pixels).
    AffineTransform nodeToParentTransform() const;
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;

    // Children are kept in z-order; equal z in the order they were added.
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    Node* getChildByTag(int tag) const;  // the first child with that tag, or null
    const std::vector<RefPtr<Node>>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    bool isAncestorOf(const Node* other) const;
    // Removing a child while the tree is being walked (visit, stage callbacks) is safe.
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);

    // Stage. Between onEnter and onExit the node is running: its actions and scheduled calls run.
    // Overrides call the base first (onEnter, onEnterTransitionDidFinish) or last (onExit...).
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    bool isRunning() const { return running_; }
    // Stops every action and scheduled call of this node and its children (on removal with cleanup).
    virtual void cleanup();

    // Actions. The node takes a reference to the action while it runs. An action started before the
    // node is on stage waits until it enters.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;

    // Scheduled calls, keyed by name per node. The first call comes one interval after scheduling
    // (interval 0: every frame). repeat = number of calls after the first; kRepeatForever to go on.
    static constexpr unsigned kRepeatForever = 0xfffffffe;
    void schedule(std::function<void(float)> callback, const std::string& key, float interval = 0,
                  unsigned repeat = kRepeatForever, float delay = 0);
    void scheduleOnce(std::function<void(float)> callback, const std::string& key, float delay);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();  // every keyed call and the per-frame update
    void scheduleUpdate();          // calls update(dt) every frame while on stage
    void unscheduleUpdate();
    virtual void update(float dt);

    // Drawing: negative z children first, then the node itself, then the rest. Invisible nodes
    // draw nothing, children included. `parentToWorld` maps the parent's space to window pixels.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld);

    // A readable name for logs and records ("Sprite", "MainPlayLayerCrop1").
    std::string describe() const;

  protected:
    Node();
    friend Node* createWithInit<Node>();

    Vec2 position_;
    Vec2 anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1;
    bool visible_ = true;
    bool ignoreAnchor_ = false;
    int tag_ = -1;
    int z_ = 0;
    bool running_ = false;
    Node* parent_ = nullptr;  // not owned: the parent owns this node
    std::vector<RefPtr<Node>> children_;
};

// Sentinel tag: a node without a tag.
constexpr int kNodeTagInvalid = -1;

}  // namespace engine
