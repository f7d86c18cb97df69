#include "menu/PlantNameFit.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/label.h"

namespace {
// The plate inside the box picture (139 x 80): from (10, 36) to (129, 72) below its top-left corner.
constexpr float kPlateLeft = 10, kPlateTop = 36, kPlateWidth = 119, kPlateHeight = 36;
// Room kept between the text and the plate's rounded border (below the second row's plates the
// flower strip begins 1.67 units above their edge: the margin keeps it off the names).
constexpr float kMarginX = 3, kMarginY = 2;
constexpr float kRoomWidth = kPlateWidth - 2 * kMarginX, kRoomHeight = kPlateHeight - 2 * kMarginY;
// A screen's shared size goes no lower than this part of the language's own: a name that would
// need less fits on its own instead of shrinking every other.
constexpr float kSmallestSharedPart = 0.65f;
constexpr float kSmallestSize = 8;
constexpr float kStep = 0.5f;  // sizes are whole halves, so equal names measure alike

// The text's own height: the font's line is taller than its size, and that leading (once, above
// the first line) holds no ink.
struct Extent {
    float width, inkHeight, leading;
};

float leadingOf(const std::string& text, float size, float height) {
    const int lines = 1 + int(std::count(text.begin(), text.end(), '\n'));
    return std::max(0.0f, height / float(lines) - size);
}

Extent measure(const std::string& text, const char* font, float size) {
    engine::Label* label = engine::Label::create(text, font, size);  // the pool takes it
    const engine::Size box = label->getContentSize();
    const float leading = leadingOf(text, size, box.height);
    return {box.width, box.height - leading, leading};
}

float floorToStep(float size) {
    return std::max(kSmallestSize, std::floor(size / kStep) * kStep);
}

// The largest size not above `size` at which `text` fits the room; sizes scale the text alike.
float fittingSize(const std::string& text, const char* font, float size) {
    for (;;) {
        const Extent e = measure(text, font, size);
        const float scale =
            std::min(kRoomWidth / std::max(e.width, 1.0f), kRoomHeight / std::max(e.inkHeight, 1.0f));
        if (scale >= 1 || size <= kSmallestSize) return size;
        const float smaller = floorToStep(size * scale);
        size = smaller < size ? smaller : size - kStep;
    }
}

// The name broken at the blank that leaves its longer line the shortest; empty without a blank.
std::string twoLines(const std::string& name) {
    std::string best;
    std::size_t bestLonger = name.size() + 1;
    for (std::size_t at = name.find(' '); at != std::string::npos; at = name.find(' ', at + 1)) {
        const std::size_t longer = std::max(at, name.size() - at - 1);
        if (longer < bestLonger) {
            bestLonger = longer;
            best = name.substr(0, at) + "\n" + name.substr(at + 1);
        }
    }
    return best;
}

// The larger of the name on one line and on two, each as large as fits up to `size`.
PlantNameFit ownFit(const std::string& name, const char* font, float size) {
    PlantNameFit fit{name, fittingSize(name, font, size)};
    const std::string broken = twoLines(name);
    if (!broken.empty()) {
        const float brokenSize = fittingSize(broken, font, size);
        if (brokenSize > fit.fontSize) fit = {broken, brokenSize};
    }
    return fit;
}

std::vector<PlantNameFit> fitNames(const std::vector<std::string>& names, const char* font, float fontSize) {
    const float floor = floorToStep(fontSize * kSmallestSharedPart);
    std::vector<float> oneLine;
    float shared = fontSize;
    for (const std::string& name : names) {
        oneLine.push_back(fittingSize(name, font, fontSize));
        if (oneLine.back() >= floor) shared = std::min(shared, oneLine.back());
    }
    std::vector<PlantNameFit> fits;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (oneLine[i] >= shared) {
            fits.push_back({names[i], shared});
        } else {
            fits.push_back(ownFit(names[i], font, shared));
        }
    }
    return fits;
}

}  // namespace

engine::Rect plantNamePlate(engine::Vec2 boxTopLeft) {
    return {boxTopLeft.x + kPlateLeft, boxTopLeft.y - kPlateTop - kPlateHeight, kPlateWidth, kPlateHeight};
}

std::vector<PlantNameFit> fitPlantNames(const std::vector<std::string>& names, const char* font,
                                        float fontSize) {
    // Measuring renders each name several times: a screen's fits are kept, for the category
    // switches that build it again (five categories in two languages, main thread only).
    static std::map<std::string, std::vector<PlantNameFit>> fitted;
    std::string key = std::string(font) + "|" + std::to_string(fontSize);
    for (const std::string& name : names) key += "|" + name;
    auto it = fitted.find(key);
    if (it == fitted.end()) it = fitted.emplace(key, fitNames(names, font, fontSize)).first;
    return it->second;
}

engine::Label* createPlantNameLabel(const PlantNameFit& fit, const char* font, const engine::Rect& plate) {
    engine::Label* label =
        engine::Label::create(fit.text, font, fit.fontSize, {}, engine::TextHAlignment::Center);
    label->setAnchorPoint({0, 0});
    // The ink, not the line box, centred: a font's line holds leading above its letters, and a
    // Chinese font's characters sit low in their line.
    const engine::Rect ink = label->inkRect();
    label->setPosition(plate.midX() - ink.midX(), plate.midY() - ink.midY());
    return label;
}
