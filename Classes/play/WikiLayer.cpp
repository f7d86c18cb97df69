/*
 * Shows a text in a scroll view and moves it by itself through timed actions run on the layer.
 * initLayer has to come first, as it builds the view and measures the range that the scrolling
 * depends on. From then on startScrollWiki waits and calls scrollWiki, which makes one pass and
 * calls startScrollWiki again, until the layer is found hidden. Touches inside the window are
 * reported to the delegate with the layer's tag.
 */
#include "play/WikiLayer.h"

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"

namespace {
constexpr const char* kFont = "Arial";
constexpr float kCentredFontSize = 30;
constexpr float kLeftFontSize = 21;
constexpr engine::Color3B kTextColour{255, 252, 170};
constexpr engine::Vec2 kWindowOrigin{174.67f, 123.33f};
constexpr float kSpeedDivisor = 60.0f;  // range / 6 / 10: 7/6 of the range at 70 units a second
constexpr float kOvershoot = 6.0f;      // the pass ends a sixth of the range past the end
}  // namespace

WikiLayer* WikiLayer::create() {
    return engine::createWithInit<WikiLayer>();
}

bool WikiLayer::init() {
    return Layer::init();
}

void WikiLayer::initLayer(const std::string& text, int alignment) {
    const bool centred = alignment == int(engine::TextHAlignment::Center);
    const auto align = centred ? engine::TextHAlignment::Center : engine::TextHAlignment::Left;
    engine::Label* label = engine::Label::create(text, kFont, centred ? kCentredFontSize : kLeftFontSize,
                                                 {kWindowWidth, 0}, align);
    const float height = label->getContentSize().height;
    label->setContentSize({kWindowWidth, height});
    label->setAnchorPoint({0, 0});
    label->setColor(kTextColour);

    engine::Layer* container = engine::Layer::create();
    container->setAnchorPoint({0, 0});
    container->addChild(label);
    container->setContentSize({kWindowWidth, height});
    // Puts the first line at the top edge of the window: y grows upwards, so a text 599.33 high
    // starts at -300 and overflows below. The same value, -scrollRange, is the top offset used by
    // the scrolling.
    container->setPosition(0, kWindowHeight - height);

    // A second call replaces the old window instead of stacking another on it.
    if (scrollView) removeChild(scrollView, true);
    scrollView = engine::ScrollView::create({kWindowWidth, kWindowHeight}, container);
    scrollView->setPosition(kWindowOrigin);
    scrollView->setAnchorPoint({0, 0});
    scrollView->setContentSize({kWindowWidth, kWindowHeight});
    scrollView->setTag(kScrollViewTag);
    scrollView->setDirection(engine::ScrollDirection::Vertical);
    scrollView->setDelegate(this);
    addChild(scrollView);

    // Negative for a text shorter than the window, which startScrollWiki treats as nothing to
    // scroll.
    scrollRange = height - kWindowHeight;
    startScrollWiki();
}

void WikiLayer::startScrollWiki() {
    // Drops a wait or restart still pending, so repeated calls never leave two cycles running side
    // by side.
    stopAllActions();
    if (!scrollView || scrollRange <= kMinScrollRange || !isVisible()) return;
    const engine::Vec2 offset = scrollView->getContentOffset();
    // A positive offset means the last pass ran past the end, so the text jumps back to the top. A
    // text dragged to a place within its range stays there for the wait.
    if (offset.y > 0) scrollView->setContentOffset({offset.x, -scrollRange});
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kWaitAtTop),
        engine::CallFunc::create([this] { scrollWiki(); }),
    }));
}

void WikiLayer::showFromTop() {
    if (scrollView) scrollView->setContentOffset({scrollView->getContentOffset().x, -scrollRange});
    startScrollWiki();
}

void WikiLayer::scrollWiki() {
    if (!scrollView) return;
    // With a range of 300 the pass takes 5 s and goes from -300 to 50, which is 350 units at 70 a
    // second. The time comes from the full range, so a pass that starts further down is slower.
    const float duration = scrollRange / kSpeedDivisor;
    engine::Vec2 offset = scrollView->getContentOffset();
    if (offset.y > 0) {
        offset.y = -scrollRange;
        scrollView->setContentOffset(offset);
    }
    engine::log("offset y = %f", double(offset.y));
    scrollView->setContentOffsetInDuration({offset.x, scrollRange / kOvershoot}, duration);
    // The restart is timed by the same duration as the pass, so the hold begins when the movement
    // ends.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(duration + kHoldAtEnd),
        engine::CallFunc::create([this] { startScrollWiki(); }),
    }));
}

void WikiLayer::onEnter() {
    Layer::onEnter();
    engine::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
}

void WikiLayer::onExit() {
    engine::Director::shared()->getTouchDispatcher()->removeDelegate(this);
    Layer::onExit();
}

bool WikiLayer::touchBegan(engine::Touch* touch) {
    // Windows can lie on the same spot with one of them hidden; without the visibility test the
    // hidden one would answer too.
    if (!touch || !isVisible() || !scrollView) return false;
    const engine::Vec2 point = designPointOf(*touch);
    if (!scrollView->boundingBox().containsPoint(point)) return false;
    DataCenter::shareInstance()->sendUmengEvent("Chinese_Wiki");
    return true;
}

void WikiLayer::touchEnded(engine::Touch* touch) {
    if (delegate) delegate->touchedWikiCall(getTag());
}
