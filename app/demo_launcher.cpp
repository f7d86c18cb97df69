// A small demo scene standing in for the game until its screens exist.
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sound_engine.h"
#include "engine/sprite.h"
#include "engine/value.h"
#include "host/bridge.h"
#include "launcher.h"

namespace app {
namespace {

constexpr const char* kFont = "Noto Sans CJK SC";
constexpr const char* kBackground = "Images/common/welcome/welcome.png";
constexpr const char* kMarker = "Images/common/home/shou.png";
constexpr const char* kTapSound = "Sound/common/shuihu.mp3";
constexpr float kDesignWidth = 1280, kDesignHeight = 720;

// Calls a static host method that takes a string and returns an int. A missing method and a result
// of another type both give 0, so callers cannot tell these from a real zero.
int callHost(const char* method, const std::string& arg) {
    auto result = host::Bridge::shared().callStatic(host::kHostClass, method, host::kSigStringToInt, {arg});
    if (!result) {
        engine::log("demo: host has no %s", method);
        return 0;
    }
    // get_if gives null when the variant holds another type, where std::get would throw.
    const int* value = std::get_if<int>(&*result);
    return value ? *value : 0;
}

// The demo's single screen. It works in window units: design positions and sizes are multiplied by
// sx_ and sy_ one by one, and the layer itself is never scaled. The remote moves focused_ through
// markers_, while the Back key uses exitArmed_ to ask for a second press.
class DemoLayer final : public engine::Layer {
  public:
    static DemoLayer* create() { return engine::createWithInit<DemoLayer>(); }

    bool init() override {
        if (!Layer::init()) return false;
        const engine::Size win = engine::Director::shared()->getWinSize();
        // The ratios must be set before the add methods below, which all but the background rely
        // on. In a 1920 x 1080 window both are 1.5, so design(640, 260) gives (960, 390).
        sx_ = win.width / kDesignWidth;
        sy_ = win.height / kDesignHeight;
        addBackground(win);
        addMarkers();
        addTitle();
        addMenu();
        setKeypadEnabled(true);
        return true;
    }

    void onEnter() override {
        Layer::onEnter();
        // Observing starts on entry and ends in onExit, so keys do not reach the layer while it is
        // off the stage.
        engine::NotificationCenter::shared()->addObserver(this, "controlNotity", [this](engine::Ref* object) {
            if (auto* key = dynamic_cast<engine::Integer*>(object)) onRemoteKey(key->getValue());
        });
    }

    void onExit() override {
        engine::NotificationCenter::shared()->removeAllObservers(this);
        Layer::onExit();
    }

    void keyBackClicked() override {
        // The first press only arms the exit and shows a hint. A second press within two seconds
        // ends the director and then tells the host to exit; after that time the flag drops and
        // the next press counts as a first one again.
        if (exitArmed_) {
            engine::Director::shared()->end();
            host::Bridge::shared().callStatic(host::kHostClass, "toExit", host::kSigVoidToVoid);
            return;
        }
        exitArmed_ = true;
        callHost("showTost", "再按一次退出!");
        scheduleOnce([this](float) { exitArmed_ = false; }, "disarmExit", 2.0f);
    }

  private:
    friend DemoLayer* engine::createWithInit<DemoLayer>();
    DemoLayer() = default;

    engine::Vec2 design(float x, float y) const { return {x * sx_, y * sy_}; }

    void addBackground(const engine::Size& win) {
        if (engine::FileUtils::shared()->isFileReadable(kBackground)) {
            engine::Sprite* picture = engine::Sprite::create(kBackground);
            const engine::Size size = picture->getContentSize();
            // A picture without a size would cause a division by zero below, so it is passed over
            // and the plain colours are used instead.
            if (size.width > 0 && size.height > 0) {
                picture->setAnchorPoint({0, 0});
                picture->setScaleX(win.width / size.width);
                picture->setScaleY(win.height / size.height);
                addChild(picture, -10);
                return;
            }
        }
        addChild(engine::LayerColor::create({150, 210, 245, 255}), -10);
        // The ground covers the lowest quarter of the window, one z-step above the sky.
        addChild(engine::LayerColor::create({110, 180, 90, 255}, win.width, win.height * 0.25f), -9);
    }

