/*
 * Builds the text panel for the current plant and switches between its two tabs. create() picks
 * the layout by language: 0 gives a title and one text window and leaves the tab members null, any
 * other value gives the tabs, the loudspeaker and two windows, with the rhyme chosen. chooseTab()
 * then keeps tabs, windows and loudspeaker in step. Both layouts read their strings through text()
 * and make the play layer the delegate of their windows.
 */
#include "play/WikiPanel.h"

#include <cstdio>
#include <string>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "engine/actions.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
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

std::string WikiPanel::text(const PlayLayer& play, const char* keyFormat) {
    TextKey key;
    // The formats used here fit for any int: the longest has 15 characters before the number,
    // which takes 11 at most, and the terminator makes 27 of 30.
    std::snprintf(key, sizeof key, keyFormat, play.plantNumber());
    const char* found = AppPreference::shareInstance()->getLocalizedStringByKey(key);
    if (!found || !*found)
        engine::log("%s: no text for %s, the window stays empty", play.series().layerClass, key);
    // A std::string must not be built from a null pointer, so a missing text becomes an empty one.
    return found ? found : "";
}

WikiLayer* WikiPanel::addTextLayer(PlayLayer& play, const char* keyFormat, int alignment, int tag) {
    WikiLayer* layer = WikiLayer::create();
    layer->initLayer(text(play, keyFormat), alignment);
    layer->setTag(tag);
    layer->delegate = &play;
    screen_.addChild(layer);
    return layer;
}

void WikiPanel::create(PlayLayer& play) {
    if (DataCenter::shareInstance()->language == 0) {
        englishWikiLayer =
            addTextLayer(play, "en_wiki_content%d", int(engine::TextHAlignment::Left), kEnglishWikiTag);
        engine::Label* title = engine::Label::create(text(play, "wiki_title%d"), kTitleFont, kTitleFontSize);
        title->setHorizontalAlignment(engine::TextHAlignment::Center);
        title->setColor(kTitleColour);
        title->setPosition(kTitleCentre);
        screen_.addChild(title);
        wikiTitleLabel = title;
        return;
    }
    wikiTabItem = ButtonItem::toggleFromNormalImage("title_wiki1.png", "title_wiki2.png", kResourceTypeFrame,
                                                    &play, &ContentLayer::wikiTitleClickHandler);
    // Index 1 is the picture of a tab that is not chosen, 0 that of the chosen one; chooseTab()
    // follows the same rule.
    wikiTabItem->setSelectedIndex(1);
    wikiTabItem->setPosition(kWikiTabTopLeft);
    rhymeTabItem = ButtonItem::toggleFromNormalImage("erge_1.png", "erge_2.png", kResourceTypeFrame, &play,
                                                     &ContentLayer::wikiTitleClickHandler);
    rhymeTabItem->setSelectedIndex(0);
    rhymeTabItem->setPosition(kRhymeTabTopLeft);

    wikiTextLayer = addTextLayer(play, "wiki_content%d", int(engine::TextHAlignment::Left), kWikiTag);
    wikiTextLayer->setVisible(false);

    engine::Sprite* speaker = engine::Sprite::createWithSpriteFrameName("laba.png");
    const engine::Size size = speaker->getContentSize();
    // The position is the sprite's centre, so half its size leads there from the top-left corner.
    speaker->setPosition(kSpeakerTopLeft.x + size.width / 2, kSpeakerTopLeft.y - size.height / 2);
    screen_.addChild(speaker);
    // One pulse takes 0.8 s up to scale 1.2 and 0.8 s back, 1.6 s in all.
    speaker->runAction(engine::RepeatForever::create(engine::Sequence::create({
        engine::ScaleTo::create(kSpeakerSeconds, kSpeakerScale),
        engine::ScaleTo::create(kSpeakerSeconds, 1.0f),
    })));
    speakerSprite = speaker;

    engine::Menu* tabs = engine::Menu::create({wikiTabItem, rhymeTabItem});
    tabs->setPosition(0, 0);
    screen_.addChild(tabs);

    rhymeTextLayer = addTextLayer(play, "guid_content%d", int(engine::TextHAlignment::Center), kRhymeTag);
}

void WikiPanel::chooseTab(PlayLayer& play, const engine::Node* tab) {
    // The English panel has no tabs, and then there is nothing to switch.
    if (!wikiTabItem || !rhymeTabItem || !wikiTextLayer || !rhymeTextLayer) return;
    const bool wiki = tab == wikiTabItem;
    DataCenter::shareInstance()->sendUmengEvent(wiki ? "Chinese_rhymes" : "Chinese_Carers");
    // Both tabs are set, not only the touched one, so exactly one looks chosen even when the
    // chosen tab is touched again.
    wikiTabItem->setSelectedIndex(wiki ? 0 : 1);
    rhymeTabItem->setSelectedIndex(wiki ? 1 : 0);
    // Visibility is settled before showFromTop(), since a hidden layer ends its scroll cycle
    // instead of starting it.
    wikiTextLayer->setVisible(wiki);
    rhymeTextLayer->setVisible(!wiki);
    if (speakerSprite) speakerSprite->setVisible(!wiki);
    play.touchedWikiCall(wiki ? kWikiTag : kRhymeTag);
    // The chosen text from its first line, whatever an unseen pass left it at.
    (wiki ? wikiTextLayer : rhymeTextLayer)->showFromTop();
}
