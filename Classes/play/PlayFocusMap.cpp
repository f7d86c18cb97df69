/*
 * Lets a remote control work the play screen by walking a hand through a fixed table of markers.
 * create puts up a marker per table row and focuses the first; move follows the focused marker's
 * link and lets adjustedTarget replace a target that cannot be used; confirm turns the marker's
 * index into a handler call or a simulated touch. focusItem is the shared state: while it is null,
 * move, confirm and resume do nothing. A marker's tag less kTagBase is its row index, so rows,
 * links and the cases in confirm must keep the same numbering.
 */
#include "play/PlayFocusMap.h"

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Entity/Props.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/menu.h"
#include "engine/ref.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "play/ContentLayer.h"
#include "screens/PlantInfo.h"

namespace {

// What each marker stands by, where its hand is and its links (focus indices, -1 none). Markers
// 5 and 6 move for one- and three-character names.
struct PlayFocusMarker {
    engine::Vec2 position;
    bool mirrored;
    // A link names the wished target, not the final one: adjustedTarget may still replace it. A -1
    // ends the move with the hand where it is.
    int left, right, up, down;
};

// clang-format off
constexpr PlayFocusMarker kPlayFocusMarkers[PlayFocusMap::kCount] = {
    // hand top-left        mirrored  left  right  up   down      index: control
    {{1218.33f, 553.33f},  false,    5,    -1,    -1,  1},   //  0: upper tool
    {{1218.33f, 439.33f},  false,    5,    -1,    0,   2},   //  1: lower tool
    {{1173.0f,  54.67f},   false,    3,    -1,    1,   -1},  //  2: next-plant button
    {{987.33f,  54.67f},   false,    4,    2,     1,   -1},  //  3: English name label
    {{535.33f,  54.67f},   true,     5,    3,     -1,  -1},  //  4: previous-plant button
    {{128.0f,   533.33f},  true,     9,    6,     -1,  7},   //  5: first character
    {{491.67f,  533.33f},  false,    5,    15,    -1,  8},   //  6: second character
    {{146.33f,  467.33f},  true,     10,   8,     5,   4},   //  7: nursery-rhyme tab
    {{472.67f,  467.33f},  false,    7,    0,     6,   4},   //  8: encyclopaedia tab
    {{82.67f,   640.33f},  false,    -1,   5,     -1,  10},  //  9: home button
    {{82.67f,   533.33f},  false,    -1,   7,     9,   11},  // 10: vegetable switch button
    {{82.67f,   433.0f},   false,    -1,   -1,    10,  12},  // 11: fruit switch button
    {{82.67f,   341.0f},   false,    -1,   -1,    11,  13},  // 12: flower switch button
    {{82.67f,   241.0f},   false,    -1,   -1,    12,  14},  // 13: crops switch button
    {{82.67f,   142.33f},  false,    -1,   -1,    13,  3},   // 14: seasoning switch button
    {{535.67f,  514.33f},  false,    6,    0,     -1,  8},   // 15: third character
};
// clang-format on
constexpr engine::Vec2 kSingleCharacterHand{230, 514.33f};
constexpr const char* kPlayHandFrame = "shou.png";

}  // namespace

void PlayFocusMap::create() {
    listenToRemote(&screen_, screen_);
    for (int index = 0; index < kCount; ++index) {
        const PlayFocusMarker& row = kPlayFocusMarkers[index];
        engine::Vec2 at = row.position;
        bool mirrored = row.mirrored;
        if (index == 5 && screen_.characterCount == 1) at = kSingleCharacterHand;
        // With one or three characters marker 6 takes the single-character place and its hand is
        // mirrored, unlike its row. With three, marker 5 keeps its row and marker 15 serves the
        // third.
        if (index == 6 && screen_.characterCount != 2) {
            at = kSingleCharacterHand;
            mirrored = true;
        }
        PlantInfo* marker = addFocusPoint(
            &screen_, {kTagBase + index, at, row.left, row.right, row.up, row.down}, kPlayHandFrame, nullptr);
        if (marker) marker->setFlipX(mirrored);
    }
    // Nothing is focused yet, so no marker of an earlier create is handed to moveFocusTo.
    focusItem = nullptr;
    moveFocusTo(&screen_, focusItem, kTagBase);
}

void PlayFocusMap::resume() {
    if (!focusItem) return;
    listenToRemote(&screen_, screen_);
    focusItem->setVisible(true);
}

bool PlayFocusMap::isShown(const engine::Node* control) {
    return control && control->getParent() && control->isVisible();
}

bool PlayFocusMap::hasSecondCharacter() const {
    // Count and sprite are both asked, so that a move to the right does not end where OK would
    // find no character to touch.
    return screen_.characterCount >= 2 && screen_.wordSprite2;
}

bool PlayFocusMap::hasThirdCharacter() const {
    return screen_.characterCount >= 3 && screen_.wordSprite3;
}

bool PlayFocusMap::hasBothTabs() const {
    return screen_.rhymeTabItem && screen_.wikiTabItem;
}

