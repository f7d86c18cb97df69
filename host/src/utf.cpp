/*
 * Converts between UTF-8 and UTF-16, putting U+FFFD in place of malformed input instead of
 * failing. Both directions go through a whole code point: decodeUtf8 checks and reads one for
 * utf8ToUtf16, and appendUtf8 writes one for utf16ToUtf8.
 */
#include "host/utf.h"

namespace host {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

// Expects a valid code point; utf16ToUtf8 replaces lone surrogates before calling. U+20AC takes
// the three-byte branch and becomes E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

bool isHighSurrogate(char16_t u) {
    return u >= 0xD800 && u <= 0xDBFF;
}
bool isLowSurrogate(char16_t u) {
    return u >= 0xDC00 && u <= 0xDFFF;
}

// Length of the valid UTF-8 sequence at text[i] (its code point in `code`), or 0 when the bytes
// there are not one: a stray continuation, an overlong form, a surrogate, beyond U+10FFFF, cut short.
std::size_t decodeUtf8(std::string_view text, std::size_t i, char32_t& code) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[k]); };
    if (i >= text.size()) return 0;
    const unsigned char c = byte(i);
    std::size_t length = 0;
    char32_t min = 0;
    if (c < 0x80) {
        code = c;
        return 1;
    } else if (c >= 0xC2 && c <= 0xDF) {
        length = 2;
        min = 0x80;
    } else if (c >= 0xE0 && c <= 0xEF) {
        length = 3;
        min = 0x800;
    } else if (c >= 0xF0 && c <= 0xF4) {
        length = 4;
        min = 0x10000;
    } else {
        return 0;
    }
    if (i + length > text.size()) return 0;
    // Strips the length marker from the first byte: the mask is 0x1F for two bytes, 0x0F for three
    // and 0x07 for four.
    char32_t value = c & (0xFF >> (length + 1));
    for (std::size_t k = 1; k < length; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) return 0;
        value = (value << 6) | (byte(i + k) & 0x3F);
    }
    // Catches what the first byte cannot show: E0 80 80 is overlong, ED A0 80 gives the surrogate
    // D800, and F4 90 80 80 gives 0x110000.
    if (value < min || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return 0;
    code = value;
    return length;
}

}  // namespace

std::u16string utf8ToUtf16(std::string_view text) {
    std::u16string out;
    // Enough without growing, since no sequence yields more units than it has bytes.
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        char32_t code = 0;
        const std::size_t n = decodeUtf8(text, i, code);
        if (n == 0) {
            code = kReplacement;
            // Only one byte is skipped, so valid text right after a broken sequence survives: E2
            // 82 41 gives two replacements and then "A".
            i += 1;
        } else {
            i += n;
        }
        if (code >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper ten bits are 0x3D and lower ten 0x200, giving the
            // pair D83D DE00.
            code -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (code >> 10));
            out += static_cast<char16_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<char16_t>(code);
        }
    }
    return out;
}

std::string utf16ToUtf8(std::u16string_view text) {
    std::string out;
    // A single unit needs at most three bytes, and a surrogate pair needs four for its two units.
    out.reserve(text.size() * 3);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t u = text[i];
        char32_t code = u;
        if (isHighSurrogate(u) && i + 1 < text.size() && isLowSurrogate(text[i + 1])) {
            code = 0x10000 + ((char32_t(u) - 0xD800) << 10) + (char32_t(text[i + 1]) - 0xDC00);
            // The low half was used with the high one and must not be read again as a lone
            // surrogate.
            ++i;
        } else if (isHighSurrogate(u) || isLowSurrogate(u)) {
            code = kReplacement;
        }
        appendUtf8(out, code);
    }
    return out;
}

}  // namespace host
