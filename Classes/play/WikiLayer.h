// A text window of the encyclopaedia panel: one multi-line label in a vertical scroll view that
// can be dragged, and that scrolls by itself in a slow cycle when the text is much taller than the
// window (10 s at the top, down at 70 units a second to a sixth of its range past the end, 2 s
// there, back to the top).
#pragma once

#include <string>

#include "engine/layer.h"
#include "engine/scroll_view.h"
#include "play/WikiDelegate.h"

class WikiLayer final : public engine::Layer, public engine::ScrollViewDelegate {
  public:
    static constexpr float kWindowWidth = 333.33f;
    static constexpr float kWindowHeight = 299.33f;
    // Any text the window cannot show whole scrolls: less than this is rounding, not a hidden line.
    static constexpr float kMinScrollRange = 0.5f;
    static constexpr float kWaitAtTop = 10.0f;
    static constexpr float kHoldAtEnd = 2.0f;
    static constexpr int kScrollViewTag = 204;

    static WikiLayer* create();
    bool init() override;

    // Builds the window around `text`; alignment 0 left (size 21), 1 centre (size 30).
    void initLayer(const std::string& text, int alignment);
    // (Re)starts the cycle; a hidden layer or a short text ends it here.
    void startScrollWiki();
    // The first line at the top at once, a pass under way stopped, and the cycle started anew.
    void showFromTop();
    // One pass: down to a sixth of the range past the end, then the cycle again after 2 s.
    void scrollWiki();

    void onEnter() override;  // a touch receiver at priority 0 that does not swallow
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;

    engine::ScrollView* getScrollView() const { return scrollView; }
    float getScrollRange() const { return scrollRange; }

    WikiDelegate* delegate = nullptr;  // not owned; may be null

  private:
    friend WikiLayer* engine::createWithInit<WikiLayer>();
    WikiLayer() = default;

    engine::ScrollView* scrollView = nullptr;  // child
    float scrollRange = 0;
};
