/*
 * Turns a string into a picture of white text and shows it as a sprite. Text and settings are kept
 * in the label, and each setter here that changes one runs `render()` again, which picks a font,
 * wraps the text into lines, measures them, sizes a box, draws the lines into a transparent image
 * and hands that over as the texture. Wrapping works on UTF-32 so that breaks fall between whole
 * code points; lines go back to UTF-8 for measuring and drawing. `inkRect()` later reads the
 * finished pixels to find where the text really lies.
 */
#include "engine/label.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/log.h"
#include "engine/texture.h"
#include "font_library.h"

namespace engine {
namespace {

// Ideographs, kana, hangul and full-width forms: a line may break before or after any of them.
bool isCjk(char32_t c) {
    return (c >= 0x2e80 && c <= 0x9fff) || (c >= 0xac00 && c <= 0xd7af) || (c >= 0xf900 && c <= 0xfaff) ||
           (c >= 0xfe30 && c <= 0xfe4f) || (c >= 0xff00 && c <= 0xffef) || (c >= 0x20000 && c <= 0x2fa1f);
}

// Closing punctuation stays with the character before it; opening punctuation with the one after.
bool noBreakBefore(char32_t c) {
    static const std::u32string closing = U"，。、！？；：）」』》〉】〕…％,.!?;:)]}%’”";
    return closing.find(c) != std::u32string::npos;
}

bool noBreakAfter(char32_t c) {
    static const std::u32string opening = U"（「『《〈【〔([{‘“";
    return opening.find(c) != std::u32string::npos;
}

bool isSpace(char32_t c) {
    return c == U' ' || c == U'\t' || c == 0x3000;
}

// The order of the tests matters. A break before a space is refused first, so spaces stay at the
// end of a line, where `trimRight` drops them; a break after a space is then allowed even next to
// punctuation. Two Latin letters never part here, while an ideograph and a letter may.
bool canBreakBetween(char32_t before, char32_t after) {
    if (isSpace(after)) return false;
    if (isSpace(before)) return true;
    if (noBreakBefore(after) || noBreakAfter(before)) return false;
    return isCjk(before) || isCjk(after);
}

std::u32string trimRight(std::u32string s) {
    while (!s.empty() && isSpace(s.back())) s.pop_back();
    return s;
}

int measure(const SizedFont* font, const std::u32string& text) {
    if (text.empty()) return 0;
    return font->measure(encodeUtf8(text));
}

// Greedy wrapping of one paragraph at `maxWidth` pixels (<= 0: no wrapping).
void wrapParagraph(const SizedFont* font, const std::u32string& text, float maxWidth,
                   std::vector<std::u32string>& lines) {
    // Trailing spaces do not count towards the width, here or in the loop below, as they are cut
    // from the line anyway.
    if (maxWidth <= 0 || text.empty() || measure(font, trimRight(text)) <= maxWidth) {
        lines.push_back(trimRight(text));
        return;
    }
    std::size_t start = 0, n = text.size();
    while (start < n) {
        // End of the longest piece that fits so far; 0 means none does, since a real end is at
        // least `start + 1`. With room for two letters, "ab cd" passes over 2 (a space follows),
        // accepts 3, finds 5 too wide, and so gives "ab", then "cd".
        std::size_t best = 0;
        for (std::size_t p = start + 1; p <= n; ++p) {
            if (p < n && !canBreakBetween(text[p - 1], text[p])) continue;
            if (measure(font, trimRight(text.substr(start, p - start))) > maxWidth) break;
            best = p;
        }
        // At least one character is taken even if it is too wide itself, otherwise `start` would
        // not advance and the loop would not end.
        if (best == 0) {
            // A word wider than the line is cut between characters.
            best = start + 1;
            while (best < n && measure(font, text.substr(start, best + 1 - start)) <= maxWidth) ++best;
        }
        lines.push_back(trimRight(text.substr(start, best - start)));
        start = best;
        while (start < n && isSpace(text[start])) ++start;
    }
}

// Returns at least one line, an empty one for empty text. Each newline ends a paragraph, so "a\n"
// gives "a" and an empty line that still takes up height.
std::vector<std::u32string> layoutLines(const SizedFont* font, const std::u32string& text, float maxWidth) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    for (char32_t c : text) {
        if (c == U'\n') {
            wrapParagraph(font, paragraph, maxWidth, lines);
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph += c;
        }
    }
    wrapParagraph(font, paragraph, maxWidth, lines);
    return lines;
}

// Draws white text with its alpha over `image` at (x, y), pixels from the top left.
void blitLine(const SizedFont* font, const std::u32string& line, int x, int y, Image& image) {
    if (line.empty()) return;
    const std::string utf8 = encodeUtf8(line);
    TextCoverage coverage;
    if (!font->draw(utf8, coverage)) {
        log("Label: cannot draw \"%s\": %s", utf8.c_str(),
            FontLibrary::shared().renderer().lastError().c_str());
        return;
    }
    for (int row = 0; row < coverage.height; ++row) {
        int ty = y + row;
        // Text may reach outside the image on any side, for instance when it is taller than a
        // fixed box; those pixels are skipped.
        if (ty < 0 || ty >= image.height) continue;
        const uint8_t* src = &coverage.alpha[std::size_t(row) * std::size_t(coverage.width)];
        for (int col = 0; col < coverage.width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= image.width) continue;
            uint8_t a = src[col];
            if (a == 0) continue;
            uint8_t* dst = &image.rgba[(std::size_t(ty) * std::size_t(image.width) + std::size_t(tx)) * 4];
            dst[0] = dst[1] = dst[2] = 255;
            // Adds up coverage where glyphs of different lines overlap, without passing 255: 128
            // over 128 gives 128 + 128 * 127 / 255 = 191.
            dst[3] = uint8_t(a + dst[3] * (255 - a) / 255);
        }
    }
}

}  // namespace

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size{}, TextHAlignment::Left, TextVAlignment::Top);
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    // The label is returned even when no font was found; it is then empty but usable, and a later
    // setter tries again.
    auto* label = new Label();
    label->initWithText(text, fontName, fontSize, dimensions, hAlign, vAlign);  // logs its failures
    return autoreleased(label);
}

