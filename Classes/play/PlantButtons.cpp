/*
 * Makes the two buttons that lead to the neighbouring plants and gives each a tag that
 * PlayLayer::stepTarget later turns into a plant. Two makers fill the same pair of pointers: one
 * for a series whose ends lead into a sibling, one for a ring closed within the series. Both end
 * up in place, which leaves the buttons hidden, so show has to be called before they can be seen.
 */
#include "play/PlantButtons.h"

#include <cstdio>

#include "engine/log.h"
#include "engine/menu.h"
#include "play/ContentLayer.h"
#include "screens/ButtonItem.h"

namespace {
constexpr engine::Vec2 kPrePlantTopLeft{588.33f, 83};
constexpr engine::Vec2 kNextPlantTopLeft{1134.67f, 83};
// The longest icon name has 50 characters (vegetable2's bell pepper), so 50 and its end.
using IconName = char[51];
}  // namespace

void PlantButtons::createPaired(int lastSiblingIndex, int count, int half) {
    const int d = int(screen_.plantType);
    IconName icon;

    std::snprintf(icon, sizeof icon, "%s",
                  d > 0 ? screen_.getPlantIconName(d - 1, 0) : screen_.getPlantIconName(lastSiblingIndex, 1));
    prePlantItem = ButtonItem::itemFromNormalImage(icon, kResourceTypeFile, &screen_,
                                                   &ContentLayer::prePlantClickHandler);
    // Plant 0 gets tag -1, which names no plant of this series; stepTarget takes it as the
    // sibling's last plant.
    prePlantItem->setTag(d - 1);

    int nextTag = d + 1;
    if (d + 1 == count) {
        std::snprintf(icon, sizeof icon, "%s", screen_.getPlantIconName(0, 1));
        // With 10 plants and d = 9 the tag is 0 in half 1 and 10 in half 2. The other next buttons
        // have 1 to 9, so stepTarget can tell the crossing by the tag.
        nextTag = half == 1 ? 0 : count;
    } else {
        std::snprintf(icon, sizeof icon, "%s", screen_.getPlantIconName(d + 1, 0));
    }
    nextPlantItem = ButtonItem::itemFromNormalImage(icon, kResourceTypeFile, &screen_,
                                                    &ContentLayer::nextPlantClickHandler);
    nextPlantItem->setTag(nextTag);

    place();
    engine::Menu* menu = engine::Menu::create({prePlantItem, nextPlantItem});
    menu->setPosition(0, 0);
    screen_.addChild(menu);
}

void PlantButtons::createOwnRing(engine::Menu* menu, int count) {
    const int d = int(screen_.plantType);
    const int last = count - 1;
    // With 10 plants, plant 0 has 9 before it and plant 9 has 0 after it, so both tags stay within
    // the series.
    const int previous = d == 0 ? last : d - 1;
    const int next = d == last ? 0 : d + 1;
    IconName icon;
    std::snprintf(icon, sizeof icon, "%s", screen_.getPlantIconName(previous, 0));
    prePlantItem = ButtonItem::itemFromNormalImage(icon, kResourceTypeFrame, &screen_,
                                                   &ContentLayer::prePlantClickHandler);
    std::snprintf(icon, sizeof icon, "%s", screen_.getPlantIconName(next, 0));
    nextPlantItem = ButtonItem::itemFromNormalImage(icon, kResourceTypeFrame, &screen_,
                                                    &ContentLayer::nextPlantClickHandler);
    prePlantItem->setTag(previous);
    nextPlantItem->setTag(next);
    place();
    menu->addChild(prePlantItem);
    menu->addChild(nextPlantItem);
}

void PlantButtons::place() {
    prePlantItem->setAnchorPoint({0, 1});
    prePlantItem->setPosition(kPrePlantTopLeft);
    nextPlantItem->setAnchorPoint({0, 1});
    nextPlantItem->setPosition(kNextPlantTopLeft);
    prePlantItem->setVisible(false);
    nextPlantItem->setVisible(false);
}

void PlantButtons::show(bool shown, const char* owner) {
    if (prePlantItem) prePlantItem->setVisible(shown);
    if (nextPlantItem) nextPlantItem->setVisible(shown);
    // A logged -1 can mean a missing button or the real tag of the first plant's previous button
    // in a paired series.
    engine::log("%s: neighbour buttons %s (previous %d, next %d)", owner, shown ? "shown" : "hidden",
                prePlantItem ? prePlantItem->getTag() : -1, nextPlantItem ? nextPlantItem->getTag() : -1);
}
