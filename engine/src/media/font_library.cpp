#include "media/font_library.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// Hanzi with pinyin tone marks; the bold face for bold names.
constexpr const char* kCjkFamily = "Noto Sans CJK SC";
constexpr const char* kCjkRegularFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
constexpr const char* kCjkBoldFile = "/usr/share/fonts/opentype/noto/NotoSansCJK-Bold.ttc";
constexpr int kCjkScIndex = 2;

// Sizes are kept in thirds of a pixel: the renderer takes whole points, so a font is opened at three times
// the size in points at a third of the usual 72 dots per inch.
constexpr int kSizeSteps = 3;
constexpr unsigned kDpi = 72 / kSizeSteps;

// A name may also be a font file of the resources ("fonts/round.ttf").
bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* suffix) {
        std::size_t n = std::strlen(suffix);
        return name.size() > n && name.compare(name.size() - n, n, suffix) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".ttc") || endsWith(".TTF") || endsWith(".OTF");
}

bool isIgnorable(char32_t c) {
    return c < 0x20 || c == 0x7f || c == 0xfeff;
}

// "Helvetica-Bold" -> "Helvetica:weight=bold"; names fontconfig already understands pass through.
std::string fontconfigName(const std::string& name, bool& bold) {
    std::string family = name, style;
    std::size_t dash = name.rfind('-');
    if (dash != std::string::npos && dash > 0) {
        family = name.substr(0, dash);
        style = name.substr(dash + 1);
    }
    bold = style.find("Bold") != std::string::npos || name.find("Bold") != std::string::npos;
    bool italic = style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos;
    std::string pattern;
    for (char c : family) {  // escape fontconfig's separators
        if (c == '-' || c == ':' || c == ',' || c == '\\') pattern += '\\';
        pattern += c;
    }
    if (bold) pattern += ":weight=bold";
    if (italic) pattern += ":slant=italic";
    return pattern;
}

FcPattern* configuredPattern(const std::string& pattern) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!p) return nullptr;
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

bool faceOf(FcPattern* font, FontFace& face, FcCharSet** charset) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    face.file = reinterpret_cast<const char*>(file);
    face.index = index;
    if (charset) {
        FcCharSet* cs = nullptr;
        *charset =
            FcPatternGetCharSet(font, FC_CHARSET, 0, &cs) == FcResultMatch ? FcCharSetCopy(cs) : nullptr;
    }
    return true;
}

}  // namespace

