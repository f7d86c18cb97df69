// What labels need of a font library: a face of a font file opened at a size, lines of text
// measured and drawn as coverage. Which file to open is the font library's (font_library.h);
// backends/sdl_ttf.cpp is the SDL2_ttf renderer.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A drawn line: how much of each pixel the glyphs cover, 0 to 255, rows top to bottom.
struct TextCoverage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> alpha;  // width * height bytes
};

class SizedFont {
  public:
    virtual ~SizedFont() = default;
    virtual int height() const = 0;
    virtual int ascent() const = 0;                          // from the top of a drawn line to its baseline
    virtual int lineSkip() const = 0;                        // from one baseline to the next
    virtual bool provides(char32_t c) const = 0;             // the face has a glyph of its own for c
    virtual int measure(const std::string& utf8) const = 0;  // width in pixels; 0 when it cannot
    virtual bool draw(const std::string& utf8, TextCoverage& out) const = 0;  // false: see lastError
};

class FontRenderer {
  public:
    virtual ~FontRenderer() = default;
    virtual bool start() = 0;  // false: see lastError
    // `points` at `dpi` dots per inch in both directions; null when it cannot (see lastError).
    virtual std::unique_ptr<SizedFont> open(const std::string& file, int faceIndex, int points,
                                            unsigned dpi) = 0;
    // Why the last call of this thread failed, for the log.
    virtual std::string lastError() const = 0;
};

std::unique_ptr<FontRenderer> createSdlFontRenderer();

}  // namespace engine
