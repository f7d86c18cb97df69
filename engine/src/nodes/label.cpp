/*
 * Draws a string as white text into an RGBA image that becomes the sprite's texture. render() does
 * the whole job: it decodes the text, breaks it into lines, gives each character a face, works out
 * line height and box, then blits the runs of each line. One Faces object lives through a render()
 * and serves wrapping, measuring and drawing, so all three agree on faces and widths. The setters
 * store a changed value and render again. Layout counts pixels down from the top, while inkRect()
 * answers in the node's upward coordinates.
 */
#include "engine/label.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <vector>

#include "engine/log.h"
#include "engine/texture.h"
#include "media/font_library.h"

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

// The order of the tests matters. A break is never put before a blank, so blanks stay at the end
// of a line, where trimRight() drops them; after a blank a break is allowed even before closing
// punctuation. Between two Latin letters there is none, "中a" may break, "中。" may not.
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

// Characters that take the face of the one before them when it has them: blanks and combining marks
// do not break a run of another face.
bool followsItsNeighbour(char32_t c) {
    // Control characters and U+FEFF count as well, so faceOf() does not search the system fonts
    // for them.
    return isSpace(c) || (c >= 0x300 && c <= 0x36f) || c < 0x20 || c == 0x7f || c == 0xfeff;
}

// The faces of a font name at one size, and which of them draws each character: the first that has
// it, else a system font that has it, else the first face (its "missing" glyph). A face is opened
// at the label's size only when it draws something; what it covers is asked of it at one size.
class Faces {
  public:
    Faces(const std::string& fontName, float pixelSize)
        : name_(fontName), size_(pixelSize), faces_(FontLibrary::shared().faces(fontName)) {
        // Index i means the same face in faces_, sized_ and tried_; whatever grows one must grow
        // all three.
        sized_.assign(faces_.size(), nullptr);
        tried_.assign(faces_.size(), false);
    }
    // No face opens at this size.
    bool empty() { return fallback() == faces_.size(); }
    const SizedFont* font(std::size_t i) { return sized(i); }
    // The reference points into faces_, which systemFace() may grow, so copy the name before
    // looking up further characters.
    const std::string& file(std::size_t i) const { return faces_[i].file; }

    // While searching, faces_.size() stands for "none found". The answer is kept in chosen_, even
    // when it is only the fallback, so the system search and its log line happen once for a
    // character. The result can be used as an index only if some face opens, which render() checks
    // through empty() first.
    std::size_t faceOf(char32_t c) {
        auto known = chosen_.find(c);
        if (known != chosen_.end()) return known->second;
        std::size_t face = faces_.size();
        for (std::size_t i = 0; i < faces_.size() && face == faces_.size(); ++i) {
            if (covers(i, c) && sized(i)) face = i;
        }
        // systemFace() may append a face; its index is then one below the new size, so the next
        // test still tells found from not found.
        if (face == faces_.size() && !followsItsNeighbour(c)) face = systemFace(c);
        if (face == faces_.size()) face = fallback();
        return chosen_[c] = face;
    }

    // Runs of one face: (face, start, length).
    struct Run {
        std::size_t face, start, length;
    };
    // Lengths count characters, not bytes, and the runs cover the text without gaps. If face 0 has
    // Latin and the blank and face 1 has "中", then "ab 中" gives (0, 0, 3) and (1, 3, 1): the blank
    // joins the run before it. A blank or mark that starts the text, or that the previous face
    // lacks, goes through faceOf() like any other character.
    std::vector<Run> runs(const std::u32string& text) {
        std::vector<Run> out;
        for (std::size_t i = 0; i < text.size(); ++i) {
            const bool follows =
                followsItsNeighbour(text[i]) && !out.empty() && covers(out.back().face, text[i]);
            const std::size_t face = follows ? out.back().face : faceOf(text[i]);
            if (!out.empty() && out.back().face == face) {
                ++out.back().length;
            } else {
                out.push_back({face, i, 1});
            }
        }
        return out;
    }

    // Adds up whole runs, as blitLine() does when it moves x along, so the width used for wrapping
    // and alignment is the width drawn.
    int measure(const std::u32string& text) {
        int width = 0;
        for (const Run& run : runs(text))
            width += sized(run.face)->measure(encodeUtf8(text.substr(run.start, run.length)));
        return width;
    }

