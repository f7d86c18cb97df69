// Text drawn in a named font: each name maps to font files of its own, so a text looks the same on
// every machine; a character the name's face lacks comes from the faces after it, on the same baseline.
#pragma once

#include <string>
#include <vector>

#include "engine/sprite.h"

namespace engine {

// Which font files draw the font names: `table` in the built-in table's form (engine/src/font_faces.txt:
// NAME | FILE | FACE | PACKAGE a line), its files under `folder`. Labels drawn afterwards use it.
void setFontTable(const std::string& folder, const std::string& table);
void useBuiltInFontTable();

enum class TextHAlignment { Left = 0, Center = 1, Right = 2 };
enum class TextVAlignment { Top = 0, Center = 1, Bottom = 2 };

class Label : public Sprite {
  public:
    // Without dimensions the label is one line per '\n', as wide as its text. With dimensions
    // (w, 0) the text wraps at w and the height fits the text; (w, h) is a fixed box.
    static Label* create(const std::string& text, const std::string& fontName, float fontSize);
    static Label* create(const std::string& text, const std::string& fontName, float fontSize,
                         const Size& dimensions, TextHAlignment hAlign,
                         TextVAlignment vAlign = TextVAlignment::Top);
    bool initWithText(const std::string& text, const std::string& fontName, float fontSize,
                      const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setHorizontalAlignment(TextHAlignment a);
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    void setDimensions(const Size& d);
    const Size& getDimensions() const { return dimensions_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    // The font files that draw the text, in the order the name lists them; empty when no font could
    // be opened.
    const std::vector<std::string>& getResolvedFontFiles() const { return fontFiles_; }
    // The part of the label that holds ink, in its own coordinates (origin bottom left): what a
    // caller centres when the font's line box would sit the text off centre (a CJK font's ink sits
    // low in its line). Read from the drawn pixels, so ask before the renderer uploads them; after
    // that, and for a blank label, the whole content rectangle.
    Rect inkRect() const;

  protected:
    Label() = default;
    void render();  // lays the text out into a texture; the content size follows

    std::string text_, fontName_;
    std::vector<std::string> fontFiles_;
    float fontSize_ = 12;
    Size dimensions_;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
};

}  // namespace engine
