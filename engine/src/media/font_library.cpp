/*
 * Turns the name a text is drawn with into an ordered list of font faces, and a face with a pixel
 * size into an opened font. faces() reads the parsed table, keeps the rows whose files are there
 * and asks fontconfig only when none is left; a character those faces lack goes to
 * systemFaceFor(), and a chosen face goes to open(). Resolved lists, sorted system fonts and
 * opened fonts are kept in maps, of which configure() clears only what depends on the table. The
 * UTF-8 functions at the end share no state with the rest.
 */
#include "media/font_library.h"

// Where the fonts come with the program (FLORIMO_BUNDLED_FONTS: the web), there is no fontconfig:
// the table's files are all there is.
#if !FLORIMO_BUNDLED_FONTS
#include <fontconfig/fontconfig.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// The font table built into the program: engine/src/font_faces.txt.
constexpr const char* kBuiltInTable =
#include "font_faces.inc"
    ;
// Where the table's files lie: Debian's font folder, or where the program keeps its own (the web).
#ifdef FLORIMO_FONT_FOLDER
constexpr const char* kFontFolder = FLORIMO_FONT_FOLDER;
#else
constexpr const char* kFontFolder = "/usr/share/fonts/";
#endif
constexpr const char* kEveryName = "*";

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

// Strips '\r' too, so a table with Windows line ends parses the same; a string of blanks gives an
// empty one.
std::string trimmed(const std::string& s) {
    const std::size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

#if !FLORIMO_BUNDLED_FONTS
// "Helvetica-Bold" -> "Helvetica:weight=bold"; names fontconfig already understands pass through.
std::string fontconfigName(const std::string& name) {
    std::string family = name, style;
    // The last dash splits the name: "DejaVu-Sans-BoldOblique" gives the family "DejaVu-Sans" and
    // ends as "DejaVu\-Sans:weight=bold:slant=italic". A style such as "Regular" is dropped.
    std::size_t dash = name.rfind('-');
    if (dash != std::string::npos && dash > 0) {
        family = name.substr(0, dash);
        style = name.substr(dash + 1);
    }
    const bool bold = style.find("Bold") != std::string::npos || name.find("Bold") != std::string::npos;
    const bool italic =
        style.find("Italic") != std::string::npos || style.find("Oblique") != std::string::npos;
    std::string pattern;
    for (char c : family) {  // escape fontconfig's separators
        if (c == '-' || c == ':' || c == ',' || c == '\\') pattern += '\\';
        pattern += c;
    }
    if (bold) pattern += ":weight=bold";
    if (italic) pattern += ":slant=italic";
    return pattern;
}

// The caller owns the pattern and must destroy it. Both substitutions have to run before matching
// or sorting: they apply the configured rules and fill in what the name leaves open.
FcPattern* configuredPattern(const std::string& pattern) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(pattern.c_str()));
    if (!p) return nullptr;
    FcConfigSubstitute(nullptr, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    return p;
}

// The file string belongs to the pattern, so it is copied into the face, which may then outlive
// the pattern. Without a file the face is left as it was; without an index it is face 0.
bool faceOf(FcPattern* font, FontFace& face) {
    FcChar8* file = nullptr;
    if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch || !file) return false;
    int index = 0;
    FcPatternGetInteger(font, FC_INDEX, 0, &index);
    face.file = reinterpret_cast<const char*>(file);
    face.index = index;
    return true;
}
#endif

}  // namespace

