// The practice board: laid over the play screen, the child writes the plant's characters stroke
// by stroke with a finger. Each trace is matched against the next stroke (StrokeMatcher); a match
// fills the stroke in colour, a miss fades the ink, three misses on a stroke show where it starts
// and which way it goes. A written character reads itself, a star shows and the next character
// follows; after the last the board offers to write again or to close. The board catches every
// touch while it is open; the screen closes it on Back (close()) and hears of it through its
// delegate.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/ref.h"
#include "practice/StrokeCanvas.h"
#include "practice/StrokeCharacter.h"

namespace engine {
class Label;
class Sprite;
class Texture2D;
class Touch;
}  // namespace engine

// What the board tells the screen underneath.
class PracticeBoardDelegate {
  public:
    virtual ~PracticeBoardDelegate() = default;
    // Character `index` of the name has been written: read it.
    virtual void practiceCharacterWritten(int index, const std::string& character) = 0;
    // The board has been closed and is leaving the screen.
    virtual void practiceBoardClosed() = 0;
};

class PracticeBoard final : public engine::Layer {
  public:
    static constexpr int kTag = 1010;
    static constexpr int kZOrder = 20;  // above the download overlay's 10
    // Before the menus (-128), so nothing under the board sees a touch.
    static constexpr int kTouchPriority = -256;
    // The writing square in design units, onto which the data's 1024-unit box is laid.
    static constexpr float kSquareLeft = 420;
    static constexpr float kSquareBottom = 120;
    static constexpr float kSquareSide = 440;
    static constexpr int kMissesBeforeHint = 3;

    // `framePrefixes`: where each character's writing frames (and stroke data) are; `first` the
    // character to start with. A character whose stroke data cannot be read is skipped with a log
    // line; null (logged) when none can.
    static PracticeBoard* create(const std::vector<std::string>& framePrefixes, int first, bool chinese,
                                 PracticeBoardDelegate* delegate);
    ~PracticeBoard() override;

    void onEnter() override;  // takes every touch
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;

    // Tells the delegate and leaves the screen.
    void close();
    // From the first character again.
    void restart();

    // What the board shows, for the screen and for tests.
    int getCharacterIndex() const;  // into framePrefixes, -1 when none
    std::size_t getStrokeIndex() const { return stroke_; }
    std::size_t getStrokeCount() const;
    int getMisses() const { return misses_; }
    bool isHintShown() const { return hint_ != nullptr; }
    bool isFinished() const { return finished_; }
    const std::string& getCharacter() const;
    // Design-unit point of a stroke data point.
    static engine::Vec2 designPoint(const StrokePoint& data);
    static StrokePoint dataPoint(const engine::Vec2& design);

  private:
    friend PracticeBoard* engine::createWithInit<PracticeBoard>();
    PracticeBoard() = default;
    bool init() override;
    bool build(const std::vector<std::string>& framePrefixes, int first, bool chinese,
               PracticeBoardDelegate* delegate);

    struct Loaded {
        int index;  // into the name
        StrokeCharacter data;
    };
    const Loaded* loaded() const;
    void showCharacter();
    void drawCharacter();
    void drawInk();
    void clearInk();
    void showInk();
    void judgeTrace();
    void strokeMatched();
    void strokeMissed();
    void characterDone();
    void nextCharacter();
    void showEnd();
    void showHint();
    void hideHint();
    void updateTexts();
    void fadeInk(float dt);
    void playEffect(const char* name);
    engine::Sprite* addPicture(const char* file, engine::Vec2 centre, int z);
    // Which of the board's buttons is under a design point, or null.
    engine::Sprite* buttonAt(const engine::Vec2& point) const;
    void press(engine::Sprite* button);

    std::vector<Loaded> characters_;
    std::size_t current_ = 0;  // into characters_
    std::size_t stroke_ = 0;
    int misses_ = 0;
    bool finished_ = false;
    bool chinese_ = true;
    bool tracing_ = false;
    bool fading_ = false;
    bool betweenCharacters_ = false;
    PracticeBoardDelegate* delegate_ = nullptr;
    StrokeLine trace_;  // data units
    std::unique_ptr<StrokeCanvas> characterCanvas_;
    std::unique_ptr<StrokeCanvas> inkCanvas_;
    engine::RefPtr<engine::Texture2D> inkTexture_;

    // Children.
    engine::Sprite* characterSprite_ = nullptr;
    engine::Sprite* inkSprite_ = nullptr;
    engine::Sprite* closeButton_ = nullptr;
    engine::Sprite* againButton_ = nullptr;
    engine::Sprite* doneButton_ = nullptr;
    engine::Sprite* star_ = nullptr;
    engine::Sprite* hint_ = nullptr;
    engine::Sprite* pressed_ = nullptr;
    engine::Label* title_ = nullptr;
    engine::Label* count_ = nullptr;
};
