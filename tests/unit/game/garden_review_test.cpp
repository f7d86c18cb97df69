// The listening game's spaced review: a character answered right waits longer before it returns, one
// answered wrong comes back the next day and later in the same round; which characters a round asks.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "menu/GardenReview.h"

namespace {

using Questions = std::vector<std::string>;

// One character over the days: each answer from the state the last one left.
TEST(GardenReview, RightAnswersWaitLongerAndAWrongOneComesBackTheNextDay) {
    struct Step {
        int day;
        bool right;
        ReviewState after;
    };
    // clang-format off
    const Step steps[] = {
        {100, true,  {1, 102}},   // new, right: two days
        {102, true,  {2, 106}},   // then four
        {106, true,  {3, 114}},   // then eight
        {114, false, {0, 115}},   // missed: from the start, back the next day
        {115, true,  {1, 117}},
        {116, true,  {2, 120}},   // asked before it was due (a round with few characters): still on
        {120, true,  {3, 128}},
        {128, true,  {4, 144}},
        {144, true,  {5, 176}},   // the longest wait
        {176, true,  {5, 208}},   // and it stays there
        {208, false, {0, 209}},
    };
    // clang-format on
    ReviewState state;
    for (const Step& step : steps) {
        SCOPED_TRACE("day " + std::to_string(step.day) + (step.right ? " right" : " wrong"));
        state = reviewAfter(state, step.right, step.day);
        EXPECT_EQ(state, step.after);
    }
}

TEST(GardenReview, ARoundAsksTheLongestOverdueFirstAndRepeatsWhenThereAreFew) {
    struct Case {
        const char* name;
        Questions characters;
        std::map<std::string, ReviewState> states;
        int count;
        Questions expected;
    };
    // clang-format off
    const Case cases[] = {
        {"four new, in book order, again and again",
         {"黄", "瓜", "西", "红"}, {}, 10,
         {"黄", "瓜", "西", "红", "黄", "瓜", "西", "红", "黄", "瓜"}},
        {"by due day: new (0), then overdue, then not yet due",
         {"黄", "瓜", "西", "红"}, {{"黄", {2, 5}}, {"瓜", {1, 3}}, {"西", {3, 10}}}, 6,
         {"红", "瓜", "黄", "西", "红", "瓜"}},
        {"due the same day: the less known first",
         {"黄", "瓜", "西", "红"}, {{"黄", {2, 5}}, {"瓜", {0, 5}}, {"西", {1, 5}}, {"红", {2, 5}}}, 4,
         {"瓜", "西", "黄", "红"}},
        {"more than a round: the first ten",
         {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "千"}, {{"一", {1, 30}}}, 10,
         {"二", "三", "四", "五", "六", "七", "八", "九", "十", "百"}},
        {"nothing written", {}, {}, 10, {}},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(planRound(c.characters, c.states, c.count), c.expected);
    }
}

TEST(GardenReview, AMissComesBackInTheSameRoundAndStaysAMiss) {
    struct Case {
        const char* name;
        std::vector<bool> answers;  // in the order asked
        Questions asked;            // every question the round asked, in order
        int right;
        ReviewState a, b;  // the states of 黄 and 瓜 afterwards
    };
    const Questions plan = {"黄", "瓜", "西", "红", "黄", "瓜", "西", "红", "黄", "瓜"};
    constexpr int today = 50;
    const ReviewState missed{0, today + 1}, known{1, today + 2};
    // clang-format off
    const Case cases[] = {
        {"all right", std::vector<bool>(10, true), plan, 10, known, known},
        {"黄 missed first: asked again two on, in place of 西",
         {false, true, true, true, true, true, true, true, true, true},
         {"黄", "瓜", "黄", "红", "黄", "瓜", "西", "红", "黄", "瓜"}, 9, missed, known},
        {"a repeat missed again is not asked a third time on top",
         {false, true, false, true, true, true, true, true, true, true},
         {"黄", "瓜", "黄", "红", "黄", "瓜", "西", "红", "黄", "瓜"}, 8, missed, known},
        {"the last but one missed: back as the last",
         {true, true, true, true, true, true, true, true, false, true},
         {"黄", "瓜", "西", "红", "黄", "瓜", "西", "红", "黄", "黄"}, 9, missed, known},
        {"the last one missed: one question more",
         {true, true, true, true, true, true, true, true, true, false, true},
         {"黄", "瓜", "西", "红", "黄", "瓜", "西", "红", "黄", "瓜", "瓜"}, 10, known, missed},
        {"right first, missed later in the round: a miss",
         {true, true, true, true, true, false, true, true, true, true},
         {"黄", "瓜", "西", "红", "黄", "瓜", "西", "瓜", "黄", "瓜"}, 9, known, missed},
    };
    // clang-format on
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ListenRound round(plan, {{"瓜", {0, 0}}}, today);
        for (bool right : c.answers) {
            ASSERT_FALSE(round.isOver());
            round.answer(right);
        }
        EXPECT_TRUE(round.isOver());
        EXPECT_EQ(round.questions(), c.asked);
        EXPECT_EQ(round.questionCount(), int(c.asked.size()));
        EXPECT_EQ(round.rightAnswers(), c.right);
        EXPECT_EQ(round.answers(), c.answers);
        EXPECT_EQ(round.states().at("黄"), c.a);
        EXPECT_EQ(round.states().at("瓜"), c.b);
    }
}

TEST(GardenReview, ANewOrMissedCharacterHasThreeChoicesAKnownOneFour) {
    EXPECT_EQ(choiceCountFor({0, 0}), 3);
    EXPECT_EQ(choiceCountFor({0, 99}), 3);
    EXPECT_EQ(choiceCountFor({1, 0}), 4);
    EXPECT_EQ(choiceCountFor({kLastBox, 0}), 4);
}

}  // namespace
