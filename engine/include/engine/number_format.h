// The shortest decimal text that reads back as the same double, as std::to_chars writes it: fixed
// or scientific, whichever is shorter (fixed on a tie), "1e+20" style exponents.
#pragma once

#include <string>

namespace engine {

std::string shortestDecimal(double value);
// The same text without std::to_chars (libraries that lack it for floating point: the web's).
std::string shortestDecimalPortable(double value);

}  // namespace engine
