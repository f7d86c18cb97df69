// Told by a character of the word panel that it was touched.
#pragma once

class WordClickDelegate {
  public:
    virtual ~WordClickDelegate() = default;
    virtual void onWordClicked() = 0;
};
