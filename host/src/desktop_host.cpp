/*
 * Answers the game's host calls on a desktop: install() puts lambdas on the bridge that read the
 * options, show toasts, check the storage folder, append events or end the program. A toast is a
 * rounded box with a label, added to one overlay node that is handed to the director. The list of
 * shown toasts runs oldest first and must match the overlay's boxes, since stacking reads each box
 * through it. Showing and hiding both end by restacking, and each box carries the timer that hides
 * it. An empty storage path means there is no storage, and the storage check and event log test
 * for it.
 */
#include "host/desktop_host.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "host/bridge.h"
#include "host/json_line.h"

namespace host {
namespace {

constexpr const char* kEventsFile = "events.jsonl";
// About 20,000 events.
constexpr std::size_t kMaxEventsBytes = std::size_t(1) << 20;

constexpr float kToastSeconds = 2.0f;
constexpr const char* kToastFont = "Noto Sans CJK SC";
constexpr float kToastFontSize = 36;
// Full padding on the left and on the right, but shared between top and bottom: a 200 by 44 text
// gets a 248 by 68 box.
constexpr float kToastPadding = 24;
constexpr float kToastRadius = 18;
constexpr engine::Color4B kToastBackground{32, 32, 32, 215};
// Packs arriving back to back toast faster than 2 s each: the toasts stack upwards, never over each
// other, and beyond three the oldest makes way.
constexpr std::size_t kMostToastsShown = 3;
constexpr float kToastGap = 12;

// A filled rectangle with rounded corners, drawn as rows so any renderer can fill it.
class RoundedBox final : public engine::Node {
  public:
    static RoundedBox* create(const engine::Size& size, float radius, const engine::Color4B& color) {
        auto* box = new RoundedBox();
        box->init();
        box->setContentSize(size);
        // Clamped to half the shorter side, so the band between the corners never gets a negative
        // height: a 40 by 20 box asked for radius 18 gets 10.
        box->radius_ = std::min({radius, size.width / 2, size.height / 2});
        box->color_ = color;
        return engine::autoreleased(box);
    }

    // Fills the full-width band between the corners, then the corner rows in mirrored pairs from
    // the bottom and top edges inwards. The pieces do not overlap; with a translucent colour, an
    // overlap would show as a darker line.
    void draw(engine::Renderer& renderer, const engine::AffineTransform& nodeToWorld) override {
        const float w = size_.width, h = size_.height, r = radius_;
        if (w <= 0 || h <= 0) return;
        renderer.fillRect(nodeToWorld.apply(engine::Rect(0, r, w, h - 2 * r)), color_);
        const int rows = static_cast<int>(std::ceil(r));
        for (int i = 0; i < rows; ++i) {
            // The last row takes what is left of a fractional radius: 10.5 gives 11 rows, the last
            // 0.5 high.
            const float rowHeight = std::min(1.0f, r - static_cast<float>(i));
            const float dy = r - static_cast<float>(i) - rowHeight / 2;
            // Circle equation at the row's middle. With r = 18, row 0 has dy = 17.5 and an inset
            // of about 13.8; row 17 has dy = 0.5 and an inset near 0.
            const float inset = r - std::sqrt(std::max(0.0f, r * r - dy * dy));
            const float y = static_cast<float>(i);
            renderer.fillRect(nodeToWorld.apply(engine::Rect(inset, y, w - 2 * inset, rowHeight)), color_);
            renderer.fillRect(
                nodeToWorld.apply(engine::Rect(inset, h - y - rowHeight, w - 2 * inset, rowHeight)), color_);
        }
    }