int PlayFocusMap::adjustedTarget(FocusDirection direction, int target) const {
    const bool lowerTool = isShown(screen_.propSprite2.get());
    const bool nextShown = isShown(screen_.nextPlantItem);
    const bool previousShown = isShown(screen_.prePlantItem);
    switch (direction) {
        case FocusDirection::Left:
            // From the English name, left leads to 4; while that button is hidden the hand goes on
            // to the first character, 5.
            if (target == 4 && !previousShown) return 5;
            return target;
        case FocusDirection::Right:
            if (target == 6 && !hasSecondCharacter()) return 0;
            if (target == 15 && !hasThirdCharacter()) return 0;
            // This test comes before the one for 1 because it passes its result on: from marker 3
            // the link is 2, a hidden next button makes it 1, and without a lower tool it ends on
            // 0.
            if (target == 2 && !nextShown) target = 1;
            if (target == 1) return lowerTool ? 1 : 0;
            if (target == 4 && !previousShown) return 3;
            if ((target == 7 || target == 8) && !hasBothTabs()) return 5;
            return target;
        case FocusDirection::Up:
            // From marker 2 the link is 1; with no lower tool the hand goes past it to the upper
            // tool, 0.
            if ((target == 1 || target == 2) && !lowerTool) return 0;
            return target;
        case FocusDirection::Down:
            // A lower slot that is empty (or has no tool at all) is stepped over.
            if (target == 1 && !lowerTool) return nextShown ? 2 : 3;
            if (target == 2) return nextShown ? 2 : 3;
            // Without both tabs, down from a character skips the tab row and lands on the English
            // name.
            if ((target == 7 || target == 8) && !hasBothTabs()) return 3;
            if (target == 4 && !previousShown) return 3;
            return target;
    }
    return target;
}

void PlayFocusMap::move(FocusDirection direction) {
    if (!focusItem) return;
    const int target = focusItem->link(direction);
    // Tested before adjustedTarget and kTagBase come in, since -1 would otherwise become tag 1499.
    if (target < 0) return;
    moveFocusTo(&screen_, focusItem, kTagBase + adjustedTarget(direction, target));
}

void PlayFocusMap::confirm() {
    if (!focusItem) return;
    ContentLayer& s = screen_;
    switch (focusItem->getTag() - kTagBase) {
        case 0:
            s.simulateTouch(s.propSprite1.get(), kTagBase);
            break;
        case 1:
            s.simulateTouch(s.propSprite2.get(), kTagBase + 1);
            break;
        case 2:
            s.nextPlantClickHandler(s.nextPlantItem);
            break;
        case 3:
            s.wordClickHandler(nullptr);
            break;
        case 4:
            s.prePlantClickHandler(s.prePlantItem);
            break;
        case 5:
        case 6:
        case 15:
            touchCharacter(focusItem->getTag() - kTagBase);
            break;
        case 7:
            if (s.rhymeTabItem) s.wikiTitleClickHandler(s.rhymeTabItem);
            break;
        case 8:
            if (s.wikiTabItem) s.wikiTitleClickHandler(s.wikiTabItem);
            break;
        case 9:
            s.homeClickHandler(nullptr);
            break;
        case 10:
            s.swithcBtClickHandler(s.vegetableSwitchItem);
            break;
        case 11:
            s.swithcBtClickHandler(s.fruitSwitchItem);
            break;
        case 12:
            s.swithcBtClickHandler(s.flowerSwitchItem);
            break;
        case 13:
            s.swithcBtClickHandler(s.cropsSwitchItem);
            break;
        case 14:
            s.swithcBtClickHandler(s.queliteSwitchItem);
            break;
        default:
            break;
    }
}

void PlayFocusMap::touchCharacter(int index) {
    WordSprite* character = index == 5   ? screen_.wordSprite1
                            : index == 6 ? screen_.wordSprite2
                                         : screen_.wordSprite3;
    // Index 15 is sent as tag 1507, the others as 1505 and 1506. simulateTouch just compares the
    // tag with 1501, so the three are handled alike, as characters.
    screen_.simulateTouch(character, kTagBase + (index == 15 ? 7 : index));
}

void PlayFocusMap::simulateTouch(engine::Sprite* sprite, int tag) {
    if (!sprite) return;
    engine::Vec2 point = sprite->getPosition();
    if (tag > kTagBase + 1) point = sprite->boundingBox().origin;
    AppPreference* preference = AppPreference::shareInstance();
    // The point is in design units and the touch in pixels: at a ratio of 1.5, x = 400 becomes
    // 600.
    const engine::Vec2 pixels{point.x * preference->getRatioX(), point.y * preference->getRatioY()};
    engine::RefPtr<engine::Touch> touch(engine::Touch::create(-1, pixels));
    touch->setStartLocationInView(pixels);
    if (tag <= kTagBase + 1) {
        // Just the begin of a touch is sent, no move or end, so what OK should do must happen in
        // touchBegan. A character that is no TouchDelegate is passed over silently.
        screen_.touchBegan(touch.get());
    } else if (auto* receiver = dynamic_cast<engine::TouchDelegate*>(sprite)) {
        receiver->touchBegan(touch.get());
    }
}
