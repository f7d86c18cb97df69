/*
 * Checks that a seed fixes the sequence of random numbers and that bounded draws cover their
 * range. Each test seeds first, so its result does not depend on what was drawn before it.
 */
#include "engine/random.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

namespace {

std::vector<uint32_t> draw(int n) {
    std::vector<uint32_t> values;
    for (int i = 0; i < n; ++i) values.push_back(engine::random32());
    return values;
}

TEST(Random, ASeedReplaysItsSequenceAndSeedsDiffer) {
    engine::seedRandom(1);
    const auto first = draw(100);
    engine::seedRandom(1);
    EXPECT_EQ(draw(100), first);
    engine::seedRandom(2);
    EXPECT_NE(draw(100), first);
    EXPECT_GT(std::set<uint32_t>(first.begin(), first.end()).size(), 95u);  // not stuck on a few values
}

TEST(Random, BelowABoundCoversItAndNeverReachesIt) {
    engine::seedRandom(7);
    std::set<uint32_t> seen;
    for (int i = 0; i < 2000; ++i) {
        const uint32_t v = engine::randomBelow(6);
        ASSERT_LT(v, 6u);
        seen.insert(v);
    }
    EXPECT_EQ(seen.size(), 6u);
    // No number lies below 0, so a bound of 0 is a special case that gives 0.
    EXPECT_EQ(engine::randomBelow(0), 0u);
    EXPECT_EQ(engine::randomBelow(1), 0u);
}

}  // namespace
