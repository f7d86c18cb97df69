// Labels: fonts that cover Hanzi and pinyin, wrapping, alignment in a box, colour, missing fonts.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "engine/image.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "support/log_capture.h"

namespace engine {
namespace {

// Where the label put ink, in its own space (origin bottom left), drawn at 1:1 on black.
struct Ink {
    int pixels = 0;
    // The bounds start inverted so that the first inked pixel replaces all four. With no ink they
    // stay inverted and maxX - minX is meaningless, so look at pixels before using them.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    Color4B strongest;
};

// The label drawn from the bottom-left corner of a black frame of this size.
Image drawnOn(Label* label, int width, int height) {
    auto renderer = createHeadlessRenderer(width, height);
    label->setAnchorPoint({0, 0});
    label->setPosition(0, 0);
    renderer->beginFrame(Color4B{0, 0, 0, 255});
    label->visit(*renderer, AffineTransform::identity());
    renderer->endFrame();
    Image frame;
    EXPECT_TRUE(renderer->readPixels(frame));
    return frame;
}

Ink inkOf(Label* label, int width, int height) {
    const Image frame = drawnOn(label, width, height);
    Ink ink;
    int best = 0;
    for (int row = 0; row < frame.height; ++row) {
        for (int x = 0; x < frame.width; ++x) {
            const uint8_t* p =
                &frame.rgba[(std::size_t(row) * std::size_t(frame.width) + std::size_t(x)) * 4];
            int sum = p[0] + p[1] + p[2];
            if (sum < 96) continue;
            int y = frame.height - 1 - row;
            ++ink.pixels;
            ink.minX = std::min(ink.minX, x);
            ink.maxX = std::max(ink.maxX, x);
            ink.minY = std::min(ink.minY, y);
            ink.maxY = std::max(ink.maxY, y);
            if (sum > best) {
                best = sum;
                ink.strongest = {p[0], p[1], p[2], p[3]};
            }
        }
    }
    return ink;
}

bool fontHasCharacter(const std::string& file, int face, char32_t c) {
    TTF_Font* font = TTF_OpenFontIndex(file.c_str(), 12, face);
    if (!font) return false;
    const bool has = TTF_GlyphIsProvided32(font, Uint32(c)) != 0;
    TTF_CloseFont(font);
    return has;
}

// The face index of a collection the table names (the Simplified Chinese face of the CJK fonts).
int faceIndexOf(const std::string& file) {
    return file.size() > 4 && file.compare(file.size() - 4, 4, ".ttc") == 0 ? 2 : 0;
}

TEST(LabelFonts, HanziAndPinyinRenderWithFacesThatHaveThem) {
    // `faces`: how many faces the text takes; pinyin alone stays in the name's own face, so
    // syllables side by side share one height and one look.
    struct Case {
        const char* font;
        std::string text;
        std::u32string chars;
        std::size_t faces;
    };
    const Case cases[] = {
        {"Thonburi", "胡萝卜", U"胡萝卜", 1},
        {"Helvetica-Bold", "hú luó bo", U"húluóbo", 1},
        {"Helvetica-Bold", "xiǎo Shǔ lǜ", U"xiǎoShǔlǜ", 1},
        {"Arial", "ɡ ɑ ǎ ǚ ǜ ē", U"ɡɑǎǚǜē", 1},
        {"Helvetica-Bold", "西红柿 xī hónɡ shì", U"西红柿xīhónɡshì", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        [&] {
            Label* label = Label::create(c.text, c.font, 33.33f);
            ASSERT_NE(label, nullptr);
            const std::vector<std::string>& files = label->getResolvedFontFiles();
            ASSERT_EQ(files.size(), c.faces);
            for (char32_t ch : c.chars) {
                EXPECT_TRUE(std::any_of(
                    files.begin(), files.end(),
                    [&](const std::string& f) { return fontHasCharacter(f, faceIndexOf(f), ch); }))
                    << "U+" << std::hex << unsigned(ch);
            }
            Size size = label->getContentSize();
            EXPECT_GT(size.width, 30);
            EXPECT_GT(size.height, 20);
            Ink ink = inkOf(label, int(size.width) + 4, int(size.height) + 4);
            EXPECT_GT(ink.pixels, 50);
        }();
    }
}

// The label drawn at 1:1 on black.
Image drawn(Label* label) {
    const Size size = label->getContentSize();
    return drawnOn(label, int(size.width), int(size.height));
}

// Where the ink of columns [from, to) ends at the bottom (y up from the picture's bottom).
int inkBottom(const Image& frame, int from, int to) {
    for (int row = frame.height - 1; row >= 0; --row) {
        for (int x = from; x < to && x < frame.width; ++x) {
            const uint8_t* p =
                &frame.rgba[(std::size_t(row) * std::size_t(frame.width) + std::size_t(x)) * 4];
            if (p[0] + p[1] + p[2] >= 384) return frame.height - 1 - row;
        }
    }
    return -1;
}

// Every size of a font draws the same whatever size of it drew before (the sizes of one file share
// its face): a label made again after labels of other sizes, measured and drawn, is pixel for
// pixel the first one.
TEST(LabelFonts, ASizeDrawsTheSameWhateverSizeOfItsFontDrewBefore) {
    const std::string text = "西红柿 xīhóngshì Tomato";
    Label* first = Label::create(text, "Thonburi", 24);
    const Size firstSize = first->getContentSize();
    const Image firstPixels = drawn(first);
    for (float other : {40.0f, 17.0f, 61.0f}) {
        SCOPED_TRACE("after " + std::to_string(int(other)));
        Label* between = Label::create(text, "Thonburi", other, Size(other * 6, 0), TextHAlignment::Left);
        ASSERT_GT(between->getContentSize().height, firstSize.height * other / 30);
        drawn(between);
        Label* again = Label::create(text, "Thonburi", 24);
        EXPECT_EQ(again->getContentSize().width, firstSize.width);
        EXPECT_EQ(again->getContentSize().height, firstSize.height);
        const Image pixels = drawn(again);
        ASSERT_EQ(pixels.rgba.size(), firstPixels.rgba.size());
        EXPECT_TRUE(std::equal(pixels.rgba.begin(), pixels.rgba.end(), firstPixels.rgba.begin()));
    }
}

// A character the name's face lacks comes from the next face, standing on the same baseline: the
// Hanzi between two Latin letters sits where a font with both would put it.
TEST(LabelFonts, ACharacterFromAnotherFaceSharesTheBaseline) {
    const float size = 40;
    Label* mixed = Label::create("H西H", "Thonburi", size);
    ASSERT_EQ(mixed->getResolvedFontFiles().size(), 2u);
    Label* single = Label::create("H西H", "Noto Sans CJK SC", size);
    ASSERT_EQ(single->getResolvedFontFiles().size(), 1u);
    Label* latin = Label::create("H", "Thonburi", size);
    Label* latinSingle = Label::create("H", "Noto Sans CJK SC", size);
    // Each label's H is as wide as its own "H"; the Hanzi is the middle, a little inside it.
    auto gapOf = [&](Label* label, Label* h) {
        const Image frame = drawn(label);
        const int w = frame.width, hw = int(h->getContentSize().width);
        const int letter = inkBottom(frame, 0, hw);
        const int hanzi = inkBottom(frame, hw + 4, w - hw - 4);
        EXPECT_GE(letter, 0);
        EXPECT_GE(hanzi, 0);
        return letter - hanzi;  // how far the Hanzi reaches below the letter's baseline
    };
    EXPECT_NEAR(gapOf(mixed, latin), gapOf(single, latinSingle), 1);
    // The line is tall enough for both faces.
    EXPECT_GE(mixed->getContentSize().height, single->getContentSize().height - 1);
    EXPECT_GE(mixed->getContentSize().height, latin->getContentSize().height);
}

// The font table: a file that is missing passes its characters to the next face with a log line
// that names its package; a malformed line is skipped; a name the table lacks takes its "*" rows.
TEST(LabelFonts, TheFontTableSkipsMissingFilesAndBadLinesAndServesUnknownNames) {
    LogCapture logs;
    struct BuiltInTableAtTheEnd {
        ~BuiltInTableAtTheEnd() { useBuiltInFontTable(); }
    } restore;
    setFontTable("/usr/share/fonts/",
                 "# test table\n"
                 "Plain | truetype/none/Missing.ttf | 0 | fonts-missing-here\n"
                 "Plain | truetype/dejavu/DejaVuSerif.ttf | 0 | fonts-dejavu-core\n"
                 "Broken | only two | cells\n"
                 "Plain | truetype/dejavu/DejaVuSans.ttf | x | fonts-dejavu-core\n"
                 "* | truetype/dejavu/DejaVuSansMono.ttf | 0 | fonts-dejavu-core\n");
    struct Case {
        const char* font;
        const char* file;
    };
    const Case cases[] = {
        {"Plain", "/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf"},
        {"Unlisted", "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.font);
        Label* label = Label::create("Shǔ", c.font, 24);
        ASSERT_EQ(label->getResolvedFontFiles().size(), 1u);
        EXPECT_EQ(label->getResolvedFontFiles()[0], c.file);
    }
    EXPECT_TRUE(logs.contains("Missing.ttf (from the package fonts-missing-here)"));
    EXPECT_TRUE(logs.contains("font table line 4"));
    EXPECT_TRUE(logs.contains("font table line 5"));
    EXPECT_TRUE(logs.contains("Unlisted is not in the font table"));
}

TEST(LabelLayout, WrapsAtTheWidthByWordsAndBetweenHanzi) {
    struct Case {
        const char* what;
        std::string text;
        float width;
    };
    const Case cases[] = {
        {"words", "one two three four five six seven eight nine ten", 120},
        {"hanzi", "胡萝卜是一种常见的蔬菜它的根可以吃颜色是橙色的", 100},
        {"a word longer than the line", "supercalifragilisticexpialidocious", 60},
    };
    for (const Case& c : cases) {
        Label* single = Label::create(c.text, "Arial", 20);
        Label* wrapped = Label::create(c.text, "Arial", 20, Size(c.width, 0), TextHAlignment::Left);
        Size size = wrapped->getContentSize();
        EXPECT_EQ(size.width, c.width) << c.what;
        // Two lines come to about 2 single heights and fail, three come to about 3 and pass; the
        // half line is slack for rounding and line spacing.
        EXPECT_GE(size.height, 2.5f * single->getContentSize().height) << c.what << ": at least three lines";
        // The frame is 40 pixels wider than the box, so text running past the edge lands in view
        // and fails the check below instead of being cut off.
        Ink ink = inkOf(wrapped, int(c.width) + 40, int(size.height) + 4);
        EXPECT_GT(ink.pixels, 0) << c.what;
        EXPECT_LT(ink.maxX, int(c.width)) << c.what << ": nothing beyond the width";
    }
    Label* twoLines = Label::create("first\nsecond", "Arial", 20);
    Label* oneLine = Label::create("first", "Arial", 20);
    EXPECT_NEAR(twoLines->getContentSize().height, 2 * oneLine->getContentSize().height, 1);
    // "second" is the wider line, so the label takes its width from the longest line and not from
    // the first.
    EXPECT_GT(twoLines->getContentSize().width, oneLine->getContentSize().width);
}

TEST(LabelLayout, AlignsWithinItsBox) {
    // Where the ink's centre should be in a 300 x 120 box, as a fraction of the box (0 left/bottom).
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float fx, fy;
    };
    const Case cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 0.f, 1.f},
        {TextHAlignment::Center, TextVAlignment::Center, 0.5f, 0.5f},
        {TextHAlignment::Right, TextVAlignment::Bottom, 1.f, 0.f},
    };
    for (const Case& c : cases) {
        Label* label = Label::create("Mm", "Arial", 24, Size(300, 120), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(300, 120));
        Ink ink = inkOf(label, 300, 120);
        ASSERT_GT(ink.pixels, 0);
        // Ink narrower than the box can only slide by the difference. With ink 40 wide in the box
        // of 300, the centre should be at 20 for left, 20 + 0.5 * 260 = 150 for centre and 20 +
        // 260 = 280 for right. Height works the same way, with y growing upwards.
        float inkW = float(ink.maxX - ink.minX), inkH = float(ink.maxY - ink.minY);
        // The centre the ink would have if it were pushed to that side (a little slack for the glyphs'
        // side bearings and the line's ascent and descent).
        float wantX = inkW / 2 + c.fx * (300 - inkW), wantY = inkH / 2 + c.fy * (120 - inkH);
        EXPECT_NEAR((ink.minX + ink.maxX) / 2.f, wantX, 6) << int(c.h);
        EXPECT_NEAR((ink.minY + ink.maxY) / 2.f, wantY, 12) << int(c.v);
    }
}

TEST(LabelLayout, ColourTintsTheTextAndNewTextResizes) {
    Label* label = Label::create("Carrot", "Arial", 30);
    label->setColor(Color3B{250, 242, 111});
    Ink ink = inkOf(label, 200, 60);
    ASSERT_GT(ink.pixels, 0);
    // Only a fully covered pixel shows the tint unmixed; on black, one half covered would give
    // about 125 red. That is why the brightest pixel is compared.
    EXPECT_NEAR(ink.strongest.r, 250, 3);
    EXPECT_NEAR(ink.strongest.g, 242, 3);
    EXPECT_NEAR(ink.strongest.b, 111, 3);

    float before = label->getContentSize().width;
    label->setString("Chrysanthemum");
    EXPECT_GT(label->getContentSize().width, before);
    EXPECT_EQ(label->getString(), "Chrysanthemum");
    EXPECT_EQ(label->getColor(), (Color3B{250, 242, 111}));
}

TEST(LabelFonts, AMissingFontOrEmptyTextGivesAnEmptyLabel) {
    LogCapture logs;
    Label* missing = Label::create("hello", "fonts/no-such-font.ttf", 20);
    ASSERT_NE(missing, nullptr);
    EXPECT_TRUE(logs.contains("no-such-font.ttf"));
    EXPECT_TRUE(missing->getResolvedFontFiles().empty());
    EXPECT_EQ(missing->getContentSize(), Size(0, 0));
    EXPECT_EQ(inkOf(missing, 8, 8).pixels, 0);

    Label* empty = Label::create("", "Arial", 20);
    EXPECT_EQ(empty->getContentSize(), Size(0, 0));
    Label* emptyBox = Label::create("", "Arial", 20, Size(100, 0), TextHAlignment::Center);
    EXPECT_EQ(emptyBox->getContentSize(), Size(100, 0));
    EXPECT_EQ(inkOf(emptyBox, 8, 8).pixels, 0);
}

}  // namespace
}  // namespace engine