FontLibrary& FontLibrary::shared() {
    // Never destroyed: fonts may be in use by labels until the very end of the program.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

FontLibrary::FontLibrary() : renderer_(createSdlFontRenderer()) {
    if (!renderer_->start()) {
        log("Label: cannot start the font renderer: %s", renderer_->lastError().c_str());
        return;
    }
    if (!FcInit()) log("Label: fontconfig did not start; only the built-in CJK font path is tried");
    ready_ = true;
}

FontLibrary::Family& FontLibrary::family(const std::string& fontName) {
    auto found = families_.find(fontName);
    if (found != families_.end()) return found->second;
    Family& fam = families_[fontName];
    bool bold = false;
    fam.pattern = fontconfigName(fontName, bold);

    FcResult result;
    if (FcPattern* p = configuredPattern(fam.pattern)) {
        if (FcPattern* match = FcFontMatch(nullptr, p, &result)) {
            Candidate c;
            if (faceOf(match, c.face, &c.charset)) fam.preferred.push_back(c);
            FcPatternDestroy(match);
        }
        FcPatternDestroy(p);
    }
    Candidate cjk;
    std::string cjkPattern = std::string(kCjkFamily) + (bold ? ":weight=bold" : "");
    if (FcPattern* p = configuredPattern(cjkPattern)) {
        if (FcPattern* match = FcFontMatch(nullptr, p, &result)) {
            FcChar8* family = nullptr;
            if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::string(reinterpret_cast<const char*>(family)) == kCjkFamily) {
                faceOf(match, cjk.face, &cjk.charset);
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(p);
    }
    if (cjk.face.file.empty()) {
        cjk.face = {bold ? kCjkBoldFile : kCjkRegularFile, kCjkScIndex};
    }
    fam.preferred.push_back(cjk);
    return fam;
}

bool FontLibrary::covers(const FcCharSet* charset, const std::u32string& text) {
    if (!charset) return true;
    for (char32_t c : text) {
        if (!isIgnorable(c) && !FcCharSetHasChar(charset, FcChar32(c))) return false;
    }
    return true;
}

FontFace FontLibrary::resolve(const std::string& fontName, const std::u32string& text) {
    if (isFontFile(fontName)) {
        std::string path = FileUtils::shared()->fullPathForFilename(fontName);
        if (FileUtils::shared()->isFileReadable(path)) return {path, 0};
        log("Label: no font file %s", path.c_str());
        return {};
    }
    Family& fam = family(fontName);
    for (const Candidate& c : fam.preferred) {
        if (covers(c.charset, text)) return c.face;
    }
    if (!fam.sorted) {
        if (FcPattern* p = configuredPattern(fam.pattern)) {
            FcResult result;
            fam.sorted = FcFontSort(nullptr, p, FcFalse, nullptr, &result);
            FcPatternDestroy(p);
        }
    }
    // The closest font with every character; failing that, the one that has the most of them.
    FontFace best;
    std::size_t bestCount = 0;
    for (int i = 0; fam.sorted && i < fam.sorted->nfont; ++i) {
        FcPattern* font = fam.sorted->fonts[i];
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(font, FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        std::size_t count = 0;
        for (char32_t c : text) count += !isIgnorable(c) && FcCharSetHasChar(charset, FcChar32(c));
        FontFace face;
        if (!faceOf(font, face, nullptr)) continue;
        if (covers(charset, text)) return face;
        if (count > bestCount || best.file.empty()) {
            best = face;
            bestCount = count;
        }
    }
    if (best.file.empty() && !fam.preferred.empty()) best = fam.preferred.front().face;
    log("Label: no font has every character of \"%s\"; using %s", encodeUtf8(text).c_str(),
        best.file.c_str());
    return best;
}

SizedFont* FontLibrary::open(const FontFace& face, float pixelSize) {
    if (!ready_ || face.file.empty()) return nullptr;
    int steps = std::max(1, int(std::lround(pixelSize * kSizeSteps)));
    auto key = std::make_tuple(face.file, face.index, steps);
    auto found = fonts_.find(key);
    if (found != fonts_.end()) return found->second.get();
    std::unique_ptr<SizedFont> font = renderer_->open(face.file, face.index, steps, kDpi);
    if (!font)
        log("Label: cannot open font %s (face %d): %s", face.file.c_str(), face.index,
            renderer_->lastError().c_str());
    // A failure is remembered too, so it is logged once.
    return (fonts_[key] = std::move(font)).get();
}

std::u32string decodeUtf8(const std::string& text) {
    std::u32string out;
    out.reserve(text.size());
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        int extra = c < 0x80             ? 0
                    : (c & 0xe0) == 0xc0 ? 1
                    : (c & 0xf0) == 0xe0 ? 2
                    : (c & 0xf8) == 0xf0 ? 3
                                         : -1;
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        char32_t cp = extra == 0 ? c : c & (0x3f >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(text[i + std::size_t(k)]);
            if ((cc & 0xc0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (cc & 0x3f);
        }
        if (!ok || cp > 0x10ffff || (cp >= 0xd800 && cp <= 0xdfff)) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += std::size_t(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xc0 | (c >> 6));
            out += char(0x80 | (c & 0x3f));
        } else if (c < 0x10000) {
            out += char(0xe0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        } else {
            out += char(0xf0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3f));
            out += char(0x80 | ((c >> 6) & 0x3f));
            out += char(0x80 | (c & 0x3f));
        }
    }
    return out;
}

}  // namespace engine
