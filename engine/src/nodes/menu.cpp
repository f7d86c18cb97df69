/*
 * Turns touches into presses of menu items. While on stage, a Menu is registered with the touch
 * dispatcher; it follows one touch at a time, highlights the item where the touch began, and
 * activates that item if the touch also ends on it. It drives items through selected(),
 * unselected() and activate(), which the image and toggle items extend to change what they show.
 * Callbacks may change the scene, so the code around them holds references and clears its state
 * first.
 */
#include "engine/menu.h"

#include <algorithm>

#include "engine/label.h"
#include "engine/log.h"
#include "nodes/stage.h"

namespace engine {

// --- MenuItem -------------------------------------------------------------------------------

MenuItem::MenuItem() = default;

MenuItem* MenuItem::create(Callback callback) {
    return createWithInit<MenuItem>(&MenuItem::initWithCallback, std::move(callback));
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    callback_ = std::move(callback);
    return true;
}

void MenuItem::activate() {
    if (!enabled_ || !callback_) return;
    RefPtr<Node> keep(this);        // the callback may take the item off the screen
    Callback callback = callback_;  // ... or replace its own callback
    callback(this);
}

// --- MenuItemSprite -------------------------------------------------------------------------

namespace {

// Images sit inside the item by their lower-left corner; a position the caller gave is kept.
bool adoptImage(Node* item, Node* image, const char* what) {
    if (!image) return false;
    // One node given as both normal and selected image ends here the second time: it stays the
    // normal image, and a press shows no change.
    if (image->getParent()) {
        log("MenuItemSprite: the %s image already has a parent; not used", what);
        return false;
    }
    image->setAnchorPoint({0, 0});
    item->addChild(image);
    return true;
}

}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    return createWithInit<MenuItemSprite>(&MenuItemSprite::initWithImages, normal, selected, disabled,
                                          std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    if (!normal) log("MenuItemSprite: no normal image; the item is empty");
    setNormalImage(normal);
    setSelectedImage(selected);
    if (adoptImage(this, disabled, "disabled")) disabled_ = disabled;
    updateImagesVisibility();
    return true;
}

// The new image is adopted before the old one is removed, so a refused image leaves the item as it
// was. The item takes its size, and with it its touch area, from the normal image; null leaves it
// empty.
void MenuItemSprite::setNormalImage(Node* image) {
    if (image == normal_) return;
    if (image && !adoptImage(this, image, "normal")) return;
    if (normal_) removeChild(normal_, true);
    normal_ = image;
    setContentSize(image ? image->getContentSize() : Size());
    updateImagesVisibility();
}

void MenuItemSprite::setSelectedImage(Node* image) {
    if (image == selected_image_) return;
    if (image && !adoptImage(this, image, "selected")) return;
    // The pointer is replaced right after the removal, before updateImagesVisibility() uses it, as
    // the removed node may be gone.
    if (selected_image_) removeChild(selected_image_, true);
    selected_image_ = image;
    updateImagesVisibility();
}

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool e) {
    MenuItem::setEnabled(e);
    updateImagesVisibility();
}

// Shows one image at most. A disabled item without a disabled image falls back to the normal one,
// even if it is marked selected, and so does a pressed item without a selected image.
void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!enabled_ && disabled_)
        shown = disabled_;
    else if (enabled_ && selected_ && selected_image_)
        shown = selected_image_;
    for (Node* image : {normal_, selected_image_, disabled_})
        if (image) image->setVisible(image == shown);
}

// --- MenuItemLabel --------------------------------------------------------------------------

MenuItemLabel* MenuItemLabel::create(Label* label, Callback callback) {
    // A missing or already parented label still yields an item, with label_ left unset;
    // setString() checks for that.
    auto* item = createWithInit<MenuItemLabel>(&MenuItemLabel::initWithCallback, std::move(callback));
    if (!item) return nullptr;
    if (!label) {
        log("MenuItemLabel: no label; the item is empty");
    } else if (label->getParent()) {
        log("MenuItemLabel: the label already has a parent; the item is empty");
    } else {
        item->label_ = label;
        label->setAnchorPoint({0, 0});
        label->setPosition(0, 0);
        item->addChild(label);
        item->setContentSize(label->getContentSize());
    }
    return item;
}

void MenuItemLabel::setString(const std::string& text) {
    if (!label_) {
        log("MenuItemLabel: setString(\"%s\") on an item without a label", text.c_str());
        return;
    }
    label_->setString(text);
    // The new text may have another size, and the touch area has to follow it.
    setContentSize(label_->getContentSize());
}

// --- MenuItemToggle -------------------------------------------------------------------------

MenuItemToggle* MenuItemToggle::create(const std::vector<MenuItem*>& items, Callback callback) {
    auto* toggle = createWithInit<MenuItemToggle>(&MenuItemToggle::initWithCallback, std::move(callback));
    if (!toggle) return nullptr;
    for (MenuItem* item : items) {
        if (!item) {
            log("MenuItemToggle: a null state is left out");
            continue;
        }
        toggle->items_.push_back(item);
    }
    if (toggle->items_.empty())
        log("MenuItemToggle: no states; the toggle is empty");
    else
        toggle->setSelectedIndex(0);
    return toggle;
}