std::vector<FontTableRow> parseFontTable(const std::string& text) {
    std::vector<FontTableRow> rows;
    std::size_t start = 0;
    int number = 0;
    // With `<=` the text after the last newline is read even when empty; start then becomes size +
    // 1 and ends the loop.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        const std::string line = trimmed(text.substr(start, end - start));
        start = end + 1;
        ++number;
        if (line.empty() || line.front() == '#') continue;
        std::vector<std::string> cells;
        for (std::size_t from = 0;;) {
            const std::size_t bar = line.find('|', from);
            cells.push_back(
                trimmed(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from)));
            if (bar == std::string::npos) break;
            from = bar + 1;
        }
        FontTableRow row;
        char* rest = nullptr;
        const long index = cells.size() == 4 ? std::strtol(cells[2].c_str(), &rest, 10) : -1;
        // The cell count is tested first, because `rest` is set only when there are four cells.
        // `*rest` refuses trailing characters, as in "2x". The package may be empty.
        if (cells.size() != 4 || cells[0].empty() || cells[1].empty() || cells[2].empty() || *rest != '\0' ||
            index < 0 || index > 255) {
            log("Label: font table line %d is not NAME | FILE | FACE | PACKAGE: %s", number, line.c_str());
            continue;
        }
        rows.push_back({cells[0], cells[1], int(index), cells[3]});
    }
    return rows;
}

FontLibrary& FontLibrary::shared() {
    // Never destroyed: fonts may be in use by labels until the very end of the program.
    static FontLibrary* library = new FontLibrary();
    return *library;
}

// The table is set up before the renderer starts, so faces() can resolve names even after a failed
// start; open() then gives null, as ready_ stays false.
FontLibrary::FontLibrary() : renderer_(createSdlFontRenderer()) {
    configureDefault();
    if (!renderer_->start()) {
        log("Label: cannot start the font renderer: %s", renderer_->lastError().c_str());
        return;
    }
    ready_ = true;
}

// Opened fonts are keyed by file, face and size, and sorted system fonts by pattern, so both
// survive a new table and their pointers stay valid. References got from faces() earlier do not.
void FontLibrary::configure(const std::string& folder, const std::string& table) {
    folder_ = folder.empty() || folder.back() == '/' ? folder : folder + "/";
    table_ = parseFontTable(table);
    faces_.clear();
    missingLogged_.clear();
}

void FontLibrary::configureDefault() {
    configure(kFontFolder, kBuiltInTable);
}

// Starts fontconfig on first need and keeps the outcome, so a failed start is neither tried nor
// logged again.
bool FontLibrary::fontconfigReady() {
#if FLORIMO_BUNDLED_FONTS
    return false;
#else
    if (fontconfig_ == 0) {
        fontconfig_ = FcInit() ? 1 : -1;
        if (fontconfig_ < 0) log("Label: fontconfig did not start; no system font can stand in");
    }
    return fontconfig_ > 0;
#endif
}

std::vector<FontFace> FontLibrary::tableFaces(const std::string& name) {
    std::vector<FontFace> found;
    for (const FontTableRow& row : table_) {
        if (row.name != name) continue;
        // front() is allowed because parseFontTable() refuses an empty file cell. An absolute path
        // is taken without the folder.
        const std::string path = row.file.front() == '/' ? row.file : folder_ + row.file;
        if (!FileUtils::shared()->isFileReadable(path)) {
            // operator[] adds a false entry for a new path, so names that share a missing file log
            // it once until configure().
            if (!missingLogged_[path]) {
                missingLogged_[path] = true;
                log("Label: no font file %s (from the package %s); its characters come from other fonts",
                    path.c_str(), row.package.c_str());
            }
            continue;
        }
        const FontFace face{path, row.index};
        if (std::find(found.begin(), found.end(), face) == found.end()) found.push_back(face);
    }
    return found;
}

// The system's match for the name and the CJK face fontconfig knows, as a machine without the table's
// files offers them.
std::vector<FontFace> FontLibrary::fontconfigFaces(const std::string& fontName) {
#if FLORIMO_BUNDLED_FONTS
    return {};
#else
    std::vector<FontFace> found;
    if (!fontconfigReady()) return found;
    // The weight carries over to the CJK face: "Helvetica-Bold" also asks for "Noto Sans CJK
    // SC:weight=bold".
    const std::string bold =
        fontconfigName(fontName).find(":weight=bold") != std::string::npos ? ":weight=bold" : "";
    for (const std::string& pattern : {fontconfigName(fontName), "Noto Sans CJK SC" + bold}) {
        FcResult result;
        if (FcPattern* p = configuredPattern(pattern)) {
            if (FcPattern* match = FcFontMatch(nullptr, p, &result)) {
                FontFace face;
                if (faceOf(match, face) && std::find(found.begin(), found.end(), face) == found.end())
                    found.push_back(face);
                FcPatternDestroy(match);
            }
            FcPatternDestroy(p);
        }
    }
    return found;
#endif
}

