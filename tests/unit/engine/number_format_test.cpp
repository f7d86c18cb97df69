// The portable shortest-decimal text is std::to_chars' text, digit for digit, on the values where
// the two forms and the rounding meet.
#include "engine/number_format.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace engine {
namespace {

std::string standard(double value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

TEST(NumberFormat, PortableTextIsToCharsText) {
    const double values[] = {
        0.0,
        -0.0,
        1,
        -1,
        0.5,
        100,
        1234567,
        1e15,
        1e16,
        1e20,
        1e21,
        123456789012345680000.0,
        0.1,
        0.2,
        0.1 + 0.2,
        1.0 / 3,
        2.0 / 3,
        0.001,
        0.0001,
        1e-5,
        1.5e-7,
        123.456,
        5e-324,
        2.2250738585072014e-308,
        std::numeric_limits<double>::max(),
        9007199254740993.0,
        640.5,
        1280,
        720,
        0.05,
        1e100,
        -3.75e-12,
        std::numeric_limits<double>::infinity(),
        -std::numeric_limits<double>::infinity(),
    };
    for (double v : values) {
        SCOPED_TRACE(standard(v));
        EXPECT_EQ(shortestDecimalPortable(v), standard(v));
        EXPECT_EQ(shortestDecimal(v), standard(v));
    }
    // Every power of ten and its neighbours in both directions: where fixed and scientific trade places.
    for (int e = -30; e <= 30; ++e) {
        for (double v : {std::pow(10.0, e), std::nextafter(std::pow(10.0, e), 0.0), 3 * std::pow(10.0, e)}) {
            SCOPED_TRACE(standard(v));
            EXPECT_EQ(shortestDecimalPortable(v), standard(v));
        }
    }
}

}  // namespace
}  // namespace engine