  private:
    // The size at which a face is asked what it covers (the answer is the same at every size).
    static constexpr float kCoverageSize = 12;

    // A face that does not open at the probe size counts as covering nothing.
    bool covers(std::size_t i, char32_t c) {
        const SizedFont* probe = FontLibrary::shared().open(faces_[i], kCoverageSize);
        return probe && probe->provides(c);
    }
    // tried_ tells a face not opened yet from one that failed, as both have a null pointer; a
    // failed open is not repeated.
    SizedFont* sized(std::size_t i) {
        if (!tried_[i]) {
            tried_[i] = true;
            sized_[i] = FontLibrary::shared().open(faces_[i], size_);
        }
        return sized_[i];
    }
    // The first face that opens; faces_.size() when none does.
    std::size_t fallback() {
        for (std::size_t i = 0; i < faces_.size(); ++i) {
            if (sized(i)) return i;
        }
        return faces_.size();
    }
    // Failure leaves faces_ as it was and returns its size, which faceOf() reads as "not found".
    std::size_t systemFace(char32_t c) {
        FontLibrary& fonts = FontLibrary::shared();
        const FontFace face = fonts.systemFaceFor(name_, c);
        SizedFont* font = face.file.empty() ? nullptr : fonts.open(face, size_);
        if (!font) {
            log("Label: no font has U+%04X for %s", unsigned(c), name_.c_str());
            return faces_.size();
        }
        log("Label: U+%04X for %s comes from the system's %s", unsigned(c), name_.c_str(), face.file.c_str());
        // The system may name a face that is already listed. Reusing its index lets neighbouring
        // runs merge and keeps its file from being listed twice.
        for (std::size_t i = 0; i < faces_.size(); ++i) {
            if (faces_[i] == face) return i;
        }
        faces_.push_back(face);
        sized_.push_back(font);
        tried_.push_back(true);
        return faces_.size() - 1;
    }

    std::string name_;
    float size_;
    // Faces are only appended, never moved or removed, so the indices held in chosen_, in runs and
    // by render() stay valid.
    std::vector<FontFace> faces_;
    std::vector<SizedFont*> sized_;
    std::vector<bool> tried_;
    std::map<char32_t, std::size_t> chosen_;
};

int measure(Faces& faces, const std::u32string& text) {
    if (text.empty()) return 0;
    return faces.measure(text);
}

// Greedy wrapping of one paragraph at `maxWidth` pixels (<= 0: no wrapping).
void wrapParagraph(Faces& faces, const std::u32string& text, float maxWidth,
                   std::vector<std::u32string>& lines) {
    // An empty paragraph still adds an empty line, so blank lines in the text keep their height.
    // Trailing blanks do not count towards the width.
    if (maxWidth <= 0 || text.empty() || measure(faces, trimRight(text)) <= maxWidth) {
        lines.push_back(trimRight(text));
        return;
    }
    std::size_t start = 0, n = text.size();
    while (start < n) {
        // `best` is the furthest break that still fits; 0 means none, since p starts at start + 1.
        // With 10 pixels a character and maxWidth 50, "aaa bbb" can break at 4 ("aaa", 30 pixels)
        // and at its end, 7 (70 pixels, too wide), so the line is "aaa" and the next starts at 4.
        std::size_t best = 0;
        for (std::size_t p = start + 1; p <= n; ++p) {
            // The end of the text is a valid break by itself, and text[p] must not be read there.
            if (p < n && !canBreakBetween(text[p - 1], text[p])) continue;
            if (measure(faces, trimRight(text.substr(start, p - start))) > maxWidth) break;
            best = p;
        }
        // At least one character is taken even if it is wider than the line; otherwise `start`
        // would not advance and the loop would not end.
        if (best == 0) {
            // A word wider than the line is cut between characters.
            best = start + 1;
            while (best < n && measure(faces, text.substr(start, best + 1 - start)) <= maxWidth) ++best;
        }
        lines.push_back(trimRight(text.substr(start, best - start)));
        // Blanks at the wrap belong to neither line: the next one starts on a non-blank character,
        // and blanks left at the end add no line.
        start = best;
        while (start < n && isSpace(text[start])) ++start;
    }
}

