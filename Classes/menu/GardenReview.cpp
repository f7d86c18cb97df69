/*
 * Plans a listening round from the review states and plays it, rescheduling each character as it
 * is answered. ListenRound keeps the states from the round's start beside the current ones, so
 * repeats within a round don't advance a character twice.
 */
#include "menu/GardenReview.h"

#include <algorithm>
#include <tuple>
#include <utility>

ReviewState reviewAfter(ReviewState before, bool right, int today) {
    if (!right) return {0, today + kReviewWaitDays[0]};
    // From box 2 on day 100, a right answer gives box 3, due on day 108.
    const int box = std::clamp(before.box + 1, 1, kLastBox);
    return {box, today + kReviewWaitDays[std::size_t(box)]};
}

int choiceCountFor(const ReviewState& state) {
    return state.box == 0 ? 3 : 4;
}

std::vector<std::string> planRound(const std::vector<std::string>& characters,
                                   const std::map<std::string, ReviewState>& states, int count) {
    // Sorted by due day, the overdue come first by themselves.
    struct Candidate {
        int due, box;
        std::size_t order;
    };
    std::vector<Candidate> candidates;
    for (std::size_t k = 0; k < characters.size(); ++k) {
        const auto found = states.find(characters[k]);
        const ReviewState state = found == states.end() ? ReviewState{} : found->second;
        candidates.push_back({state.due, state.box, k});
    }
    std::sort(candidates.begin(), candidates.end(), [](const Candidate& a, const Candidate& b) {
        // `order` is unique, so ties are settled the same way every time.
        return std::tie(a.due, a.box, a.order) < std::tie(b.due, b.box, b.order);
    });
    std::vector<std::string> out;
    for (int k = 0; !candidates.empty() && k < count; ++k)
        out.push_back(characters[candidates[std::size_t(k) % candidates.size()].order]);
    return out;
}

// before_ is declared ahead of states_, so it copies `states` before the move empties it; keep
// that order.
ListenRound::ListenRound(std::vector<std::string> questions, std::map<std::string, ReviewState> states,
                         int today)
    : questions_(std::move(questions)), before_(states), states_(std::move(states)), today_(today) {
    repeat_.assign(questions_.size(), false);
}

// Use the reference before calling answer(), which may overwrite or reallocate the questions.
const std::string& ListenRound::current() const {
    static const std::string none;
    return isOver() ? none : questions_[next_];
}

ReviewState ListenRound::answer(bool right) {
    if (isOver()) return {};
    const std::string character = questions_[next_];
    if (right) ++right_;
    answers_.push_back(right);
    const bool missedBefore = missed_[character];
    if (!right) missed_[character] = true;
    // Computed from before_: two right answers move the box once, and a miss followed by a right
    // answer stays in box 0.
    states_[character] = reviewAfter(before_[character], right && !missedBefore, today_);

    // Repeats are not repeated again, so a round always ends. Of ten questions, missing index 0
    // replaces index 2; missing index 9 appends an eleventh.
    if (!right && !repeat_[next_]) {
        std::size_t at = questions_.size();
        for (std::size_t k = next_ + kRepeatAfter; k < questions_.size() && at == questions_.size(); ++k)
            if (!repeat_[k]) at = k;
        for (std::size_t k = next_ + 1; k < questions_.size() && at == questions_.size(); ++k)
            if (!repeat_[k]) at = k;
        if (at == questions_.size()) {
            questions_.push_back(character);
            repeat_.push_back(true);
        } else {
            questions_[at] = character;
            repeat_[at] = true;
        }
    }
    ++next_;
    return states_[character];
}
