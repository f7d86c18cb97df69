// Told by a character of the word panel that it was touched.
#pragma once

class WordSprite;

class WordClickDelegate {
  public:
    virtual ~WordClickDelegate() = default;
    virtual void onWordClicked() = 0;
    // Just before onWordClicked: which character it was.
    virtual void wordTouched(const WordSprite* sprite) {}
};