// Carriage returns are dropped, so "\r\n" works like "\n". The last paragraph is wrapped after the
// loop, so there is at least one line: "" gives one empty line and "a\n" gives "a" and an empty
// one.
std::vector<std::u32string> layoutLines(Faces& faces, const std::u32string& text, float maxWidth) {
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    for (char32_t c : text) {
        if (c == U'\n') {
            wrapParagraph(faces, paragraph, maxWidth, lines);
            paragraph.clear();
        } else if (c != U'\r') {
            paragraph += c;
        }
    }
    wrapParagraph(faces, paragraph, maxWidth, lines);
    return lines;
}

// Draws white text with its alpha over `image` at (x, y), pixels from the top left.
void blitCoverage(const TextCoverage& coverage, int x, int y, Image& image) {
    for (int row = 0; row < coverage.height; ++row) {
        int ty = y + row;
        // Rows and columns outside the image are skipped, which lets render() place text partly
        // outside a fixed box.
        if (ty < 0 || ty >= image.height) continue;
        const uint8_t* src = &coverage.alpha[std::size_t(row) * std::size_t(coverage.width)];
        for (int col = 0; col < coverage.width; ++col) {
            int tx = x + col;
            if (tx < 0 || tx >= image.width) continue;
            uint8_t a = src[col];
            if (a == 0) continue;
            uint8_t* dst = &image.rgba[(std::size_t(ty) * std::size_t(image.width) + std::size_t(tx)) * 4];
            // All text is white, so the colour can be overwritten and only the alpha is blended.
            // Where glyphs overlap, 128 over 128 gives 128 + 128 * 127 / 255 = 191, and the sum
            // cannot pass 255.
            dst[0] = dst[1] = dst[2] = 255;
            dst[3] = uint8_t(a + dst[3] * (255 - a) / 255);
        }
    }
}

// A line's runs side by side, each face's baseline on the line's (`ascent` below its top).
void blitLine(Faces& faces, const std::u32string& line, int x, int y, int ascent, Image& image) {
    for (const Faces::Run& run : faces.runs(line)) {
        const SizedFont* font = faces.font(run.face);
        const std::string utf8 = encodeUtf8(line.substr(run.start, run.length));
        TextCoverage coverage;
        if (!font->draw(utf8, coverage)) {
            log("Label: cannot draw \"%s\": %s", utf8.c_str(),
                FontLibrary::shared().renderer().lastError().c_str());
        } else {
            // A face with a smaller ascent starts lower: with a line ascent of 20 and a face
            // ascent of 14 it is drawn 6 pixels below the line's top.
            blitCoverage(coverage, x, y + ascent - font->ascent(), image);
        }
        // x advances even when drawing failed, so the later runs keep the places they were
        // measured for.
        x += font->measure(utf8);
    }
}

}  // namespace

void setFontTable(const std::string& folder, const std::string& table) {
    FontLibrary::shared().configure(folder, table);
}

void useBuiltInFontTable() {
    FontLibrary::shared().configureDefault();
}

Label* Label::create(const std::string& text, const std::string& fontName, float fontSize) {
    return create(text, fontName, fontSize, Size{}, TextHAlignment::Left, TextVAlignment::Top);
}

// The result of initWithText() is ignored on purpose: without a font the caller still gets a
// label, only an empty one. It is autoreleased, so it must be retained or added to a parent to
// last.
Label* Label::create(const std::string& text, const std::string& fontName, float fontSize,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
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
    // render() fills fontFiles_ only after a font has opened, so an empty list with text to show
    // means failure.
    return !fontFiles_.empty() || text_.empty();
}

// An unchanged value returns early because render() lays out and draws the whole picture anew; the
// other setters do the same.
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

// A width above 0 wraps the text, a height above 0 fixes the box for vertical alignment; an axis
// at 0 or less fits the text.
void Label::setDimensions(const Size& d) {
    if (d == dimensions_) return;
    dimensions_ = d;
    render();
}

