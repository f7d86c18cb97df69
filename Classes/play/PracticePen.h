// The pen above the word panel and the practice board it opens: the board is for the character
// last touched (the first when none was) and stays a child of the screen while it is open.
#pragma once

#include <string>
#include <vector>

namespace engine {
class Node;
class Sprite;
struct Vec2;
}  // namespace engine
class PracticeBoard;
class PracticeBoardDelegate;

class PracticePen {
  public:
    explicit PracticePen(engine::Node& screen) : screen_(screen) {}
    PracticePen(const PracticePen&) = delete;
    PracticePen& operator=(const PracticePen&) = delete;

    // The pen, writing in the air forever.
    void create();
    // On screen and under `point`.
    bool isUnder(const engine::Vec2& point) const;
    void characterTouched(int index) { lastTouched_ = index; }
    // A board for `framePrefixes` unless one is open; false when there is nothing to write.
    bool open(const std::vector<std::string>& framePrefixes, bool chinese, PracticeBoardDelegate* delegate);
    // The board has left the screen.
    void closed() { board_ = nullptr; }
    PracticeBoard* board() const { return board_; }

    engine::Sprite* penSprite = nullptr;  // a child

  private:
    engine::Node& screen_;
    int lastTouched_ = 0;
    PracticeBoard* board_ = nullptr;  // a child while open
};
