// Named system fonts: fontconfig finds a file that covers the text, the font renderer opens it.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "media/font_renderer.h"

struct _FcCharSet;
typedef struct _FcCharSet FcCharSet;
struct _FcFontSet;
typedef struct _FcFontSet FcFontSet;

namespace engine {

struct FontFace {
    std::string file;  // empty: no font at all
    int index = 0;     // face within a collection (.ttc)
    bool operator<(const FontFace& o) const { return std::tie(file, index) < std::tie(o.file, o.index); }
};

class FontLibrary final {
  public:
    static FontLibrary& shared();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // The face to draw `text` in for the font name ("Arial", "Helvetica-Bold", or a font file of the
    // resources): the system's match when it has every character, else the CJK font, else the
    // closest font that has them all.
    FontFace resolve(const std::string& fontName, const std::u32string& text);
    // Opened once per face and size (pixels, a third of a pixel apart); null (logged) on failure.
    SizedFont* open(const FontFace& face, float pixelSize);
    const FontRenderer& renderer() const { return *renderer_; }
    bool isReady() const { return ready_; }

  private:
    FontLibrary();
    struct Candidate {
        FontFace face;
        FcCharSet* charset = nullptr;  // owned; null: coverage unknown
    };
    struct Family {
        std::vector<Candidate> preferred;  // the match, then the CJK font
        FcFontSet* sorted = nullptr;       // every font, closest first (made when first needed)
        std::string pattern;               // fontconfig form of the name
    };
    Family& family(const std::string& fontName);
    static bool covers(const FcCharSet* charset, const std::u32string& text);

    std::unique_ptr<FontRenderer> renderer_;
    bool ready_ = false;
    std::map<std::string, Family> families_;
    std::map<std::tuple<std::string, int, int>, std::unique_ptr<SizedFont>> fonts_;
};

// UTF-8 to code points; bad bytes become U+FFFD.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);

}  // namespace engine