// Only the shown state is a child of the toggle. The others are detached without cleanup so that
// they can come back later. A bad index changes nothing, and the callback does not run from here.
void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (index >= items_.size()) {
        log("MenuItemToggle: index %u out of %zu states", index, items_.size());
        return;
    }
    MenuItem* shown = items_[index];
    for (MenuItem* item : items_)
        if (item != shown && item->getParent() == this) removeChild(item, false);
    index_ = index;
    if (shown->getParent() != this) {
        if (shown->getParent()) shown->removeFromParentAndCleanup(false);
        addChild(shown);
    }
    // The shown state covers the toggle exactly, whatever its own anchor.
    const Size size = shown->getContentSize();
    setContentSize(size);
    // A state of 80 by 40 with its anchor in the middle is placed at (40, 20), which puts its
    // lower-left corner on the toggle's.
    shown->setPosition(shown->getAnchorPointInPoints());
    // The new state takes over the toggle's highlight; this also clears one left on it from when
    // it was last shown.
    if (selected_)
        shown->selected();
    else
        shown->unselected();
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    // An empty toggle has no valid index and gives null, which selected() and unselected() check
    // for.
    return index_ < items_.size() ? items_[index_] : nullptr;
}

// Steps to the next state and wraps around: with three states, index 2 goes to (2 + 1) % 3 = 0.
// The test for an empty list also prevents a division by zero. The state advances even when there
// is no callback.
void MenuItemToggle::activate() {
    // The new state shows before the callback runs, so the callback reads it.
    if (enabled_ && !items_.empty()) setSelectedIndex((index_ + 1) % static_cast<unsigned>(items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

// --- Menu -----------------------------------------------------------------------------------

Menu* Menu::create() {
    return createWithArray({});
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    Menu* menu = createWithInit<Menu>();
    if (!menu) return nullptr;
    for (MenuItem* item : items) {
        if (item)
            menu->addChild(item);
        else
            log("Menu: a null item is left out");
    }
    return menu;
}

bool Menu::init() {
    if (!Layer::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setPosition(0, 0);
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    Stage::shared().getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

// A touch still in progress is cancelled here, as no end will arrive after the removal. Otherwise
// the item would stay highlighted, and trackedActive_ would make the menu refuse touches when it
// is shown again.
void Menu::onExit() {
    Stage::shared().getTouchDispatcher()->removeDelegate(this);
    if (trackedActive_) touchCancelled(nullptr);
    Layer::onExit();
}

namespace {

// Compares pointers without reading through `node`, so it also works for null or for a node that
// may be gone.
bool isChild(const Node* parent, const Node* node) {
    const auto& children = parent->getChildren();
    return node && std::find(children.begin(), children.end(), node) != children.end();
}

}  // namespace

// Goes through the children from last to first, so of two overlapping items the later one wins.
// Hidden and disabled items are passed over, which lets an item beneath them take the touch.
MenuItem* Menu::itemForTouch(const Vec2& glPoint) const {
    const Vec2 local = convertToNodeSpace(glPoint);
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(it->get());
        if (item && item->isVisible() && item->isEnabled() && item->rect().containsPoint(local)) return item;
    }
    return nullptr;
}

// Returns true only when an item takes the touch. A second finger is refused while one is tracked,
// and a hidden ancestor makes the menu refuse as well.
bool Menu::touchBegan(Touch* touch) {
    if (trackedActive_ || !enabled_ || !isRunning()) return false;
    for (const Node* n = this; n; n = n->getParent())
        if (!n->isVisible()) return false;
    MenuItem* item = itemForTouch(touch->getLocation());
    if (!item) return false;
    tracked_ = item;
    trackedActive_ = true;
    item->selected();
    return true;
}

void Menu::touchMoved(Touch* touch) {
    if (!trackedActive_) return;
    MenuItem* item = tracked_.get();
    if (!isChild(this, item)) {  // taken out of the menu during the touch
        tracked_.reset();
        trackedActive_ = false;
        return;
    }
    // Sliding off the item removes the highlight but keeps tracking it, so sliding back restores
    // it. Other items passed on the way do not light up.
    const bool over = itemForTouch(touch->getLocation()) == item;
    if (over && !item->isSelected())
        item->selected();
    else if (!over && item->isSelected())
        item->unselected();
}

// Tracking is cleared before the callback can run, so a callback that takes the menu off the stage
// finds no touch left to cancel in onExit(). keepMenu and keepItem hold both objects until the
// function returns.
void Menu::touchEnded(Touch* touch) {
    if (!trackedActive_) return;
    RefPtr<Menu> keepMenu(this);
    MenuItem* began = tracked_.get();
    tracked_.reset();
    trackedActive_ = false;
    // tracked_ no longer holds the item, so `began` is only compared until it is found among the
    // children.
    if (!isChild(this, began)) return;
    RefPtr<MenuItem> keepItem(began);
    // Comes before activate() so that a toggle brings in its next state without the highlight.
    began->unselected();
    // The hit test runs again at the point of release: lifting the finger elsewhere, or an item
    // disabled or hidden meanwhile, means no activation.
    if (itemForTouch(touch->getLocation()) == began) began->activate();
}

// Drops the highlight without activating. The argument is not used, which lets onExit() pass null.
void Menu::touchCancelled(Touch*) {
    if (!trackedActive_) return;
    MenuItem* began = tracked_.get();
    tracked_.reset();
    trackedActive_ = false;
    if (isChild(this, began)) began->unselected();
}

}  // namespace engine
