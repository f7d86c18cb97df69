// Which written characters the listening game asks, and when they come back: a small spaced review.
// A character answered right waits longer each time (2, 4, 8, 16, then 32 days); one answered wrong
// starts again and comes back the next day, and once more later in the same round. Everything here
// is a pure function of its arguments, days counted from 1970-01-01.
#pragma once

#include <array>
#include <map>
#include <string>
#include <vector>

struct ReviewState {
    int box = 0;  // 0: new or last answered wrong; each right answer moves it one on, up to kLastBox
    int due = 0;  // the first day it may be asked again (0: at once)

    bool operator==(const ReviewState&) const = default;
};

constexpr int kLastBox = 5;
// Days a character waits after a right answer that leaves it in box b (index b).
constexpr std::array<int, kLastBox + 1> kReviewWaitDays = {1, 2, 4, 8, 16, 32};

// After one round's answer for a character whose state was `before` when the round began.
ReviewState reviewAfter(ReviewState before, bool right, int today);

// Three choices while a character is new or was missed, four once it has been known.
int choiceCountFor(const ReviewState& state);

// The round's questions: the characters due first (longest overdue, then the least known, then in
// `characters` order), then those due soonest; repeated in that order when there are fewer than
// `count`. Empty when `characters` is.
std::vector<std::string> planRound(const std::vector<std::string>& characters,
                                   const std::map<std::string, ReviewState>& states, int count);

// One round in play: its questions in order, the answers so far, and each character's review state
// as the answers leave it.
class ListenRound {
  public:
    static constexpr int kQuestions = 10;
    // How far on a missed character is asked again.
    static constexpr int kRepeatAfter = 2;

    ListenRound(std::vector<std::string> questions, std::map<std::string, ReviewState> states, int today);

    bool isOver() const { return next_ >= questions_.size(); }
    // The character asked now; empty once the round is over.
    const std::string& current() const;
    int asked() const { return int(next_); }
    int rightAnswers() const { return right_; }
    int questionCount() const { return int(questions_.size()); }
    const std::vector<std::string>& questions() const { return questions_; }
    // The answers given so far, in order: true for right.
    const std::vector<bool>& answers() const { return answers_; }

    // Answers the current question and moves on. A planned question missed comes back once, in place
    // of the first planned question kRepeatAfter on (or the next one when the round ends sooner; as
    // one more question when none is left). A character missed in the round stays missed: its state
    // is that of a wrong answer. Returns the character's review state now.
    ReviewState answer(bool right);
    const std::map<std::string, ReviewState>& states() const { return states_; }

  private:
    std::vector<std::string> questions_;
    std::vector<bool> repeat_;  // by question: the second asking of a miss
    std::vector<bool> answers_;
    std::map<std::string, ReviewState> before_;  // as the round began
    std::map<std::string, ReviewState> states_;
    std::map<std::string, bool> missed_;  // answered wrong at least once this round
    std::size_t next_ = 0;
    int right_ = 0;
    int today_ = 0;
};
