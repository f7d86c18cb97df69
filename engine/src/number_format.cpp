#include "engine/number_format.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace engine {

std::string shortestDecimal(double value) {
#if defined(__cpp_lib_to_chars)
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
#else
    return shortestDecimalPortable(value);
#endif
}

std::string shortestDecimalPortable(double value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string sign = std::signbit(value) ? "-" : "";
    if (value == 0) return sign.append(1, '0');
    // The fewest significant digits that read back exactly, in printf's scientific form.
    char buffer[64];
    for (int precision = 0; precision < 17; ++precision) {
        std::snprintf(buffer, sizeof buffer, "%.*e", precision, std::fabs(value));
        if (std::strtod(buffer, nullptr) == std::fabs(value)) break;
    }
    const std::string text = buffer;
    const std::size_t e = text.find('e');
    // Built by appending: GCC 12 at -O3 sees a false overlap in `"literal" + std::string` (-Wrestrict).
    std::string digits = text.substr(0, 1);
    if (e > 2) digits.append(text, 2, e - 2);
    const int exponent = std::atoi(text.c_str() + e + 1);

    std::string scientific = digits.substr(0, 1);
    if (digits.size() > 1) scientific.append(1, '.').append(digits, 1);
    char tail[16];
    std::snprintf(tail, sizeof tail, "e%c%02d", exponent < 0 ? '-' : '+', std::abs(exponent));
    scientific += tail;

    std::string fixed;
    const int count = int(digits.size());
    if (exponent < 0) {
        fixed.assign("0.").append(std::size_t(-exponent - 1), '0').append(digits);
    } else if (exponent + 1 >= count) {
        // A whole number is written with its exact digits, as printf's %.0f gives them.
        char whole[400];
        std::snprintf(whole, sizeof whole, "%.0f", std::fabs(value));
        fixed = whole;
    } else {
        fixed.assign(digits, 0, std::size_t(exponent + 1))
            .append(1, '.')
            .append(digits, std::size_t(exponent + 1));
    }
    return sign.append(fixed.size() <= scientific.size() ? fixed : scientific);
}

}  // namespace engine