  private:
    RoundedBox() = default;
    float radius_ = 0;
    engine::Color4B color_;
};

// An empty path stays empty: adding a slash would turn "no storage" into the root folder.
std::string withTrailingSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// Arguments of other types are skipped; without a string the answer is "", so a toast or event
// still goes ahead with empty text.
std::string firstString(const std::vector<Value>& args) {
    for (const Value& v : args) {
        if (const auto* s = std::get_if<std::string>(&v)) return *s;
    }
    return "";
}

// A label no wider than `maxWidth`: one line when it fits, wrapped otherwise.
engine::Label* createToastLabel(const std::string& text, float maxWidth) {
    engine::Label* label = engine::Label::create(text, kToastFont, kToastFontSize);
    if (label && label->getContentSize().width > maxWidth) {
        label = engine::Label::create(text, kToastFont, kToastFontSize, engine::Size(maxWidth, 0),
                                      engine::TextHAlignment::Center);
    }
    return label;
}

}  // namespace

DesktopHost::DesktopHost(Options options) : options_(std::move(options)) {
    storage_ = withTrailingSlash(options_.storageDir);
    if (storage_.empty()) {
        engine::log("DesktopHost: no storage folder given");
    } else {
        engine::FileUtils::createDirectories(storage_);
    }
}

// The registered lambdas and the toast timers hold this object's address, so both the methods and
// the boxes go here. The bridge given to install() must still exist at this point.
DesktopHost::~DesktopHost() {
    if (bridge_) bridge_->unregisterClass(kHostClass);
    if (overlay_) {
        overlay_->removeAllChildren();
        engine::Director* director = engine::Director::shared();
        // Another overlay may have been set since; only this object's own is taken off the
        // director.
        if (director->getOverlayNode() == overlay_) director->setOverlayNode(nullptr);
        overlay_.reset();
    }
}

// Each lambda's result must be the Value alternative its signature promises: an int for "I", a
// string for the String one, monostate for "V".
void DesktopHost::install(Bridge& bridge) {
    bridge_ = &bridge;
    bridge.registerStaticMethod(kHostClass, "getCid", kSigStringToInt,
                                [this](const std::vector<Value>&) -> Value { return options_.cid; });
    bridge.registerStaticMethod(kHostClass, "getSid", kSigStringToInt,
                                [this](const std::vector<Value>&) -> Value { return options_.sid; });
    bridge.registerStaticMethod(kHostClass, "showTost", kSigStringToInt,
                                [this](const std::vector<Value>& args) -> Value {
                                    showToast(firstString(args));
                                    return 0;
                                });
    bridge.registerStaticMethod(kHostClass, "canUseSdCard", kSigStringToInt,
                                [this](const std::vector<Value>&) -> Value { return canUseStorage(); });
    bridge.registerStaticMethod(kHostClass, "sendUmengEvent", kSigStringToInt,
                                [this](const std::vector<Value>& args) -> Value {
                                    appendEvent(firstString(args));
                                    return 0;
                                });
    bridge.registerStaticMethod(kHostClass, "getSdPath", kSigVoidToString,
                                [this](const std::vector<Value>&) -> Value { return storage_; });
    bridge.registerStaticMethod(kHostClass, "toExit", kSigVoidToVoid,
                                [this](const std::vector<Value>&) -> Value {
                                    engine::Director::shared()->end();
                                    if (options_.onExit) options_.onExit();
                                    return std::monostate{};
                                });
}

// Creates the folder again if it has gone since the start, then answers 1 or 0, as the int
// signature needs.
int DesktopHost::canUseStorage() const {
    if (storage_.empty()) return 0;
    if (!engine::FileUtils::createDirectories(storage_)) return 0;
    return engine::FileUtils::isDirectoryWritable(storage_) ? 1 : 0;
}

void DesktopHost::appendEvent(const std::string& name) const {
    if (storage_.empty()) {
        engine::log("DesktopHost: event %s dropped, no storage folder", name.c_str());
        return;
    }
    const std::string path = storage_ + kEventsFile;
    // The file is kept on the machine and only ever grows: past its bound it makes way for a new
    // one, and the one before goes.
    struct stat st {};
    // Checked before the append, so a file can pass the bound by its last line. lstat looks at the
    // path itself, so a link is not measured by its target; a missing file fails the call and
    // skips the rotation.
    if (::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) >= kMaxEventsBytes) {
        const std::string older = path + ".1";
        engine::FileUtils::removeWithoutFollowing(older);
        // If the rename fails the full file is deleted instead, so the log stays bounded at the
        // cost of its older events.
        if (::rename(path.c_str(), older.c_str()) != 0) engine::FileUtils::removeWithoutFollowing(path);
        engine::log("DesktopHost: %s reached %zu bytes; a new one is started", path.c_str(), kMaxEventsBytes);
    }
    const double t = engine::Director::shared()->getTotalTime();
    appendLine(path, "{\"t\":" + jsonSeconds(t) + ",\"event\":" + jsonString(name) + "}");
}

