// The encyclopaedia and rhyme panel of the play screen: in Chinese two tabs over a rhyme text (with
// its song and a pulsing loudspeaker) and an encyclopaedia text; in English a title over the
// English encyclopaedia text.
#include <cstdio>
#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "play/PanelTables.h"
#include "play/PlayLayer.h"
#include "play/WikiLayer.h"
#include "screens/ButtonItem.h"

namespace {

constexpr engine::Vec2 kWikiTabTopLeft{317.67f, 484.33f};
constexpr engine::Vec2 kRhymeTabTopLeft{196.67f, 484.33f};
constexpr engine::Vec2 kSpeakerTopLeft{461.67f, 184};
constexpr float kSpeakerScale = 1.2f;
constexpr float kSpeakerSeconds = 0.8f;

constexpr const char* kTitleFont = "Arial";
constexpr float kTitleFontSize = 26.67f;
constexpr engine::Color3B kTitleColour{255, 252, 170};
constexpr engine::Vec2 kTitleCentre{317.67f, 458};

using TextKey = char[30];

}  // namespace

// Builds the key from the format and the plant number, so index 2 with "wiki_content%d" looks up
// "wiki_content3". The key buffer holds 29 characters, and a longer key would be cut short. A null
// text becomes an empty string, so callers can build their labels without a check.
std::string PlayLayer::panelText(const char* keyFormat) const {
    TextKey key;
    std::snprintf(key, sizeof key, keyFormat, plantNumber());
    const char* text = AppPreference::shareInstance()->getLocalizedStringByKey(key);
    if (!text || !*text) engine::log("%s: no text for %s, the window stays empty", series().layerClass, key);
    return text ? text : "";
}

// The tag does two jobs: it identifies the window and comes back through touchedWikiCall to choose
// what a touch does.
WikiLayer* PlayLayer::addWikiLayer(const char* keyFormat, int alignment, int tag) {
    WikiLayer* layer = WikiLayer::create();
    layer->initLayer(panelText(keyFormat), alignment);
    layer->setTag(tag);
    layer->delegate = this;
    addChild(layer);
    return layer;
}

// Builds one of two layouts by language, where 0 is English. The English one returns early without
// tabs, rhyme or speaker, which is why the tab handler checks its pointers first.
void PlayLayer::createWikiView() {
    if (DataCenter::shareInstance()->language == 0) {
        // touchedWikiCall has no branch for this tag, so touching the English text leaves the
        // sound as it is.
        englishWikiLayer =
            addWikiLayer("en_wiki_content%d", int(engine::TextHAlignment::Left), kEnglishWikiTag);
        engine::Label* title = engine::Label::create(panelText("wiki_title%d"), kTitleFont, kTitleFontSize);
        title->setHorizontalAlignment(engine::TextHAlignment::Center);
        title->setColor(kTitleColour);
        title->setPosition(kTitleCentre);
        addChild(title);
        wikiTitleLabel = title;
        return;
    }
    wikiTabItem = ButtonItem::toggleFromNormalImage("title_wiki1.png", "title_wiki2.png", kResourceTypeFrame,
                                                    this, &ContentLayer::wikiTitleClickHandler);
    // Index 0 is the look of the open tab and 1 of the closed one. The panel therefore starts with
    // the rhyme open, matching the state the handler sets for a rhyme click.
    wikiTabItem->setSelectedIndex(1);
    wikiTabItem->setPosition(kWikiTabTopLeft);
    rhymeTabItem = ButtonItem::toggleFromNormalImage("erge_1.png", "erge_2.png", kResourceTypeFrame, this,
                                                     &ContentLayer::wikiTitleClickHandler);
    rhymeTabItem->setSelectedIndex(0);
    rhymeTabItem->setPosition(kRhymeTabTopLeft);

    wikiTextLayer = addWikiLayer("wiki_content%d", int(engine::TextHAlignment::Left), kWikiTag);
    // addWikiLayer has already started the scroll cycle at this point. It ends at the next
    // startScrollWiki that finds the layer hidden, and the tab handler starts it anew.
    wikiTextLayer->setVisible(false);

    engine::Sprite* speaker = engine::Sprite::createWithSpriteFrameName("laba.png");
    const engine::Size size = speaker->getContentSize();
    // Turns the top-left corner into the sprite's centre, so the pulse below grows evenly to all
    // sides.
    speaker->setPosition(kSpeakerTopLeft.x + size.width / 2, kSpeakerTopLeft.y - size.height / 2);
    addChild(speaker);
    speaker->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kSpeakerSeconds, kSpeakerScale),
        engine::ScaleTo::create(kSpeakerSeconds, 1.0f),
    })));
    speakerSprite = speaker;

    engine::Menu* tabs = engine::Menu::create({wikiTabItem, rhymeTabItem});
    tabs->setPosition(0, 0);
    addChild(tabs);

    rhymeTextLayer = addWikiLayer("guid_content%d", int(engine::TextHAlignment::Center), kRhymeTag);
}

// Sets every part of the panel from the sender instead of flipping it, so a click on the tab
// already open keeps that text shown and starts it over. Any sender but the encyclopaedia tab
// counts as the rhyme tab.
void PlayLayer::wikiTitleClickHandler(engine::Node* sender) {
    if (!wikiTabItem || !rhymeTabItem || !wikiTextLayer || !rhymeTextLayer) return;
    const bool wiki = sender == wikiTabItem;
    DataCenter::shareInstance()->sendUmengEvent(wiki ? "Chinese_rhymes" : "Chinese_Carers");
    wikiTabItem->setSelectedIndex(wiki ? 0 : 1);
    rhymeTabItem->setSelectedIndex(wiki ? 1 : 0);
    // Both visibilities have to be set before showFromTop at the end, because startScrollWiki
    // gives up on a hidden layer and the chosen text would not scroll.
    wikiTextLayer->setVisible(wiki);
    rhymeTextLayer->setVisible(!wiki);
    if (speakerSprite) speakerSprite->setVisible(!wiki);
    // Acts as if the text itself had been touched: opening the rhyme starts its song, opening the
    // encyclopaedia silences it.
    touchedWikiCall(wiki ? kWikiTag : kRhymeTag);
    // The chosen text from its first line, whatever an unseen pass left it at.
    (wiki ? wikiTextLayer : rhymeTextLayer)->showFromTop();
}

void PlayLayer::touchedWikiCall(int tag) {
    if (tag == kWikiTag) {
        rhymesClickHandler(nullptr);
    } else if (tag == kRhymeTag) {
        const PlantEntry* plantWord = word();
        // File names have an underscore where the name has a space: "winter melon" would ask for
        // "winter_melon_song.mp3". The empty fallback avoids reading through a null plant row.
        const std::string song = DataCenter::replaceStr(plantWord ? plantWord->englishName : "", " ", "_", 1);
        WiKiClick((song + "_song.mp3").c_str());
    }
}

// Stops effects as well as music first, so a name being read does not sound over the song.
// Touching the rhyme again while it plays starts the song from the beginning.
void PlayLayer::WiKiClick(const char* soundName) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    audio->playBackgroundMusic(option_, soundName, false);
}

// The sender is not used, so touchedWikiCall can pass null. Sound stops for every series, while
// the event depends on the series' row in the panel table.
void PlayLayer::rhymesClickHandler(engine::Node* sender) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    if (panelSeriesRow(option_).sendsEnglishWiki) DataCenter::shareInstance()->sendUmengEvent("English_WIKI");
}
