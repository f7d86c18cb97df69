/*
 * Makes autoreleased integer and string objects, the strings also from a printf-style format.
 */
#include "engine/value.h"

#include <cstdarg>
#include <cstdio>
#include <vector>

namespace engine {

Integer* Integer::create(int value) {
    return autoreleased(new Integer(value));
}

String* String::create(const std::string& text) {
    return autoreleased(new String(text));
}

String* String::createWithFormat(const char* format, ...) {
    if (!format) return create("");
    va_list args;
    va_start(args, format);
    // The measuring pass uses up its argument list, so it works on a copy and leaves the original
    // for the writing pass.
    va_list copy;
    va_copy(copy, args);
    const int needed = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string text;
    // A formatting error (negative) or an empty result gives an empty string.
    if (needed > 0) {
        std::vector<char> buffer(static_cast<std::size_t>(needed) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        text.assign(buffer.data(), static_cast<std::size_t>(needed));
    }
    va_end(args);
    return create(text);
}

}  // namespace engine
