/*
 * Builds five image buttons from one table and turns a press on one of them into the current
 * series. A table row ties together a button's field, picture, place, tag, series and event name,
 * so create() and choose() loop over the same data. The tag links the two: create() puts it on the
 * item, and choose() looks it up when the screen's click handler passes the pressed item back.
 */
#include "play/CategoryButtons.h"

#include <string>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "engine/menu.h"
#include "engine/sprite_frame_cache.h"
#include "play/ContentLayer.h"
#include "screens/ButtonItem.h"

namespace {

struct SwitchButton {
    // A pointer to member, so that the loop in create() can fill the matching public field without
    // naming it.
    engine::MenuItem* CategoryButtons::*field;
    const char* frame;
    engine::Vec2 position;
    int tag;
    PlantOption series;
    const char* event;
};

// clang-format off
constexpr SwitchButton kSwitchButtons[] = {
    // field                                  frame                     position          tag   series chosen            event
    {&CategoryButtons::vegetableSwitchItem, "shucai_anniu.png",        {11, 567},        1006, kPlantOptionVegetable1, "C_Vegetable"},
    {&CategoryButtons::fruitSwitchItem,     "shuiguo_anniu.png",       {11, 471},        1005, kPlantOptionFruit1,     "C_Fruit"},
    {&CategoryButtons::flowerSwitchItem,    "xianhua_anniu.png",       {11, 374.33f},    1003, kPlantOptionFlower1,    "C_Flower"},
    {&CategoryButtons::cropsSwitchItem,     "zhaungjia_anniu.png",     {10.33f, 277.67f}, 1004, kPlantOptionCrops1,    "C_Crop"},
    {&CategoryButtons::queliteSwitchItem,   "tiaoweipin_anniu.png",    {10.33f, 182.67f}, 1007, kPlantOptionQuelite,   "C_Quelite"},
};
// clang-format on

// The English button is its frame with "_en" before ".png"; a sheet without it leaves the Chinese one.
std::string frameInLanguage(const char* frame) {
    if (DataCenter::shareInstance()->language != 0) return frame;
    std::string english = frame;
    // Four characters back from the end is where ".png" starts: "shucai_anniu.png" becomes
    // "shucai_anniu_en.png". A name in the table therefore has to keep a four-character extension.
    english.insert(english.size() - 4, "_en");
    return engine::SpriteFrameCache::shared()->hasSpriteFrame(english) ? english : std::string(frame);
}

}  // namespace

void CategoryButtons::create() {
    std::vector<engine::MenuItem*> items;
    for (const SwitchButton& button : kSwitchButtons) {
        const std::string frame = frameInLanguage(button.frame);
        engine::MenuItem* item = ButtonItem::itemFromNormalImage(frame, frame, kResourceTypeFrame, &screen_,
                                                                 &ContentLayer::swithcBtClickHandler);
        // With the anchor at the top-left corner, the table's positions are top-left corners too.
        item->setAnchorPoint({0, 1});
        item->setPosition(button.position);
        item->setTag(button.tag);
        this->*button.field = item;
        items.push_back(item);
    }
    engine::Menu* menu = engine::Menu::createWithArray(items);
    menu->setPosition(0, 0);
    menu->setTag(kMenuTag);
    screen_.addChild(menu);
}

void CategoryButtons::choose(const engine::Node* item) const {
    // A null item gets the invalid tag instead of being read, so it is handled like an unknown
    // tag.
    const int tag = item ? item->getTag() : engine::kNodeTagInvalid;
    for (const SwitchButton& button : kSwitchButtons) {
        if (button.tag != tag) continue;
        AppPreference::shareInstance()->currentOption = button.series;
        DataCenter::shareInstance()->sendUmengEvent(button.event);
    }
}
