/*
 * Draws 32-bit pseudo-random numbers from one process-wide generator, whose mutex lets several
 * threads share it. Equal seeds give equal sequences; until seedRandom is called the seed is 1.
 * randomBelow locks per draw through random32, not across its loop.
 */
#include "engine/random.h"

#include <mutex>

namespace engine {
namespace {

// PCG-XSH-RR 64/32 with a fixed stream.
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kIncrement = 1442695040888963407ull;

struct Generator {
    std::mutex mutex;
    uint64_t state = 0;

    Generator() { seed(1); }
    void seed(uint32_t s) {
        state = 0;
        step();
        state += s;
        step();
    }
    uint32_t step() {
        const uint64_t old = state;
        state = old * kMultiplier + kIncrement;
        const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
        const auto rot = static_cast<uint32_t>(old >> 59u);
        // With rot 0 the mask makes the left shift 0 instead of 32, which would be undefined.
        return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
    }
};

Generator& generator() {
    static Generator g;
    return g;
}

}  // namespace

uint32_t random32() {
    Generator& g = generator();
    std::lock_guard<std::mutex> lock(g.mutex);
    return g.step();
}

void seedRandom(uint32_t seed) {
    Generator& g = generator();
    std::lock_guard<std::mutex> lock(g.mutex);
    g.seed(seed);
}

uint32_t randomBelow(uint32_t bound) {
    if (bound == 0) return 0;
    // For bound 10 this is 6: draws 0 to 5 are retried.
    const uint32_t threshold = (0u - bound) % bound;  // values below it would bias the result
    for (;;) {
        const uint32_t r = random32();
        if (r >= threshold) return r % bound;
    }
}

}  // namespace engine
