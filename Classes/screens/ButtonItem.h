// The factory of every image button and two-state toggle, with one pressed look: the same picture
// 10% larger around its centre.
#pragma once

#include <concepts>
#include <string>

#include "engine/menu.h"
#include "engine/sprite.h"

// How an image name is read.
enum ResourceType : int {
    kResourceTypeFile = 0,   // an image file, through the texture cache
    kResourceTypeFrame = 1,  // a sprite-frame name of a sheet already in the frame cache
};

class ButtonItem final {
  public:
    using Callback = engine::MenuItem::Callback;

    ButtonItem() = delete;

    // One image, two looks; `callback` runs when the item is activated.
    static engine::MenuItemSprite* itemFromNormalImage(const std::string& name, ResourceType type,
                                                       Callback callback);
    static engine::MenuItemSprite* itemFromNormalImage(const std::string& name, ResourceType type);
    // A normal and a pressed image of their own, no scaling.
    static engine::MenuItemSprite* itemFromNormalImage(const std::string& normalName,
                                                       const std::string& pressedName, ResourceType type,
                                                       Callback callback);
    // State 0 shows the first image; anchor point (0, 1). The callback gets the toggle, already
    // flipped to its new state.
    static engine::MenuItemToggle* toggleFromNormalImage(const std::string& firstName,
                                                         const std::string& secondName, ResourceType type,
                                                         Callback callback);

    // Target-and-selector forms: `selector` (of `target`'s class or a base of it) is called on `target`
    // with the activated item.
    template <class T, class Owner>
    static engine::MenuItemSprite* itemFromNormalImage(const std::string& name, ResourceType type, T* target,
                                                       void (Owner::*selector)(engine::Node*)) {
        return itemFromNormalImage(name, type, bind(target, selector));
    }
    template <class T, class Owner>
    static engine::MenuItemSprite* itemFromNormalImage(const std::string& normalName,
                                                       const std::string& pressedName, ResourceType type,
                                                       T* target, void (Owner::*selector)(engine::Node*)) {
        return itemFromNormalImage(normalName, pressedName, type, bind(target, selector));
    }
    template <class T, class Owner>
    static engine::MenuItemToggle* toggleFromNormalImage(const std::string& firstName,
                                                         const std::string& secondName, ResourceType type,
                                                         T* target, void (Owner::*selector)(engine::Node*)) {
        return toggleFromNormalImage(firstName, secondName, type, bind(target, selector));
    }

    // A sprite of `name` read as `type` (an empty sprite, logged, when it is missing).
    static engine::Sprite* spriteFor(const std::string& name, ResourceType type);

  private:
    template <class T, class Owner>
    requires std::derived_from<T, Owner>
    static Callback bind(T* target, void (Owner::*selector)(engine::Node*)) {
        Owner* owner = target;
        return [owner, selector](engine::Node* sender) { (owner->*selector)(sender); };
    }
};
