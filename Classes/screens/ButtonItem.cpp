/*
 * Builds menu items out of image names. spriteFor turns a name into a sprite, the
 * itemFromNormalImage overloads pair a normal and a pressed sprite, and toggleFromNormalImage
 * wraps two such items into one control. The sprites are used without a null check, so spriteFor
 * has to return one.
 */
#include "screens/ButtonItem.h"

#include "engine/log.h"
#include "engine/sprite.h"

namespace {
constexpr float kPressedScale = 1.1f;
}

engine::Sprite* ButtonItem::spriteFor(const std::string& name, ResourceType type) {
    if (type == kResourceTypeFrame) return engine::Sprite::createWithSpriteFrameName(name);
    // An unknown type is logged and then read as a file name.
    if (type != kResourceTypeFile)
        engine::log("ButtonItem: unknown resource type %d for %s", int(type), name.c_str());
    return engine::Sprite::create(name);
}

engine::MenuItemSprite* ButtonItem::itemFromNormalImage(const std::string& name, ResourceType type,
                                                        Callback callback) {
    engine::Sprite* normal = spriteFor(name, type);
    // The pressed look needs a sprite of its own, because its scale and position differ from the
    // normal one.
    engine::Sprite* pressed = spriteFor(name, type);
    // The same picture 10% larger, centred over the normal one (item images sit by their
    // lower-left corner, so the growth is split to the left and below).
    pressed->setAnchorPoint({0, 0});
    pressed->setScale(kPressedScale);
    const engine::Size normalSize = normal->getContentSize();
    const engine::Size pressedSize = pressed->getContentSize();
    // A picture 100 wide grows to 110, so it moves 5 to the left; the height works the same way.
    pressed->setPosition(-(pressedSize.width * pressed->getScaleX() - normalSize.width) / 2,
                         -(pressedSize.height * pressed->getScaleY() - normalSize.height) / 2);
    return engine::MenuItemSprite::create(normal, pressed, std::move(callback));
}

engine::MenuItemSprite* ButtonItem::itemFromNormalImage(const std::string& name, ResourceType type) {
    // The empty callback suits the items inside a toggle, where the toggle carries the callback
    // itself.
    return itemFromNormalImage(name, type, Callback());
}

engine::MenuItemSprite* ButtonItem::itemFromNormalImage(const std::string& normalName,
                                                        const std::string& pressedName, ResourceType type,
                                                        Callback callback) {
    return engine::MenuItemSprite::create(spriteFor(normalName, type), spriteFor(pressedName, type),
                                          std::move(callback));
}

engine::MenuItemToggle* ButtonItem::toggleFromNormalImage(const std::string& firstName,
                                                          const std::string& secondName, ResourceType type,
                                                          Callback callback) {
    engine::MenuItemToggle* toggle = engine::MenuItemToggle::create(
        {itemFromNormalImage(firstName, type), itemFromNormalImage(secondName, type)}, std::move(callback));
    // With this anchor the toggle is placed by its upper-left corner.
    if (toggle) toggle->setAnchorPoint({0, 1});
    return toggle;
}
