// The encyclopaedia and rhyme panel of the play screen: in Chinese two tabs over a rhyme text (with
// its song and a pulsing loudspeaker) and an encyclopaedia text; in English a title over the
// English encyclopaedia text.
#pragma once

#include <string>

namespace engine {
class Label;
class MenuItemToggle;
class Node;
class Sprite;
}  // namespace engine
class PlayLayer;
class WikiLayer;

class WikiPanel {
  public:
    // The text windows' tags.
    static constexpr int kWikiTag = 1000;
    static constexpr int kRhymeTag = 1001;
    static constexpr int kEnglishWikiTag = 1002;

    explicit WikiPanel(engine::Node& screen) : screen_(screen) {}
    WikiPanel(const WikiPanel&) = delete;
    WikiPanel& operator=(const WikiPanel&) = delete;

    // The panel of the current language; the tabs call the screen's wikiTitleClickHandler.
    void create(PlayLayer& play);
    // A tab was touched: its text shows from its first line and the screen hears which.
    void chooseTab(PlayLayer& play, const engine::Node* tab);

    engine::MenuItemToggle* wikiTabItem = nullptr;
    engine::MenuItemToggle* rhymeTabItem = nullptr;
    WikiLayer* wikiTextLayer = nullptr;
    WikiLayer* rhymeTextLayer = nullptr;
    WikiLayer* englishWikiLayer = nullptr;
    engine::Sprite* speakerSprite = nullptr;
    engine::Label* wikiTitleLabel = nullptr;

  private:
    // The strings file's text for this plant, "" (logged) when there is none.
    static std::string text(const PlayLayer& play, const char* keyFormat);
    WikiLayer* addTextLayer(PlayLayer& play, const char* keyFormat, int alignment, int tag);

    engine::Node& screen_;
};