// Resolves a name once, then answers from faces_. The reference stays good while other names are
// added, since a std::map does not move its elements, but configure() ends it.
const std::vector<FontFace>& FontLibrary::faces(const std::string& fontName) {
    auto known = faces_.find(fontName);
    if (known != faces_.end()) return known->second;
    std::vector<FontFace> found;
    if (isFontFile(fontName)) {
        const std::string path = FileUtils::shared()->fullPathForFilename(fontName);
        if (!FileUtils::shared()->isFileReadable(path)) {
            log("Label: no font file %s", path.c_str());
            // The empty list is stored under the name, so the next call returns it without another
            // log line.
            return faces_[fontName];  // nothing: the label stays empty
        }
        found.push_back({path, 0});
    } else {
        found = tableFaces(fontName);
        if (std::none_of(table_.begin(), table_.end(),
                         [&](const FontTableRow& row) { return row.name == fontName; }))
            log("Label: the font %s is not in the font table; drawing it with the table's faces for every "
                "name",
                fontName.c_str());
    }
    // These come behind the name's own faces or its font file; a face already listed keeps its
    // earlier place.
    for (const FontFace& face : tableFaces(kEveryName)) {
        if (std::find(found.begin(), found.end(), face) == found.end()) found.push_back(face);
    }
    if (found.empty()) {
        found = fontconfigFaces(fontName);
        log("Label: none of the font table's files is there for %s; drawing it with the system's %s",
            fontName.c_str(), found.empty() ? "(nothing)" : found.front().file.c_str());
    }
    return faces_[fontName] = std::move(found);
}

FontFace FontLibrary::systemFaceFor(const std::string& fontName, char32_t c) {
#if FLORIMO_BUNDLED_FONTS
    return {};
#else
    if (!fontconfigReady()) return {};
    const std::string pattern = fontconfigName(fontName);
    // A reference into the map, so the assignment below stores the sorted set for later calls. If
    // sorting gives null, the next call tries again.
    FcFontSet*& sorted = sorted_[pattern];
    if (!sorted) {
        if (FcPattern* p = configuredPattern(pattern)) {
            FcResult result;
            // FcFalse keeps fonts that add no characters to those before them, so the search below
            // sees the full list.
            sorted = FcFontSort(nullptr, p, FcFalse, nullptr, &result);
            FcPatternDestroy(p);
        }
    }
    for (int i = 0; sorted && i < sorted->nfont; ++i) {
        FcCharSet* charset = nullptr;
        if (FcPatternGetCharSet(sorted->fonts[i], FC_CHARSET, 0, &charset) != FcResultMatch) continue;
        FontFace face;
        if (FcCharSetHasChar(charset, FcChar32(c)) && faceOf(sorted->fonts[i], face)) return face;
    }
    return {};
#endif
}

SizedFont* FontLibrary::open(const FontFace& face, float pixelSize) {
    if (!ready_ || face.file.empty()) return nullptr;
    // 24.5 pixels give 73.5, rounded to 74 steps: 74 points at 24 dots per inch, or 24.67 pixels.
    // The lower bound of 1 keeps tiny sizes from asking for zero points.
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

// A bad byte costs one U+FFFD and one byte, then decoding starts anew at the next: E2 82 41 gives
// U+FFFD, U+FFFD and 'A'.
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
        // Also catches a sequence cut off by the end of the text, so the loop below stays inside
        // the string.
        if (extra < 0 || i + std::size_t(extra) >= text.size()) {
            out.push_back(0xfffd);
            ++i;
            continue;
        }
        // The shift leaves the lead byte's own 5, 4 or 3 bits. For C3 A9, C3 & 1F is 3, and 3 << 6
        // | 29 gives U+00E9.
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

// The size of the value picks the number of bytes: U+20AC is below 0x10000, so it takes three, E2
// 82 AC.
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
