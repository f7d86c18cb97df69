// Text conversion between the game's UTF-8 and a Java host's UTF-16 strings.
#include "host/utf.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Utf, ValidTextRoundTripsThroughUtf16) {
    struct Case {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    };
    // Each pair is checked in both directions. U+1F331 lies above U+FFFF, so it becomes a
    // surrogate pair: 0x1F331 - 0x10000 = 0xF331, whose top ten bits give D83C and low ten DF31.
    // The nul case passes length 3, since a plain literal would stop at "a".
    const Case cases[] = {
        {"ascii", "C_Fruit", u"C_Fruit"},
        {"hanzi", "再按一次退出!", u"再按一次退出!"},
        {"outside the BMP", "\xF0\x9F\x8C\xB1", std::u16string{char16_t(0xD83C), char16_t(0xDF31)}},
        {"last code point", "\xF4\x8F\xBF\xBF", std::u16string{char16_t(0xDBFF), char16_t(0xDFFF)}},
        {"nul inside", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
        {"empty", "", u""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(host::utf8ToUtf16(c.utf8), c.utf16) << c.label;
        EXPECT_EQ(host::utf16ToUtf8(c.utf16), c.utf8) << c.label;
    }
}

TEST(Utf, BrokenInputBecomesReplacementCharacters) {
    const std::u16string r(1, char16_t(0xFFFD));
    struct Case {
        const char* label;
        std::string utf8;
        std::u16string utf16;
    };
    // Every rejected byte yields its own U+FFFD, not one per sequence: the truncated E5 86 gives
    // two, and the pair D83C DF31 encoded as three bytes each gives six.
    const Case fromUtf8[] = {
        {"stray continuation", "a\x80z", u"a" + r + u"z"},
        {"cut short", "\xE5\x86", r + r},
        {"overlong slash", "\xC0\xAF", r + r},
        {"encoded surrogate (modified UTF-8)", "\xED\xA0\xBC\xED\xBC\xB1", r + r + r + r + r + r},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", r + r + r + r},
    };
    for (const Case& c : fromUtf8) EXPECT_EQ(host::utf8ToUtf16(c.utf8), c.utf16) << c.label;

    // U+FFFD encoded as UTF-8, three bytes for one unpaired unit.
    const std::string rUtf8 = "\xEF\xBF\xBD";
    EXPECT_EQ(host::utf16ToUtf8(std::u16string{char16_t(0xD83C)}), rUtf8) << "lone high surrogate";
    EXPECT_EQ(host::utf16ToUtf8(std::u16string{char16_t(0xDF31), u'x'}), rUtf8 + "x") << "lone low surrogate";
    // The bad high surrogate must not swallow the unit after it, so x survives.
    EXPECT_EQ(host::utf16ToUtf8(std::u16string{char16_t(0xD83C), u'x'}), rUtf8 + "x") << "high then no low";
}

}  // namespace
