/*
 * Turns sprite sheets into named frames. A sheet's path is resolved, its plist parsed and its
 * picture fetched from TextureCache; then each entry is read into a FrameGeometry, checked against
 * the texture and stored in frames_ under its name. sheets_ remembers which names came from which
 * resolved path, so that a sheet can be skipped when it is already complete or removed as a whole.
 * Names share one map across all sheets, so a later frame replaces an earlier one of the same
 * name.
 */
#include "engine/sprite_frame_cache.h"

#include <cmath>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/plist.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"

namespace engine {
namespace {

struct FrameGeometry {
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

// A number within a float's reach (a missing key gives `fallback`); false for any other.
bool number(const PlistValue& entry, const char* key, float& out, double fallback = std::nan("")) {
    constexpr double kLimit = 1e9;
    const double v = entry[key].asNumber(fallback);
    // The default fallback is NaN, so a missing required key fails here, while optional keys pass
    // 0 and succeed. The test is made on the double, before the cast to float narrows it.
    if (!std::isfinite(v) || std::fabs(v) > kLimit) return false;
    out = float(v);
    return true;
}

bool readRect(const PlistValue& entry, const char* key, Rect& out) {
    const PlistValue* v = entry.find(key);
    float x, y, w, h;
    if (!v || !plist::parseRect(v->asString(), x, y, w, h)) return false;
    out = Rect(x, y, w, h);
    return true;
}

// Leaves `out` untouched when the key is missing or does not parse, which lets readFrame ignore
// the result for optional keys.
bool readPoint(const PlistValue& entry, const char* key, Vec2& out) {
    const PlistValue* v = entry.find(key);
    float x, y;
    if (!v || !plist::parsePoint(v->asString(), x, y)) return false;
    out = Vec2(x, y);
    return true;
}

// Sizes are written like points, so the first number is the width and the second the height.
bool readSize(const PlistValue& entry, const char* key, Size& out) {
    Vec2 p;
    if (!readPoint(entry, key, p)) return false;
    out = Size(p.x, p.y);
    return true;
}

// The three layouts sheets are written in: numbers as separate keys (format 0), "frame"/"offset"/
// "sourceSize" strings (formats 1 and 2), and the "textureRect"/"spriteOffset" names (format 3).
bool readFrame(const PlistValue& entry, FrameGeometry& out) {
    if (!entry.isDictionary()) return false;
    // The first key found picks the layout for good: an entry with both "frame" and "textureRect"
    // is read by "frame", and a bad rectangle there fails the entry without trying the other
    // layouts.
    if (entry.find("frame")) {
        if (!readRect(entry, "frame", out.rect)) return false;
        out.rotated = entry["rotated"].asBool();
        // Offset and source size are optional, so a failed read just keeps the defaults. Without a
        // source size that is positive both ways, SpriteFrame::create uses the size of the
        // rectangle.
        readPoint(entry, "offset", out.offset);
        readSize(entry, "sourceSize", out.originalSize);
        return true;
    }
    if (entry.find("textureRect")) {
        if (!readRect(entry, "textureRect", out.rect)) return false;
        out.rotated = entry["textureRotated"].asBool();
        readPoint(entry, "spriteOffset", out.offset);
        readSize(entry, "spriteSourceSize", out.originalSize);
        return true;
    }
    // This layout has no key for rotation, so `rotated` keeps its false.
    if (entry.find("x") && entry.find("width")) {
        float x, y, w, h, ox, oy, sw, sh;
        if (!number(entry, "x", x) || !number(entry, "y", y) || !number(entry, "width", w) ||
            !number(entry, "height", h))
            return false;
        // These four may be missing and then count as 0, but one that is present and out of range
        // still rejects the frame.
        if (!number(entry, "offsetX", ox, 0) || !number(entry, "offsetY", oy, 0) ||
            !number(entry, "originalWidth", sw, 0) || !number(entry, "originalHeight", sh, 0))
            return false;
        out.rect = Rect(x, y, w, h);
        out.offset = Vec2(ox, oy);
        // The sign is dropped, so -64 x 32 becomes 64 x 32; a negative side would make
        // SpriteFrame::create ignore the size.
        out.originalSize = Size(std::fabs(sw), std::fabs(sh));
        return true;
    }
    return false;
}

// The frame lies inside its texture (turned a quarter when rotated): anything else would read
// pixels that are not there.
bool insideTexture(const FrameGeometry& g, const Texture2D& texture) {
    // The rectangle holds the upright size, so a rotated 40 x 20 frame covers 20 x 40 pixels of
    // the sheet: at x = 100 it needs a texture at least 120 wide.
    const float w = g.rotated ? g.rect.size.height : g.rect.size.width;
    const float h = g.rotated ? g.rect.size.width : g.rect.size.height;
    const float x = g.rect.origin.x, y = g.rect.origin.y;
    // Touching the far edge is allowed. The size is tested for sign as well, because a negative
    // width would pass the sum test, and a NaN fails every comparison.
    return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= float(texture.getPixelsWide()) &&
           y + h <= float(texture.getPixelsHigh());
}

// Looks for the picture's name under "realTextureFileName", then "textureFileName", and last
// derives it from the sheet's own path.
std::string textureFileFor(const PlistValue& root, const std::string& sheetPath) {
    const PlistValue& metadata = root["metadata"];
    std::string name = metadata["realTextureFileName"].asString();
    if (name.empty()) name = metadata["textureFileName"].asString();
    if (name.empty()) {
        std::size_t dot = sheetPath.rfind('.');
        std::size_t slash = sheetPath.rfind('/');
        // Only a dot after the last slash starts an extension: "ui/hud.plist" gives "ui/hud.png",
        // while "ui.v2/hud" keeps its whole path and gives "ui.v2/hud.png".
        std::string stem = (dot != std::string::npos && (slash == std::string::npos || dot > slash))
                               ? sheetPath.substr(0, dot)
                               : sheetPath;
        return stem + ".png";
    }
    // An absolute name is used as it stands; any other is taken relative to the sheet's directory.
    if (!name.empty() && name.front() == '/') return name;
    return FileUtils::directoryOf(sheetPath) + name;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::shared() {
    static SpriteFrameCache cache;
    return &cache;
}

SpriteFrameCache::~SpriteFrameCache() {
    removeAllSpriteFrames();
}

// A false result does not mean that nothing was added: a malformed or misplaced frame is logged
// and left out, and the rest of the sheet is still cached.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistFile) {
    std::string path = FileUtils::shared()->fullPathForFilename(plistFile);
    // Read once; again only when some of its frames have been removed since.
    if (isSheetLoaded(path)) return true;
    std::optional<PlistValue> root = plist::parseFile(path);
    if (!root) {
        log("SpriteFrameCache: cannot read sheet %s", path.c_str());
        return false;
    }
    const PlistValue* frames = root->find("frames");
    if (!frames || !frames->isDictionary()) {
        log("SpriteFrameCache: sheet %s has no frames", path.c_str());
        return false;
    }
    std::string textureFile = textureFileFor(*root, path);
    Texture2D* texture = TextureCache::shared()->addImage(textureFile);
    if (!texture) {
        log("SpriteFrameCache: sheet %s: no texture %s", path.c_str(), textureFile.c_str());
        return false;
    }
    // Reached only with the texture in hand, so a sheet that fails earlier gains no entry and is
    // tried again on the next call. The list is cleared because a reread sheet already has one.
    std::set<std::string>& names = sheets_[path];
    names.clear();
    bool complete = true;
    for (const auto& [name, entry] : frames->dictionary()) {
        FrameGeometry g;
        if (!readFrame(entry, g)) {
            log("SpriteFrameCache: sheet %s: frame %s is malformed", path.c_str(), name.c_str());
            complete = false;
            continue;
        }
        if (!insideTexture(g, *texture)) {
            log("SpriteFrameCache: sheet %s: frame %s (%g, %g, %g x %g) lies outside its %d x %d texture",
                path.c_str(), name.c_str(), g.rect.origin.x, g.rect.origin.y, g.rect.size.width,
                g.rect.size.height, texture->getPixelsWide(), texture->getPixelsHigh());
            complete = false;
            continue;
        }
        // On a reread this also replaces the frames that were still cached with new objects.
        addSpriteFrame(SpriteFrame::create(texture, g.rect, g.rotated, g.offset, g.originalSize), name);
        names.insert(name);
    }
    return complete;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plistFile) {
    auto sheet = sheets_.find(FileUtils::shared()->fullPathForFilename(plistFile));
    if (sheet == sheets_.end()) return;
    // The names are moved out first, because erasing the entry destroys its set.
    std::set<std::string> names = std::move(sheet->second);
    sheets_.erase(sheet);
    for (const std::string& name : names) removeSpriteFrameByName(name);
}

// One missing name is enough for a no, which makes addSpriteFramesWithFile read the whole sheet
// again. Only names are compared, so a frame added by hand under the same name counts as present.
bool SpriteFrameCache::isSheetLoaded(const std::string& plistFile) const {
    auto sheet = sheets_.find(FileUtils::shared()->fullPathForFilename(plistFile));
    if (sheet == sheets_.end()) return false;
    for (const std::string& name : sheet->second) {
        if (!frames_.count(name)) return false;
    }
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (!frame) return;
    frames_[name] = frame;
}

// The pointer is borrowed: the cache keeps its own reference, and a caller that needs the frame
// past its removal must hold one too.
SpriteFrame* SpriteFrameCache::spriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it == frames_.end()) {
        log("SpriteFrameCache: no frame named %s", name.c_str());
        return nullptr;
    }
    return it->second;
}

bool SpriteFrameCache::hasSpriteFrame(const std::string& name) const {
    return frames_.count(name) != 0;
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name) {
    auto it = frames_.find(name);
    if (it == frames_.end()) return;
    frames_.erase(it);
}

void SpriteFrameCache::removeUnusedSpriteFrames() {
    for (auto it = frames_.begin(); it != frames_.end();) {
        // A count of 1 means that the cache's own reference is the last one.
        if (it->second->referenceCount() == 1) {
            it = frames_.erase(it);
        } else {
            ++it;
        }
    }
    // Sheets that lost frames stay listed (and are read again when added again).
    std::erase_if(sheets_, [&](const auto& sheet) {
        for (const std::string& name : sheet.second) {
            if (frames_.count(name)) return false;
        }
        // With none of its names left the sheet is forgotten; a single survivor keeps it listed.
        return true;
    });
}

void SpriteFrameCache::removeAllSpriteFrames() {
    std::map<std::string, RefPtr<SpriteFrame>> frames;
    // The frames are released when the local map goes out of scope, and by then both members are
    // already empty.
    frames.swap(frames_);
    sheets_.clear();
}

}  // namespace engine
