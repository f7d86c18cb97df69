// The word panel of the play screen: the characters of the plant's Chinese name, their pinyin and
// the English name, each of which reads the name when touched.
#include <cstdio>
#include <string>
#include <utility>

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Entity/WordSprite.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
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

const PlantEntry* PlayLayer::word() const {
    return findPlantOfSeries(option_, plantType);
}

void PlayLayer::createHanzi() {
    const PlantEntry* plantWord = word();
    if (!plantWord) {
        engine::log("%s: no word row for plant %d, no characters", series().layerClass, plantNumber());
        return;
    }
    characterCount = countOf(plantWord->syllableStems);
    WordSprite** slots[3] = {&wordSprite1, &wordSprite2, &wordSprite3};
    for (int k = 0; k < characterCount; ++k) {
        const char* stem = plantWord->syllableStems[k];
        const std::string prefix = picturePrefix(stem);
        SoundName sound;
        std::snprintf(sound, sizeof sound, "w_%d_%d.mp3", plantNumber(), k + 1);
        WordSprite* character =
            WordSprite::nodeWithFontPrefix(prefix.c_str(), plantWord->frameCounts[k], sound, option_);
        character->setAnchorPoint({0, 1});
        character->setPosition(kCharacterTopLeft[characterCount - 1][k]);
        character->delegate = this;
        addChild(character);
        *slots[k] = character;
    }
}

void PlayLayer::createWordLabels(engine::Menu* menu) {
    const PlantEntry* plantWord = word();
    if (!plantWord) return;
    const int syllables = countOf(plantWord->pinyinSyllables);
    WordSprite* const characters[3] = {wordSprite1, wordSprite2, wordSprite3};
    for (int k = 0; k < syllables; ++k) {
        engine::MenuItemLabel* item = makeLabelItem(
            plantWord->pinyinSyllables[k], [this](engine::Node* sender) { pinyinClickHandler(sender); });
        const engine::Size size = item->getContentSize();
        const engine::Vec2 reference = kPinyinReference[syllables - 1][k];
        const float width = characters[k] ? characters[k]->getContentSize().width : kCharacterWidth;
        const float centreX = kCharacterTopLeft[syllables - 1][k].x + width / 2;
        item->setPosition(centreX, reference.y - size.height / 2);
        menu->addChild(item);
        pinyinLabels[k] = item;
    }
    engine::MenuItemLabel* english =
        makeLabelItem(plantWord->englishName, [this](engine::Node* sender) { wordClickHandler(sender); });
    const engine::Size size = english->getContentSize();
    const float dx = size.width <= kEnglishWide ? size.width : 2 * size.width / 3;
    english->setPosition(kEnglishLeft + dx, kEnglishTop - size.height / 2);
    menu->addChild(english);
    englishLabel = english;
}

// The panel's readings replace the voice playing: it is stopped, and the new one kept to stop.
void PlayLayer::readName(const char* format) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopSoundEffect(voiceSoundId);
    SoundName name;
    std::snprintf(name, sizeof name, format, plantNumber());
    voiceSoundId = audio->playSoundEffect(option_, name);
}

void PlayLayer::pinyinClickHandler(engine::Node* sender) {
    readName("w_%d.mp3");
    DataCenter::shareInstance()->sendUmengEvent("Pinyin");
}

void PlayLayer::wordClickHandler(engine::Node* sender) {
    if (englishLabel)
        englishLabel->runAction(engine::Sequence::create({
            engine::ScaleTo::create(kPulseSeconds, kPulseScale),
            engine::ScaleTo::create(kPulseSeconds, 1.0f),
        }));
    readName("word_%d_en.mp3");
    DataCenter::shareInstance()->sendUmengEvent("English_read");
}

void PlayLayer::onWordClicked() {
    AudioManager::shareInstance()->stopSoundEffect(voiceSoundId);
    for (WordSprite* character : {wordSprite1, wordSprite2, wordSprite3})
        if (character) character->resetFont();
}