void Label::render() {
    std::u32string text = decodeUtf8(text_);
    Faces faces(fontName_, fontSize_);
    fontFiles_.clear();
    // The size is tested first because empty() would try to open faces at it.
    if (fontSize_ <= 0 || faces.empty()) {
        log("Label: no font for \"%s\" (%s, size %.2f); the label stays empty", text_.c_str(),
            fontName_.c_str(), double(fontSize_));
        setSpriteFrame(nullptr);
        setContentSize(Size{});
        return;
    }

    std::vector<std::u32string> lines = layoutLines(faces, text, dimensions_.width);
    // The line holds every face it draws with: the tallest ascent above the baseline, the deepest
    // descent below it. One face alone keeps its own line.
    std::vector<std::size_t> used;
    for (const auto& line : lines) {
        for (const Faces::Run& run : faces.runs(line)) {
            if (std::find(used.begin(), used.end(), run.face) == used.end()) used.push_back(run.face);
        }
    }
    if (used.empty()) used.push_back(0);
    // Sorted indices put the files in fontFiles_ in the font table's order, with faces added from
    // the system last.
    std::sort(used.begin(), used.end());
    int ascent = 0, descent = 0, lineSkip = 0;
    for (std::size_t face : used) {
        const SizedFont* font = faces.font(face);
        ascent = std::max(ascent, font->ascent());
        descent = std::max(descent, font->height() - font->ascent());
        lineSkip = std::max({lineSkip, font->lineSkip(), font->height()});
        fontFiles_.push_back(faces.file(face));
    }
    // Mixed faces can need more than any one of them: ascent 20 with descent 4 and ascent 16 with
    // descent 10 make 24 and 26 alone, but 20 + 10 = 30 together.
    if (used.size() > 1) lineSkip = std::max(lineSkip, ascent + descent);
    std::vector<int> widths;
    int textWidth = 0;
    for (const auto& line : lines) {
        widths.push_back(measure(faces, line));
        textWidth = std::max(textWidth, widths.back());
    }
    // The lines are already trimmed, so text made only of blanks counts as blank too.
    bool blank = std::all_of(lines.begin(), lines.end(), [](const std::u32string& l) { return l.empty(); });
    float textHeight = blank ? 0.f : float(lineSkip * int(lines.size()));

    Size box(dimensions_.width > 0 ? dimensions_.width : float(textWidth),
             dimensions_.height > 0 ? dimensions_.height : textHeight);
    // The image is rounded up so that a fractional box loses no pixels, but the content size stays
    // exact: a width of 100.5 gets 101 columns.
    int boxW = int(std::ceil(box.width)), boxH = int(std::ceil(box.height));
    // Blank text has no picture but still takes its fixed dimensions, so the layout around it
    // holds.
    if (blank || boxW <= 0 || boxH <= 0) {
        setSpriteFrame(nullptr);
        setContentSize(box);
        return;
    }
    Image image;
    image.width = boxW;
    image.height = boxH;
    image.rgba.assign(std::size_t(boxW) * std::size_t(boxH) * 4, 0);
    // `top` goes negative when the text is taller than the box: 60 pixels centred in 40 start at
    // -10, and 10 are cut off at each end.
    float top = 0;
    if (dimensions_.height > 0) {
        if (vAlign_ == TextVAlignment::Center) top = (box.height - textHeight) / 2;
        if (vAlign_ == TextVAlignment::Bottom) top = box.height - textHeight;
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        float x = 0;
        if (hAlign_ == TextHAlignment::Center) x = (box.width - float(widths[i])) / 2;
        if (hAlign_ == TextHAlignment::Right) x = box.width - float(widths[i]);
        // `top` is rounded once and lineSkip is whole, so the lines are evenly spaced.
        blitLine(faces, lines[i], int(std::lround(x)), int(std::lround(top)) + int(i) * lineSkip, ascent,
                 image);
    }
    setTexture(Texture2D::create(std::move(image)));
    setContentSize(box);
}

// Finds the smallest rectangle around the pixels with any alpha. Without a texture, with a pixel
// buffer that does not match its dimensions, or with nothing drawn, it gives the whole content
// box.
Rect Label::inkRect() const {
    const Rect whole(0, 0, getContentSize().width, getContentSize().height);
    const Texture2D* texture = frame_ ? frame_->getTexture() : nullptr;
    if (!texture) return whole;
    const Image& pixels = texture->pixels();
    if (pixels.width <= 0 || pixels.height <= 0 ||
        pixels.rgba.size() != std::size_t(pixels.width) * std::size_t(pixels.height) * 4)
        return whole;
    // The limits start inside out, so the first drawn pixel sets all four, and `right` still at -1
    // means there was none.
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
