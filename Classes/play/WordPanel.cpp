/*
 * Shows the current plant's word on the play screen: up to three character sprites, their pinyin
 * labels and an English label. createCharacters() comes before createLabels(), which centres the
 * pinyin by the sprites' real widths. The sprites are children of the screen and the labels of the
 * menu passed in, and the play layer receives the touches of both. The members are plain pointers
 * to these nodes, and the remaining methods work on them and skip empty slots.
 */
#include "play/WordPanel.h"

#include <cstdio>
#include <string>
#include <utility>

#include "commonClasses/Entity/WordSprite.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "play/PlayLayer.h"

namespace {

constexpr const char* kLabelFont = "Helvetica-Bold";
constexpr float kLabelFontSize = 100.0f / 3.0f;
constexpr engine::Color3B kLabelColour{250, 242, 111};

// Top-left corners of the characters and reference points of the pinyin labels, by count.
// A pinyin label is centred over its own character, on its reference point's line.
// clang-format off
constexpr engine::Vec2 kCharacterTopLeft[3][3] = {
    {{271, 628.33f}},
    {{182.33f, 628.33f}, {358.33f, 628.33f}},
    {{131.33f, 628.33f}, {271, 628.33f}, {408.67f, 628.33f}},
};
constexpr engine::Vec2 kPinyinReference[3][3] = {
    {{270, 672}},
    {{182.33f, 672}, {358.33f, 672}},
    {{130.67f, 672}, {270, 671}, {408, 671}},
};
// clang-format on

// The English label: its centre moves right of this by its width, by two thirds of it when wide.
constexpr float kEnglishLeft = 750.33f;
constexpr float kEnglishWide = 166.67f;
constexpr float kEnglishTop = 66.67f;

// The width of a character's box when its sprite is missing (the writing frames are this wide).
constexpr float kCharacterWidth = 130;

constexpr float kPulseScale = 1.1f;
constexpr float kPulseSeconds = 0.1f;

using SoundName = char[30];

// Counts up to the first null or empty text. The first text is not looked at, so the result is 1
// to 3 and, less one, is a valid row of the position tables.
int countOf(const char* const (&texts)[3]) {
    if (!texts[1] || !*texts[1]) return 1;
    if (!texts[2] || !*texts[2]) return 2;
    return 3;
}

engine::MenuItemLabel* makeLabelItem(const char* text, engine::MenuItem::Callback callback) {
    engine::Label* label = engine::Label::create(text ? text : "", kLabelFont, kLabelFontSize);
    label->setColor(kLabelColour);
    return engine::MenuItemLabel::create(label, std::move(callback));
}

}  // namespace

void WordPanel::createCharacters(PlayLayer& play) {
    const PlantEntry* plantWord = play.word();
    if (!plantWord) {
        engine::log("%s: no word row for plant %d, no characters", play.series().layerClass,
                    play.plantNumber());
        return;
    }
    characterCount = countOf(plantWord->syllableStems);
    WordSprite** slots[3] = {&wordSprite1, &wordSprite2, &wordSprite3};
    for (int k = 0; k < characterCount; ++k) {
        const char* stem = plantWord->syllableStems[k];
        const std::string prefix = play.picturePrefix(stem);
        SoundName sound;
        // Characters count from 1 in the sound names: the second character of plant 5 gets
        // w_5_2.mp3.
        std::snprintf(sound, sizeof sound, "w_%d_%d.mp3", play.plantNumber(), k + 1);
        WordSprite* character = WordSprite::nodeWithFontPrefix(prefix.c_str(), plantWord->frameCounts[k],
                                                               sound, play.getOption());
        character->setAnchorPoint({0, 1});
        // The row depends on the count: a lone character sits at x 271, where the middle one of
        // three also stands.
        character->setPosition(kCharacterTopLeft[characterCount - 1][k]);
        character->delegate = &play;
        screen_.addChild(character);
        *slots[k] = character;
    }
}

void WordPanel::createLabels(PlayLayer& play, engine::Menu* menu) {
    const PlantEntry* plantWord = play.word();
    if (!plantWord) return;
    const int syllables = countOf(plantWord->pinyinSyllables);
    WordSprite* const characters[3] = {wordSprite1, wordSprite2, wordSprite3};
    for (int k = 0; k < syllables; ++k) {
        // The callbacks hold play by reference, so it has to outlive the menu items.
        engine::MenuItemLabel* item =
            makeLabelItem(plantWord->pinyinSyllables[k],
                          [&play](engine::Node* sender) { play.pinyinClickHandler(sender); });
        const engine::Size size = item->getContentSize();
        const engine::Vec2 reference = kPinyinReference[syllables - 1][k];
        const float width = characters[k] ? characters[k]->getContentSize().width : kCharacterWidth;
        // Half the character's width leads from its left edge to its middle: a lone character 130
        // wide gives 271 + 65 = 336. Only y is taken from the reference point.
        const float centreX = kCharacterTopLeft[syllables - 1][k].x + width / 2;
        item->setPosition(centreX, reference.y - size.height / 2);
        menu->addChild(item);
        pinyinLabels_[k] = item;
    }
    engine::MenuItemLabel* english = makeLabelItem(
        plantWord->englishName, [&play](engine::Node* sender) { play.wordClickHandler(sender); });
    const engine::Size size = english->getContentSize();
    // A label 150 wide moves by its full width, to a centre at 900.33; one 240 wide moves by 160,
    // to 910.33 instead of 990.33, so a long name stays further left.
    const float dx = size.width <= kEnglishWide ? size.width : 2 * size.width / 3;
    english->setPosition(kEnglishLeft + dx, kEnglishTop - size.height / 2);
    menu->addChild(english);
    englishLabel = english;
}

void WordPanel::pulseEnglishLabel() {
    if (!englishLabel) return;
    // The scales are absolute, so the label ends at its normal size even when a second pulse
    // starts within the 0.2 s of the first.
    englishLabel->runAction(engine::Sequence::create({
        engine::ScaleTo::create(kPulseSeconds, kPulseScale),
        engine::ScaleTo::create(kPulseSeconds, 1.0f),
    }));
}

void WordPanel::resetCharacters() {
    for (WordSprite* character : {wordSprite1, wordSprite2, wordSprite3})
        if (character) character->resetFont();
}

int WordPanel::indexOf(const WordSprite* sprite) const {
    const WordSprite* characters[] = {wordSprite1, wordSprite2, wordSprite3};
    // Empty slots are null too, so without the test on sprite a null argument would match one of
    // them.
    for (int k = 0; k < 3; ++k)
        if (sprite && characters[k] == sprite) return k;
    return -1;
}

WordSprite* WordPanel::character(int index) const {
    WordSprite* characters[] = {wordSprite1, wordSprite2, wordSprite3};
    return index >= 0 && index < 3 ? characters[index] : nullptr;
}

std::vector<std::string> WordPanel::framePrefixes() const {
    std::vector<std::string> prefixes;
    // Slot order is kept and empty slots are left out; the count stops the list at the current
    // word's length. PracticePen::open() takes an empty list as nothing to write.
    for (WordSprite* character : {wordSprite1, wordSprite2, wordSprite3})
        if (character && int(prefixes.size()) < characterCount)
            prefixes.push_back(character->getFramePrefix());
    return prefixes;
}