bool Label::initWithText(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    Sprite::init();
    text_ = text;
    fontName_ = fontName;
    fontSize_ = fontSize;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    render();
    // `render()` clears `fontFile_` when it finds no font, which is how the failure shows here.
    // Empty text counts as success either way.
    return !fontFile_.empty() || text_.empty();
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    render();
}

void Label::setHorizontalAlignment(TextHAlignment a) {
    if (a == hAlign_) return;
    hAlign_ = a;
    render();
}

void Label::setDimensions(const Size& d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    render();
}

void Label::render() {
    std::u32string text = decodeUtf8(text_);
    FontLibrary& fonts = FontLibrary::shared();
    FontFace face = fonts.resolve(fontName_, text);
    const SizedFont* font = fontSize_ > 0 ? fonts.open(face, fontSize_) : nullptr;
    if (!font) {
        log("Label: no font for \"%s\" (%s, size %.2f); the label stays empty", text_.c_str(),
            fontName_.c_str(), double(fontSize_));
        fontFile_.clear();
        setSpriteFrame(nullptr);
        setContentSize(Size{});
        return;
    }
    fontFile_ = face.file;

    std::vector<std::u32string> lines = layoutLines(font, text, dimensions_.width);
    // The larger of the two, so that lines do not overlap in a font whose skip is smaller than its
    // height.
    int lineSkip = std::max(font->lineSkip(), font->height());
    std::vector<int> widths;
    int textWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(measure(font, line));
        textWidth = std::max(textWidth, widths.back());
    }
    bool blank = std::all_of(lines.begin(), lines.end(), [](const std::u32string& l) { return l.empty(); });
    float textHeight = blank ? 0.f : float(lineSkip * int(lines.size()));

    Size box(dimensions_.width > 0 ? dimensions_.width : float(textWidth),
             dimensions_.height > 0 ? dimensions_.height : textHeight);
    // The image is rounded up to whole pixels while the content size keeps the fraction: a width
    // of 100.5 gets 101 pixels.
    int boxW = int(std::ceil(box.width)), boxH = int(std::ceil(box.height));
    if (blank || boxW <= 0 || boxH <= 0) {
        setSpriteFrame(nullptr);
        setContentSize(box);
        return;
    }
    Image image;
    image.width = boxW;
    image.height = boxH;
    image.rgba.assign(std::size_t(boxW) * std::size_t(boxH) * 4, 0);
    float top = 0;
    if (dimensions_.height > 0) {
        // Negative when the text is taller than the box: 50 in 30 starts at -10, losing as much
        // above as below.
        if (vAlign_ == TextVAlignment::Center) top = (box.height - textHeight) / 2;
        if (vAlign_ == TextVAlignment::Bottom) top = box.height - textHeight;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = 0;
        if (hAlign_ == TextHAlignment::Center) x = (box.width - float(widths[i])) / 2;
        if (hAlign_ == TextHAlignment::Right) x = box.width - float(widths[i]);
        blitLine(font, lines[i], int(std::lround(x)), int(std::lround(top)) + int(i) * lineSkip, image);
    }
    setTexture(Texture2D::create(std::move(image)));
    setContentSize(box);
}

// Falls back to the whole content box when there is no picture, its pixels are not at hand in
// full, or none of them is inked.
Rect Label::inkRect() const {
    const Rect whole(0, 0, getContentSize().width, getContentSize().height);
    const Texture2D* texture = frame_ ? frame_->getTexture() : nullptr;
    if (!texture) return whole;
    const Image& pixels = texture->pixels();
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != std::size_t(pixels.width) * std::size_t(pixels.height) * 4)
        return whole;
    // Starts inside out, so the first inked pixel sets all four edges and `right` stays -1 when
    // there is none.
    int left = pixels.width, right = -1, top = pixels.height, bottom = -1;
    for (int y = 0; y < pixels.height; ++y) {
        const uint8_t* row = pixels.rgba.data() + std::size_t(y) * std::size_t(pixels.width) * 4;
        for (int x = 0; x < pixels.width; ++x) {
            if (row[std::size_t(x) * 4 + 3] == 0) continue;
            left = std::min(left, x);
            right = std::max(right, x);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    if (right < 0) return whole;
    // Rows run downwards in the picture, upwards in the node.
    return Rect(float(left), float(pixels.height - 1 - bottom), float(right - left + 1),
                float(bottom - top + 1));
}

}  // namespace engine
