// The listening game, over the garden book: it says a written character and shows three or four
// written characters; the child touches the one heard. Right: a chime and the next one. Wrong: the
// right one glows and is said again, and the character comes back later in the round. Ten a round;
// which characters are asked follows the spaced review kept in the progress file (GardenReview),
// saved after every answer. The remote moves over the choices and the speaker; OK picks.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/sprite.h"
#include "menu/GardenProgress.h"
#include "menu/GardenReview.h"
#include "screens/ControlDelegate.h"

namespace engine {
class Label;
}  // namespace engine

class ListenGameDelegate {
  public:
    virtual ~ListenGameDelegate() = default;
    // The game has closed and is leaving the screen.
    virtual void listenGameClosed() = 0;
};

class ListenGame final : public engine::Layer {
  public:
    static constexpr int kZOrder = 30;
    // Before the book (-200), after the practice board (-256).
    static constexpr int kTouchPriority = -230;
    static constexpr int kMinCharacters = 4;
    static constexpr float kSayDelay = 0.4f;    // the question's voice after the cards show
    static constexpr float kRightPause = 1.2f;  // the chime, then the next question
    static constexpr float kSayAgain = 0.8f;    // after a miss, the right one said again
    static constexpr float kWrongPause = 3.0f;  // a miss, then the next question

    // The written characters the game can say (a voice of each is on the device), in book order.
    static std::vector<std::string> playableCharacters(const GardenProgress& progress);
    // Null (logged) with fewer than kMinCharacters playable.
    static ListenGame* create(const GardenProgress& progress, const std::string& storage, bool chinese,
                              ListenGameDelegate* delegate);
    ~ListenGame() override;

    void onEnter() override;  // takes every touch
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // The remote, forwarded by the book.
    void moveFocus(FocusDirection direction);
    void confirm();
    // Tells the delegate and leaves the screen.
    void close();

    // What the game shows, for tests.
    const ListenRound& round() const { return *round_; }
    int roundNumber() const { return roundNumber_; }
    const std::string& asked() const { return round_->current(); }
    const std::vector<std::string>& choices() const { return choices_; }
    engine::Node* choiceNode(std::size_t k) const { return k < cards_.size() ? cards_[k] : nullptr; }
    // The choice of a character on show, or -1.
    int choiceOf(const std::string& character) const;
    bool isWaitingForAnswer() const { return accepting_; }
    bool isRoundOver() const { return roundOver_; }
    bool isGlowing() const;
    engine::Node* focusedNode() const;
    engine::Node* focusHand() const { return hand_; }
    // Picks a choice as a touch on it would.
    void choose(std::size_t k);

  private:
    friend ListenGame* engine::createWithInit<ListenGame>();
    ListenGame() = default;
    bool init() override;
    bool build(const GardenProgress& progress, const std::string& storage, bool chinese,
               ListenGameDelegate* delegate);

    void startRound();
    void ask();
    void say();
    void showChoices();
    void answered(bool right, std::size_t k);
    void showEnd();
    void updateDots();
    void placeHand();
    engine::Sprite* addFrame(const char* frame, engine::Vec2 centre, int z);
    engine::Label* addText(const std::string& text, float size, engine::Vec2 centre, int z);
    // The focusable nodes of the rows the remote moves along.
    std::vector<std::vector<engine::Node*>> focusRows() const;
    engine::Node* nodeAt(const engine::Vec2& design) const;
    void press(engine::Node* node);

    std::string storage_;
    ListenGameDelegate* delegate_ = nullptr;
    bool chinese_ = true;
    std::vector<std::string> playable_;
    std::map<std::string, ReviewState> states_;
    std::optional<ListenRound> round_;
    int roundNumber_ = 0;
    int today_ = 0;
    std::vector<std::string> choices_;
    bool accepting_ = false;
    bool roundOver_ = false;
    int focusRow_ = 1;
    int focusColumn_ = 0;
    engine::Node* pressed_ = nullptr;

    // Children.
    std::vector<engine::Node*> cards_;
    std::vector<engine::Sprite*> dots_;
    engine::Sprite* speaker_ = nullptr;
    engine::Sprite* close_ = nullptr;
    engine::Sprite* glow_ = nullptr;
    engine::Sprite* again_ = nullptr;
    engine::Sprite* done_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* result_ = nullptr;
};
