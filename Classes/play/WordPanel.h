// The word panel of the play screen: the characters of the plant's Chinese name, their pinyin and
// the English name, each of which reads the name when touched.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Menu;
class MenuItem;
class Node;
}  // namespace engine
class PlayLayer;
class WordSprite;

class WordPanel {
  public:
    explicit WordPanel(engine::Node& screen) : screen_(screen) {}
    WordPanel(const WordPanel&) = delete;
    WordPanel& operator=(const WordPanel&) = delete;

    // The characters, each reading itself and writing itself when touched.
    void createCharacters(PlayLayer& play);
    // The pinyin labels over the characters and the English label, into `menu`.
    void createLabels(PlayLayer& play, engine::Menu* menu);
    void pulseEnglishLabel();
    // Every character back to its first frame.
    void resetCharacters();
    // Which character `sprite` is (0..2), or -1.
    int indexOf(const WordSprite* sprite) const;
    WordSprite* character(int index) const;
    // Where the writing frames of the name's characters are, first to last.
    std::vector<std::string> framePrefixes() const;
    // The pinyin label of syllable k (0..2), or null.
    engine::MenuItem* pinyinLabel(int k) const { return k >= 0 && k < 3 ? pinyinLabels_[k] : nullptr; }

    WordSprite* wordSprite1 = nullptr;
    WordSprite* wordSprite2 = nullptr;
    WordSprite* wordSprite3 = nullptr;
    int characterCount = 2;
    engine::MenuItem* englishLabel = nullptr;

  private:
    engine::Node& screen_;
    engine::MenuItem* pinyinLabels_[3] = {};  // items of the main menu
};