engine::Node* DesktopHost::overlay() {
    // The reference held here keeps the node alive after the director drops it, so showToast can
    // hand the same one back.
    if (!overlay_) overlay_ = engine::Node::create();
    return overlay_;
}

void DesktopHost::showToast(const std::string& text) {
    engine::log("toast: %s", text.c_str());
    history_.push_back(text);

    engine::Director* director = engine::Director::shared();
    engine::Node* layer = overlay();
    if (director->getOverlayNode() != layer) {
        // The director let the overlay go (a reset or the end): its toasts' timers went with it.
        layer->removeAllChildren();
        shown_.clear();
        director->setOverlayNode(layer);
    }
    // What the screen keeps clear may come and go while toasts are up.
    layer->schedule([this](float) { stackToasts(); }, "stackToasts", 0);

    // Makes room before the new box is added, cutting the oldest toast's time short.
    if (shown_.size() >= kMostToastsShown) hideToast(shown_.front().box);

    const engine::Size win = director->getWinSize();
    engine::Label* label = createToastLabel(text, win.width * 0.8f);
    const engine::Size textSize = label ? label->getContentSize() : engine::Size();
    // Whole pixels, so the rows of the rounded box meet without seams.
    const engine::Size boxSize(std::ceil(textSize.width + 2 * kToastPadding),
                               std::ceil(textSize.height + kToastPadding));
    RoundedBox* box = RoundedBox::create(boxSize, kToastRadius, kToastBackground);
    box->setAnchorPoint({0.5f, 0.0f});
    // The anchor is the middle of the bottom edge, so the left edge is rounded and half the width
    // added back: a 301 wide box on a 1280 wide window has its left edge at 490 and x at 640.5.
    // The height is set by stackToasts().
    box->setPosition(std::round((win.width - boxSize.width) / 2) + boxSize.width / 2, 0);
    if (label) {
        label->setColor({255, 255, 255});
        label->setPosition(boxSize.width / 2, boxSize.height / 2);
        box->addChild(label);
    }
    layer->addChild(box);
    // Listed before stacking, which places only the boxes in this list.
    shown_.push_back(Toast{text, box});
    stackToasts();
    box->scheduleOnce([this, box](float) { hideToast(box); }, "hideToast", kToastSeconds);
}

void DesktopHost::hideToast(engine::Node* box) {
    // Off the list before the box leaves its parent, so the restacking below never touches a
    // removed box.
    std::erase_if(shown_, [box](const Toast& t) { return t.box == box; });
    // Called from the box's own timer: keep it alive until the frame ends.
    box->holdUntilFrameEnd();
    box->removeFromParent();
    stackToasts();
}

void DesktopHost::stackToasts() {
    // The oldest lowest, in whole pixels so the boxes' edges stay sharp; a toast that would cover
    // what the screen keeps clear (an overlay's button) goes above it, on the screen still.
    engine::Director* director = engine::Director::shared();
    const float top = director->getWinSize().height;
    const std::vector<engine::Rect> clear = director->overlayClearAreas();
    // On a 720 high window the first toast sits at 86; if it is 68 high, the next starts at 86 +
    // 68 + 12 = 166.
    float y = std::round(top * 0.12f);
    for (const Toast& t : shown_) {
        const engine::Size size = t.box->getContentSize();
        const float left = t.box->getPosition().x - size.width / 2;
        // Lifting over one area can land on another already passed in the list, so the areas are
        // scanned again until none is hit. Each lift only raises y: at 86, an area reaching up to
        // 150 moves it to 162.
        for (bool lifted = true; lifted;) {
            lifted = false;
            for (const engine::Rect& area : clear) {
                if (!engine::Rect(left, y, size.width, size.height).intersectsRect(area)) continue;
                y = std::ceil(area.maxY()) + kToastGap;
                lifted = true;
            }
        }
        // Staying on the screen wins over the clear areas and the gap; a toast taller than the
        // window starts at 0.
        y = std::max(0.0f, std::min(y, top - size.height));
        t.box->setPosition(t.box->getPosition().x, y);
        y += size.height + kToastGap;
    }
}

std::vector<std::string> DesktopHost::visibleToasts() const {
    std::vector<std::string> texts;
    texts.reserve(shown_.size());
    for (const Toast& t : shown_) texts.push_back(t.text);
    return texts;
}

}  // namespace host