    void addMarkers() {
        const bool picture = engine::FileUtils::shared()->isFileReadable(kMarker);
        for (int i = 0; i < 3; ++i) {
            engine::Node* marker = nullptr;
            if (picture) {
                marker = engine::Sprite::create(kMarker);
            } else {
                // Green takes the values 120, 160 and 200, so the three squares can be told apart
                // when the picture is not readable.
                auto* square = engine::LayerColor::create({240, static_cast<uint8_t>(120 + 40 * i), 60, 255},
                                                          90 * sx_, 90 * sy_);
                // A colour layer is by default placed by its lower-left corner. Switching that off
                // makes the centre anchor below work as it does for a sprite.
                square->setIgnoreAnchorPointForPosition(false);
                marker = square;
            }
            marker->setAnchorPoint({0.5f, 0.5f});
            // The centres fall at x = 400, 640 and 880, evenly around the middle of the design
            // width.
            marker->setPosition(design(400 + 240 * i, 380));
            addChild(marker, 1);
            markers_.push_back(marker);
        }
        focusMarker(0);
    }

    void addTitle() {
        engine::Label* title = engine::Label::create("Florimo 种植乐园", kFont, 56 * sy_);
        title->setColor({40, 60, 40});
        title->setPosition(design(640, 610));
        addChild(title, 2);
    }

    void addMenu() {
        engine::Label* text = engine::Label::create("显示提示 · Show a toast", kFont, 40 * sy_);
        text->setColor({255, 255, 255});
        auto* button = engine::MenuItemLabel::create(text, [](engine::Node*) {
            engine::SoundEngine::shared()->playEffect(kTapSound);
            callHost("sendUmengEvent", "demo_toast_button");
            callHost("showTost", "你好！Hello from Florimo");
        });
        button->setPosition(design(640, 260));
        // A plate behind the text, so it reads over any background picture.
        const engine::Size textSize = button->getContentSize();
        // The plate adds a margin to the text size, which is already in window units; only the
        // margin needs scaling.
        auto* plate = engine::LayerColor::create({60, 110, 60, 230}, textSize.width + 32 * sx_,
                                                 textSize.height + 16 * sy_);
        // The plate is still placed by its lower-left corner, so half its size is taken off the
        // button's centre to put both on the same middle.
        plate->setPosition(design(640, 260) - engine::Vec2(plate->getContentSize().width / 2,
                                                           plate->getContentSize().height / 2));
        addChild(plate, 2);
        engine::Menu* menu = engine::Menu::create({button});
        // With the menu at the origin, the button's position is measured from the same corner as
        // the plate's.
        menu->setPosition(0, 0);
        addChild(menu, 3);
    }

    void onRemoteKey(int code) {
        // Without markers the modulo below would divide by zero.
        if (markers_.empty()) return;
        const int count = static_cast<int>(markers_.size());
        // Adding count first keeps the value from going negative: from marker 0 of 3, (0 + 3 - 1)
        // % 3 gives 2, the last one.
        if (code == 21) focusMarker((focused_ + count - 1) % count);
        if (code == 22) focusMarker((focused_ + 1) % count);
        if (code == 23) callHost("showTost", "OK " + std::to_string(focused_ + 1));
    }

    void focusMarker(int index) {
        focused_ = index;
        // Every marker is rescaled, so the one that loses the focus shrinks without being
        // remembered.
        for (int i = 0; i < static_cast<int>(markers_.size()); ++i)
            markers_[i]->setScale(i == index ? 1.3f : 1.0f);
    }

    float sx_ = 1, sy_ = 1;
    std::vector<engine::Node*> markers_;  // children
    int focused_ = 0;
    bool exitArmed_ = false;
};

}  // namespace

void launchGame(const Options& options) {
    engine::log("demo: starting (resources %s)", engine::FileUtils::shared()->getResourceRoot().c_str());
    engine::Scene* scene = engine::Scene::create();
    // The layer reads the window size while it is created, so the director must know it before
    // this call.
    scene->addChild(DemoLayer::create());
    engine::Director::shared()->runWithScene(scene);
}

// The steps depend on the layer above: the tap uses the toast button's design numbers, two presses
// of key 22 take the focus from the first marker to the third, and the single back press only arms
// the exit. Moving the button or changing the number of markers means adapting this text.
std::string builtInRoad() {
    return "# The demo road: look around, show a toast, move the focus, go back.\n"
           "wait 0.5\n"
           "shot demo_1_start.png\n"
           "tap 640 260\n"
           "wait 0.5\n"
           "shot demo_2_toast.png\n"
           "key 22\n"
           "key 22\n"
           "wait 0.2\n"
           "shot demo_3_focus.png\n"
           "wait 2\n"
           "shot demo_4_toast_gone.png\n"
           "back\n"
           "wait 0.2\n"
           "quit\n";
}

}  // namespace app
