// Named fonts: each name the game draws with maps to font files of its own (font_faces.txt), so a
// text looks the same on every machine; fontconfig is asked only for what those files cannot draw.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "media/font_renderer.h"

struct _FcFontSet;
typedef struct _FcFontSet FcFontSet;

namespace engine {

struct FontFace {
    std::string file;  // empty: no font at all
    int index = 0;     // face within a collection (.ttc)
    bool operator<(const FontFace& o) const { return std::tie(file, index) < std::tie(o.file, o.index); }
    bool operator==(const FontFace& o) const = default;
};

// One row of the font table: `name` is drawn with `file` (under the font folder), face `index`,
// which the Debian package `package` installs.
struct FontTableRow {
    std::string name, file;
    int index = 0;
    std::string package;
};

// The rows of a font table's text; a malformed line is logged and skipped.
std::vector<FontTableRow> parseFontTable(const std::string& text);

class FontLibrary final {
  public:
    static FontLibrary& shared();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Faces come from `table` (font_faces.txt's form) under `folder`; what was resolved before is
    // forgotten. The built-in table under /usr/share/fonts/ until then.
    void configure(const std::string& folder, const std::string& table);
    void configureDefault();

    // The faces that draw `fontName`, its own first: a font file of the resources ("fonts/x.ttf")
    // or the name's rows of the table, then the table's rows for every name ("*"); rows whose file
    // is missing are left out (logged once). A name with no usable row gets fontconfig's match.
    const std::vector<FontFace>& faces(const std::string& fontName);
    // A face for a character none of `faces(fontName)` has: the closest system font with it
    // (through fontconfig); empty when there is none.
    FontFace systemFaceFor(const std::string& fontName, char32_t c);

    // Opened once per face and size (pixels, a third of a pixel apart); null (logged) on failure.
    SizedFont* open(const FontFace& face, float pixelSize);
    const FontRenderer& renderer() const { return *renderer_; }
    bool isReady() const { return ready_; }

  private:
    FontLibrary();
    std::vector<FontFace> tableFaces(const std::string& name);
    std::vector<FontFace> fontconfigFaces(const std::string& fontName);
    bool fontconfigReady();

    std::unique_ptr<FontRenderer> renderer_;
    bool ready_ = false;
    [[maybe_unused]] int fontconfig_ = 0;  // 0 not tried, 1 started, -1 failed (none where fonts are bundled)
    std::string folder_;
    std::vector<FontTableRow> table_;
    std::map<std::string, bool> missingLogged_;
    std::map<std::string, std::vector<FontFace>> faces_;
    std::map<std::string, FcFontSet*> sorted_;  // every system font, closest to the name first
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<SizedFont>> fonts_;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);

}  // namespace engine
