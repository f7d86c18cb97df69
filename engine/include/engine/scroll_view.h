// A window onto a taller container, clipped to its view size, dragged by touch (vertical or
// horizontal), with an animated content offset. The content offset is the container's position.
#pragma once

#include "engine/layer.h"

namespace engine {

class ScrollView;

class ScrollViewDelegate {
  public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) {}
    virtual void scrollViewDidZoom(ScrollView* view) {}
};

enum class ScrollDirection { Horizontal, Vertical, Both };

class ScrollView : public Layer {
  public:
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    bool initWithViewSize(const Size& viewSize, Node* container);

    void setViewSize(const Size& s);
    const Size& getViewSize() const { return viewSize_; }
    void setContainer(Node* container);  // replaces the previous container (a child)
    Node* getContainer() const { return container_; }
    void setDirection(ScrollDirection d) { direction_ = d; }
    ScrollDirection getDirection() const { return direction_; }
    void setDelegate(ScrollViewDelegate* d) { delegate_ = d; }
    void setBounceable(bool b) { bounceable_ = b; }

    Vec2 getContentOffset() const;
    void setContentOffset(const Vec2& offset, bool animated = false);  // animated: 0.15 s
    void setContentOffsetInDuration(const Vec2& offset, float duration);
    Vec2 minContainerOffset() const;  // view size - container size (scaled)
    Vec2 maxContainerOffset() const { return {0, 0}; }
    bool isDragging() const { return dragging_; }

    void onEnter() override;  // registers for touches: priority 0, not swallowing
    void onExit() override;
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;

  protected:
    ScrollView() = default;
    template <class T, class Base, class... Params, class... Args>
    friend T* createWithInit(bool (Base::*)(Params...), Args&&...);
    void relocateContainer(bool animated);  // back into range after a drag

    Size viewSize_;
    Node* container_ = nullptr;  // child
    ScrollDirection direction_ = ScrollDirection::Both;
    ScrollViewDelegate* delegate_ = nullptr;
    bool bounceable_ = true;
    bool dragging_ = false;
    int touchId_ = 0;
    Vec2 lastTouch_;
};

}  // namespace engine
