// Menus of sprite, label and toggle items. A menu registers for touches at priority -128 and
// swallows the touches it claims; an item is activated when the touch ends on the item it began on.
#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "engine/layer.h"

namespace engine {

class Label;

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Node* sender)>;
    static MenuItem* create(Callback callback = nullptr);
    bool initWithCallback(Callback callback);

    void setCallback(Callback callback) { callback_ = std::move(callback); }
    virtual void activate();  // runs the callback (if enabled)
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    bool isSelected() const { return selected_; }
    virtual void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    Rect rect() const { return boundingBox(); }  // in the menu's coordinates

  protected:
    MenuItem();
    template <class T, class Base, class... Params, class... Args>
    friend T* createWithInit(bool (Base::*)(Params...), Args&&...);
    Callback callback_;
    bool selected_ = false;
    bool enabled_ = true;
};

// Shows its normal image, or its selected image while pressed. Images are children placed with
// their anchor at (0, 0) inside the item, so the item's size is the normal image's size.
class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback);
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_image_; }
    Node* getDisabledImage() const { return disabled_; }
    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void selected() override;
    void unselected() override;
    void setEnabled(bool e) override;

  protected:
    MenuItemSprite() = default;
    template <class T, class Base, class... Params, class... Args>
    friend T* createWithInit(bool (Base::*)(Params...), Args&&...);
    void updateImagesVisibility();
    Node* normal_ = nullptr;  // children, not owned beyond that
    Node* selected_image_ = nullptr;
    Node* disabled_ = nullptr;
};

// A text label as a button; the item's size is the label's size.
class MenuItemLabel : public MenuItem {
  public:
    static MenuItemLabel* create(Label* label, Callback callback = nullptr);
    Label* getLabel() const { return label_; }
    void setString(const std::string& text);

  protected:
    MenuItemLabel() = default;
    template <class T, class Base, class... Params, class... Args>
    friend T* createWithInit(bool (Base::*)(Params...), Args&&...);
    Label* label_ = nullptr;  // child
};

// Shows one of its items; a touch flips to the next state before the callback runs.
class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* create(const std::vector<MenuItem*>& items, Callback callback = nullptr);
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return index_; }
    MenuItem* getSelectedItem() const;
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    void activate() override;
    void selected() override;
    void unselected() override;

  protected:
    MenuItemToggle() = default;
    template <class T, class Base, class... Params, class... Args>
    friend T* createWithInit(bool (Base::*)(Params...), Args&&...);
    std::vector<RefPtr<MenuItem>> items_;  // only the selected one is a child
    unsigned index_ = 0;
};

class Menu : public Layer {
  public:
    static constexpr int kTouchPriority = -128;
    static Menu* create();
    static Menu* create(std::initializer_list<MenuItem*> items);
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    bool init() override;

    void onEnter() override;  // registers for touches
    void onExit() override;   // unregisters
    bool touchBegan(Touch* touch) override;
    void touchMoved(Touch* touch) override;
    void touchEnded(Touch* touch) override;
    void touchCancelled(Touch* touch) override;
    void setEnabled(bool e) { enabled_ = e; }
    bool isEnabled() const { return enabled_; }
    // The visible, enabled item under a point in window (GL) coordinates, or null.
    MenuItem* itemForTouch(const Vec2& glPoint) const;

  protected:
    Menu() = default;
    friend Menu* createWithInit<Menu>();
    WeakRef<MenuItem> tracked_;  // item the current touch began on
    bool trackedActive_ = false;
    bool enabled_ = true;
};

}  // namespace engine
