// Text between the game (UTF-8) and a Java host (UTF-16 strings). Java's own "modified UTF-8"
// writes characters outside the Basic Multilingual Plane as two 3-byte surrogates, so the bridge
// converts through UTF-16 instead of handing it plain UTF-8.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace host {

// Every invalid byte becomes U+FFFD.
std::u16string utf8ToUtf16(std::string_view text);
// An unpaired surrogate becomes U+FFFD.
std::string utf16ToUtf8(std::u16string_view text);

}  // namespace host
