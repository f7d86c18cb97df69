// A small deterministic random generator (PCG32) shared by the program, so a seed replays a run.
#pragma once

#include <cstdint>

namespace engine {

uint32_t random32();
void seedRandom(uint32_t seed);
// A number in [0, bound) without modulo bias; 0 when bound is 0.
uint32_t randomBelow(uint32_t bound);

}  // namespace engine
