/*
 * Runs the writing exercise as a small state machine driven by touches, timed actions and a
 * scheduled fade. build() loads the stroke data and makes the child nodes, then showCharacter()
 * resets the state kept per character. A trace grows from touchBegan() through touchMoved() and is
 * settled by judgeTrace(), which leads to strokeMatched() or strokeMissed(). While
 * betweenCharacters_ or finished_ is set, no new trace starts, though visible buttons still
 * answer. The character and the ink have a canvas each, so ink can be wiped without repainting the
 * outlines.
 */
#include "practice/PracticeBoard.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/Common/GameTypes.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sound_engine.h"
#include "engine/sprite.h"
#include "engine/sprite_frame.h"
#include "engine/texture.h"
#include "engine/touch.h"
#include "practice/StrokeMatcher.h"

namespace {

constexpr const char* kFolder = "Images/common/practice/";
constexpr const char* kSoundFolder = "Sound/common/";
constexpr const char* kRightSound = "stroke_right.mp3";
constexpr const char* kWrongSound = "stroke_wrong.mp3";
constexpr const char* kFont = "Thonburi";
constexpr engine::Color3B kTextColour{157, 72, 21};

// The board picture's top-left corner; the square sits 60 units in and 120 down.
constexpr engine::Vec2 kBoardTopLeft{360, 680};
constexpr engine::Vec2 kCloseCentre{898, 658};
// The middle of the writing square: 420 + 440 / 2 = 640 and 120 + 440 / 2 = 340.
constexpr engine::Vec2 kStarCentre{640, 340};
// This button and the next lie inside the writing square, 115 units either side of its middle,
// which is why touches are tested against buttons before the square.
constexpr engine::Vec2 kAgainCentre{525, 190};
constexpr engine::Vec2 kDoneCentre{755, 190};
constexpr engine::Vec2 kTitleCentre{640, 636};
constexpr engine::Vec2 kCountCentre{640, 588};

// Colours of the writing frames, so the board reads like the characters on the play screen.
constexpr StrokeColour kGuide{222, 216, 204, 255};
constexpr StrokeColour kWritten{220, 64, 40, 255};
constexpr StrokeColour kHintStroke{250, 196, 150, 255};
constexpr StrokeColour kInk{58, 42, 34, 255};
constexpr StrokeColour kHintDot{250, 140, 60, 255};
constexpr StrokeColour kHintRing{255, 255, 255, 255};
// On the screen this is 56 * 440 / 1024, about 24 design units.
constexpr float kInkWidth = 56;  // data units, about a finger's trace
constexpr float kMinStep = 3;    // data units between kept points of a trace
constexpr float kFadeSeconds = 0.5f;
constexpr float kReadDelay = 0.5f;  // after the last stroke's chime
// Counted from the reading, so the next character comes 0.5 + 2.5 = 3 seconds after the last
// stroke.
constexpr float kNextDelay = 2.5f;
constexpr float kHintSeconds = 1.2f;
constexpr int kHintSide = 48;
// Bounds the memory and matching work of one trace; further moves are ignored, but the trace is
// still judged on release.
constexpr std::size_t kMaxTracePoints = 4096;

engine::Image pictureOf(const StrokeCanvas& canvas) {
    engine::Image image;
    image.width = image.height = canvas.getSide();
    image.rgba.assign(canvas.getPixels().begin(), canvas.getPixels().end());
    return image;
}
// Makes a whole new texture on each call, which suits pictures that change once per stroke or
// less; the ink, which changes with every move, goes through showInk() instead.
void upload(engine::Sprite* sprite, const StrokeCanvas& canvas) {
    sprite->setTexture(engine::Texture2D::create(pictureOf(canvas)));
}

// Only a touch that starts on the writing square is a stroke; one on the dimmed screen, a text or
// the board's rim is not.
bool insideSquare(const engine::Vec2& point) {
    // The square spans x 420 to 860 and y 120 to 560, edges included.
    constexpr float left = PracticeBoard::kSquareLeft, bottom = PracticeBoard::kSquareBottom;
    constexpr float side = PracticeBoard::kSquareSide;
    return point.x >= left && point.x <= left + side && point.y >= bottom && point.y <= bottom + side;
}

std::string formatCount(bool chinese, std::size_t k, std::size_t n) {
    // Room for both texts even with two 20-digit numbers: the Chinese one then takes 59 bytes in
    // UTF-8 plus the closing zero.
    char text[64];
    if (chinese)
        std::snprintf(text, sizeof text, "第 %zu 笔，共 %zu 笔", k, n);
    else
        std::snprintf(text, sizeof text, "Stroke %zu of %zu", k, n);
    return text;
}

}  // namespace

// Works in two steps because createWithInit() passes no arguments to init(): the arguments go to
// build(), and if that finds nothing to write the caller gets null.
PracticeBoard* PracticeBoard::create(const std::vector<std::string>& framePrefixes, int first, bool chinese,
                                     PracticeBoardDelegate* delegate) {
    PracticeBoard* board = engine::createWithInit<PracticeBoard>();
    if (board && !board->build(framePrefixes, first, chinese, delegate)) return nullptr;
    return board;
}

PracticeBoard::~PracticeBoard() {
    delegate_ = nullptr;
}

bool PracticeBoard::init() {
    return Layer::init();
}

// Returns false before any child is made when no character could be loaded. Otherwise the order
// matters: the canvases, labels and star must exist before showCharacter() at the end, which uses
// them all.
bool PracticeBoard::build(const std::vector<std::string>& framePrefixes, int first, bool chinese,
                          PracticeBoardDelegate* delegate) {
    chinese_ = chinese;
    // A plain pointer that is not owned: the delegate must stay alive until close() has run or the
    // board is gone.
    delegate_ = delegate;
    for (std::size_t k = 0; k < framePrefixes.size(); ++k) {
        const std::string path = strokeDataPath(framePrefixes[k]);
        auto text = engine::FileUtils::shared()->readText(path, kMaxStrokeDataBytes);
        // The position in the name is kept with the data, since skipped characters make the two
        // lists differ. If the second of three is skipped, characters_[1] has index 2, and that is
        // what the delegate is told.
        Loaded one{int(k), {}};
        std::string error;
        if (!text) {
            engine::log("practice: no stroke data at %s, character %zu is left out", path.c_str(), k + 1);
            continue;
        }
        if (!parseStrokeData(*text, one.data, error)) {
            engine::log("practice: %s: %s, character %zu is left out", path.c_str(), error.c_str(), k + 1);
            continue;
        }
        // Taken before the push, so size() is the slot this character is about to get. If the
        // wanted character was skipped, current_ stays 0 and the board starts with the first one
        // loaded.
        if (int(k) == first) current_ = characters_.size();
        characters_.push_back(std::move(one));
    }
    if (characters_.empty()) {
        engine::log("practice: no character to write, the board stays closed");
        return false;
    }
    setContentSize(engine::Size(kDesignWidth, kDesignHeight));

    addChild(engine::LayerColor::create({0, 0, 0, 110}, kDesignWidth, kDesignHeight), -1);
    engine::Sprite* board = engine::Sprite::create(std::string(kFolder) + "board.png");
    board->setAnchorPoint({0, 1});
    board->setPosition(kBoardTopLeft);
    addChild(board, 0);

    // Drawn at the screen's own pixels, so the strokes stay sharp on a large screen.
    AppPreference* preference = AppPreference::shareInstance();
    // The larger ratio decides, and the clamp keeps the canvas between 110 and 1760 pixels a side.
    // A ratio of 1.5 gives 660 pixels, and the sprite scale of 440 / 660 below brings the picture
    // back to the square's 440 units.
    const float pixelsPerUnit =
        std::clamp(std::max(preference->getRatioX(), preference->getRatioY()), 0.25f, 4.0f);
    const int side = int(std::lround(kSquareSide * pixelsPerUnit));
    characterCanvas_ = std::make_unique<StrokeCanvas>(side);
    inkCanvas_ = std::make_unique<StrokeCanvas>(side);
    characterSprite_ = engine::Sprite::create();
    inkSprite_ = engine::Sprite::create();
    for (engine::Sprite* layer : {characterSprite_, inkSprite_}) {
        layer->setAnchorPoint({0, 0});
        layer->setPosition(kSquareLeft, kSquareBottom);
        layer->setScale(kSquareSide / float(side));
        // Stacking from back to front: dimming -1, board 0, character 1, texts 2, ink 3, star and
        // hint 4, buttons 5. The ink has to lie above the character to be seen while writing.
        addChild(layer, layer == characterSprite_ ? 1 : 3);
    }
    showInk();

    title_ = engine::Label::create(chinese_ ? "跟着笔顺写一写" : "Write it stroke by stroke", kFont, 30);
    count_ = engine::Label::create("", kFont, 26);
    for (engine::Label* label : {title_, count_}) {
        label->setColor(kTextColour);
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
        addChild(label, 2);
    }
    title_->setPosition(kTitleCentre);
    count_->setPosition(kCountCentre);

    closeButton_ = addPicture("close.png", kCloseCentre, 5);
    againButton_ = addPicture(chinese_ ? "again.png" : "again_en.png", kAgainCentre, 5);
    doneButton_ = addPicture(chinese_ ? "done.png" : "done_en.png", kDoneCentre, 5);
    star_ = addPicture("star.png", kStarCentre, 4);
    // Hidden buttons are also dead to touches, because buttonAt() skips what is not visible.
    againButton_->setVisible(false);
    doneButton_->setVisible(false);
    star_->setVisible(false);

    engine::log("practice: board %g %g %g", kSquareLeft, kSquareBottom, kSquareSide);
    showCharacter();
    return true;
}

engine::Sprite* PracticeBoard::addPicture(const char* file, engine::Vec2 centre, int z) {
    // Cutting three characters at the match removes just "_en", so "done_en.png" becomes
    // "done.png".
    std::string path = std::string(kFolder) + file;
    // An English button missing from the kit: the Chinese one (which names both) stands in.
    if (const auto at = path.find("_en.png");
        at != std::string::npos && !engine::FileUtils::shared()->isFileReadable(path))
        path.replace(at, 3, "");
    engine::Sprite* sprite = engine::Sprite::create(path);
    sprite->setPosition(centre);
    addChild(sprite, z);
    return sprite;
}

// Registration is paired with onExit(), so the dispatcher knows the board only while it is on the
// running screen.
void PracticeBoard::onEnter() {
    Layer::onEnter();
    engine::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void PracticeBoard::onExit() {
    engine::Director::shared()->getTouchDispatcher()->removeDelegate(this);
    Layer::onExit();
}

// The pointer leads into characters_, which is filled only in build(), so it stays valid for the
// board's life. Callers must read it again after current_ changes.
const PracticeBoard::Loaded* PracticeBoard::loaded() const {
    return current_ < characters_.size() ? &characters_[current_] : nullptr;
}

int PracticeBoard::getCharacterIndex() const {
    const Loaded* one = loaded();
    return one ? one->index : -1;
}

std::size_t PracticeBoard::getStrokeCount() const {
    const Loaded* one = loaded();
    return one ? one->data.getStrokeCount() : 0;
}

const std::string& PracticeBoard::getCharacter() const {
    // Static, so the returned reference remains valid when there is no character.
    static const std::string none;
    const Loaded* one = loaded();
    return one ? one->data.character : none;
}

// The data's box starts kStrokeBoxDescent below its zero line, so that offset is added before
// scaling: y = -kStrokeBoxDescent lands on the square's bottom edge, and x = 512 lands on 420 +
// 512 * 440 / 1024 = 640. Both y axes point up, so nothing is flipped here.
engine::Vec2 PracticeBoard::designPoint(const StrokePoint& data) {
    const float scale = kSquareSide / kStrokeBoxSide;
    return {kSquareLeft + data.x * scale, kSquareBottom + (data.y + kStrokeBoxDescent) * scale};
}

// The exact inverse of designPoint(); the two must change together, or traces would be matched
// away from the outlines the child sees.
StrokePoint PracticeBoard::dataPoint(const engine::Vec2& design) {
    const float scale = kStrokeBoxSide / kSquareSide;
    return {(design.x - kSquareLeft) * scale, (design.y - kSquareBottom) * scale - kStrokeBoxDescent};
}

// ---- What the square shows --------------------------------------------------------------------

void PracticeBoard::showCharacter() {
    // The counters and the hint are reset before drawCharacter() and updateTexts(), which read
    // them; otherwise the new character would open with strokes already coloured.
    stroke_ = 0;
    misses_ = 0;
    betweenCharacters_ = false;
    hideHint();
    clearInk();
    star_->setVisible(false);
    drawCharacter();
    updateTexts();
}

// Repaints every outline from scratch. With stroke_ = 2 and a hint showing, outlines 0 and 1 get
// the written colour, outline 2 the hint colour and the rest the guide colour.
void PracticeBoard::drawCharacter() {
    const Loaded* one = loaded();
    if (!one) return;
    characterCanvas_->clear();
    const auto& outlines = one->data.outlines;
    for (std::size_t k = 0; k < outlines.size(); ++k) {
        const bool written = k < stroke_;
        const bool hinted = hint_ && k == stroke_;
        characterCanvas_->fillPolygon(outlines[k], written ? kWritten : hinted ? kHintStroke : kGuide);
    }
    upload(characterSprite_, *characterCanvas_);
}

// The flags are asked before the count, because after a character's last stroke stroke_ equals the
// stroke count and the text would read "Stroke 6 of 5".
void PracticeBoard::updateTexts() {
    if (finished_) {
        count_->setString(chinese_ ? "全部写完啦！" : "All written!");
    } else if (betweenCharacters_) {
        count_->setString(chinese_ ? "写对了！" : "Well written!");
    } else {
        count_->setString(formatCount(chinese_, stroke_ + 1, getStrokeCount()));
    }
    count_->setColor(kTextColour);
}

// Also ends a running fade and restores full opacity, without which the next trace would be drawn
// half transparent. The points in trace_ are left alone; touchBegan() replaces them.
void PracticeBoard::clearInk() {
    fading_ = false;
    unschedule("fade");
    inkCanvas_->clear();
    inkSprite_->setOpacity(255);
    showInk();
}

void PracticeBoard::drawInk() {
    // Only the newest piece: the canvas keeps what was drawn before.
    const std::size_t n = trace_.size();
    // A single point leaves a round dot, so a tap shows ink before the finger moves.
    if (n == 1)
        inkCanvas_->strokeLine({trace_[0]}, kInkWidth, kInk);
    else if (n >= 2)
        inkCanvas_->strokeLine({trace_[n - 2], trace_[n - 1]}, kInkWidth, kInk);
    showInk();
}

// The ink's picture is painted where the canvas changed: a move redraws only the new piece of ink.
void PracticeBoard::showInk() {
    // Taken even on the first call, when the full picture is uploaded anyway, so that the next
    // call sends only what changed since.
    const engine::PixelRect changed = inkCanvas_->takeChanged();
    if (inkTexture_) return inkTexture_->updatePixels(inkCanvas_->getPixels().data(), changed);
    inkTexture_ = engine::Texture2D::createUpdatable(pictureOf(*inkCanvas_));
    inkSprite_->setTexture(inkTexture_.get());
}

// Lowers the opacity in proportion to the time passed. At 60 frames a second a step is 255 / 60 /
// 0.5 = 8.5; the cast drops the fraction, so 255 goes to 246, then 237, and the ink is gone after
// 29 frames. The last step calls clearInk(), which unschedules this callback.
void PracticeBoard::fadeInk(float dt) {
    const float step = 255.0f * dt / kFadeSeconds;
    const float left = float(inkSprite_->getOpacity()) - step;
    if (left <= 0) {
        clearInk();
        return;
    }
    inkSprite_->setOpacity(uint8_t(left));
}

// ---- Touches ----------------------------------------------------------------------------------

engine::Sprite* PracticeBoard::buttonAt(const engine::Vec2& point) const {
    for (engine::Sprite* button : {closeButton_, againButton_, doneButton_})
        if (button && button->isVisible() && button->boundingBox().containsPoint(point)) return button;
    return nullptr;
}

bool PracticeBoard::touchBegan(engine::Touch* touch) {
    if (!touch) return true;
    const engine::Vec2 point = designPointOf(*touch);
    // Looked up before the states below are tested, so the close button works during the star and
    // again and done work at the end.
    pressed_ = buttonAt(point);
    tracing_ = false;
    // Claimed all the same, so the screen under the board never sees it.
    if (pressed_ || finished_ || betweenCharacters_ || !insideSquare(point)) return true;
    // A child may start again while the missed ink still fades; left running, the fade would dim
    // the new trace and then wipe it.
    if (fading_) clearInk();
    tracing_ = true;
    trace_.assign(1, dataPoint(point));
    drawInk();
    return true;
}

void PracticeBoard::touchMoved(engine::Touch* touch) {
    // While tracing_ is set, trace_ holds at least the starting point, so back() below is valid.
    if (!touch || !tracing_ || trace_.size() >= kMaxTracePoints) return;
    const StrokePoint p = dataPoint(designPointOf(*touch));
    const StrokePoint& last = trace_.back();
    // Measured from the last kept point and not the last event, so slow movement adds up until it
    // counts. The finger may leave the square: such points are kept for matching, and the canvas
    // clips their ink.
    if (std::hypot(p.x - last.x, p.y - last.y) < kMinStep) return;
    trace_.push_back(p);
    drawInk();
}

void PracticeBoard::touchEnded(engine::Touch* touch) {
    if (!touch) return;
    const engine::Vec2 point = designPointOf(*touch);
    if (pressed_) {
        engine::Sprite* button = pressed_;
        // Cleared before press(), which may take the board off the screen. A button acts only if
        // the finger is lifted over the one it went down on.
        pressed_ = nullptr;
        if (buttonAt(point) == button) press(button);
        return;
    }
    if (!tracing_) return;
    // Adds the lifting point under the same distance and length limits; it must run while tracing_
    // is still set, or touchMoved() would ignore it.
    touchMoved(touch);
    tracing_ = false;
    judgeTrace();
}

// An interrupted trace is dropped without being judged, so it does not count as a miss.
void PracticeBoard::touchCancelled(engine::Touch*) {
    pressed_ = nullptr;
    if (!tracing_) return;
    tracing_ = false;
    clearInk();
}

void PracticeBoard::press(engine::Sprite* button) {
    if (button == closeButton_ || button == doneButton_)
        close();
    else if (button == againButton_)
        restart();
}

// ---- Judging ----------------------------------------------------------------------------------

void PracticeBoard::judgeTrace() {
    const Loaded* one = loaded();
    // Keeps stroke_ a valid index into the strokes for matchStroke().
    if (!one || stroke_ >= one->data.getStrokeCount()) return;
    const MatchVerdict verdict = matchStroke(trace_, one->data.medians, stroke_);
    if (verdict.matched)
        strokeMatched();
    else
        strokeMissed();
}

void PracticeBoard::strokeMatched() {
    const std::size_t n = getStrokeCount();
    engine::log("practice: stroke %zu of %zu matched", stroke_ + 1, n);
    // Advanced before the redraw, so the stroke just written takes its colour; the hint goes first
    // too, or drawCharacter() would tint the following stroke as hinted.
    ++stroke_;
    misses_ = 0;
    hideHint();
    clearInk();
    drawCharacter();
    playEffect(kRightSound);
    if (stroke_ >= n)
        characterDone();
    else
        updateTexts();
}

// stroke_ stays, so the same stroke is asked for again. The ink is left to fade instead of being
// cleared, letting the child see what was drawn.
void PracticeBoard::strokeMissed() {
    engine::log("practice: stroke %zu of %zu missed", stroke_ + 1, getStrokeCount());
    ++misses_;
    playEffect(kWrongSound);
    fading_ = true;
    // No earlier fade can still be scheduled here, because touchBegan() clears a fading trace
    // before a new one starts.
    schedule([this](float dt) { fadeInk(dt); }, "fade");
    // With a limit of 3, the third miss brings the hint; later misses on that stroke find hint_
    // set and do not add a second one.
    if (misses_ >= kMissesBeforeHint && !hint_) showHint();
}

// Needs a loaded character, which judgeTrace() has checked on the way here.
void PracticeBoard::characterDone() {
    const Loaded* one = loaded();
    engine::log("practice: %s written", one->data.character.c_str());
    betweenCharacters_ = true;
    star_->setVisible(true);
    star_->setScale(0.2f);
    star_->runAction(engine::Sequence::create({
        engine::ScaleTo::create(0.25f, 1.15f),
        engine::ScaleTo::create(0.1f, 1.0f),
    }));
    // Copied by value because the callback runs half a second later and should not depend on what
    // loaded() returns then.
    const int index = one->index;
    const std::string written = one->data.character;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kReadDelay),
        engine::CallFunc::create([this, index, written]() {
            if (delegate_) delegate_->practiceCharacterWritten(index, written);
        }),
        engine::DelayTime::create(kNextDelay),
        engine::CallFunc::create([this]() { nextCharacter(); }),
    }));
    updateTexts();
}

// Moves through characters_ to its end without wrapping, so characters before the chosen starting
// one come up only after restart().
void PracticeBoard::nextCharacter() {
    if (current_ + 1 < characters_.size()) {
        ++current_;
        showCharacter();
        return;
    }
    showEnd();
}

// current_ and stroke_ keep their last values and the star stays visible, so the finished
// character remains on show behind the buttons.
void PracticeBoard::showEnd() {
    finished_ = true;
    betweenCharacters_ = false;
    againButton_->setVisible(true);
    doneButton_->setVisible(true);
    title_->setString(chinese_ ? "你真棒！" : "Great job!");
    title_->setColor(kTextColour);
    updateTexts();
}

void PracticeBoard::restart() {
    // Cancels a pending reading and advance from characterDone(), which would otherwise move on
    // from the character restarted here.
    stopAllActions();
    // Must be reset before showCharacter(), since updateTexts() tests finished_ first and
    // touchBegan() refuses traces while it is set.
    finished_ = false;
    current_ = 0;
    againButton_->setVisible(false);
    doneButton_->setVisible(false);
    star_->stopAllActions();
    title_->setString(chinese_ ? "跟着笔顺写一写" : "Write it stroke by stroke");
    title_->setColor(kTextColour);
    showCharacter();
}

void PracticeBoard::close() {
    engine::RefPtr<PracticeBoard> keep(this);  // the parent may hold the last reference
    // The member is emptied before the call, so if the delegate calls close() again from
    // practiceBoardClosed() it is not told twice.
    PracticeBoardDelegate* screen = delegate_;
    delegate_ = nullptr;
    stopAllActions();
    if (screen) screen->practiceBoardClosed();
    removeFromParentAndCleanup(true);
}

// ---- The hint ---------------------------------------------------------------------------------

void PracticeBoard::showHint() {
    const Loaded* one = loaded();
    if (!one || stroke_ >= one->data.getStrokeCount()) return;
    const StrokeLine& median = one->data.medians[stroke_];
    StrokeCanvas dot(kHintSide);
    // The dot's canvas is its own little box: draw in its data units.
    const float centre = kStrokeBoxSide / 2;
    // The middle of the box in data units, which toPixels() maps to pixel 24, 24 of the 48-pixel
    // canvas.
    const StrokePoint middle{centre, centre - kStrokeBoxDescent};
    // The ring is about 48 * 0.9 = 43 pixels across and the dot over it about 48 * 0.65 = 31,
    // leaving a white rim of 6 pixels.
    dot.strokeLine({middle}, kStrokeBoxSide * 0.9f, kHintRing);
    dot.strokeLine({middle}, kStrokeBoxSide * 0.65f, kHintDot);
    hint_ = engine::Sprite::create();
    upload(hint_, dot);
    addChild(hint_, 4);

    const engine::Vec2 start = designPoint(median.front());
    // The floor of 1 avoids dividing by zero when all points of the median coincide.
    const float total = std::max(lineLength(median), 1.0f);
    std::vector<engine::FiniteTimeAction*> steps;
    // First in the loop, to put the dot back at the start on every round.
    steps.push_back(engine::CallFunc::create([this, start]() {
        if (hint_) hint_->setPosition(start);
    }));
    steps.push_back(engine::DelayTime::create(0.3f));
    for (std::size_t k = 1; k < median.size(); ++k) {
        // Each piece gets time by its share of the length, so the dot moves at an even speed:
        // pieces of 100 and 300 units take 0.3 and 0.9 seconds. With both pauses a round lasts 0.3
        // + 1.2 + 0.4 = 1.9 seconds.
        const float piece = std::hypot(median[k].x - median[k - 1].x, median[k].y - median[k - 1].y);
        steps.push_back(engine::MoveTo::create(kHintSeconds * piece / total, designPoint(median[k])));
    }
    steps.push_back(engine::DelayTime::create(0.4f));
    hint_->setPosition(start);
    hint_->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
    // Redrawn once hint_ is set, as that is what makes the current stroke take the hint colour.
    drawCharacter();
    engine::log("practice: hint for stroke %zu of %zu", stroke_ + 1, one->data.getStrokeCount());
}

// Does not repaint the tinted stroke; showCharacter() and strokeMatched() both call
// drawCharacter() afterwards.
void PracticeBoard::hideHint() {
    if (!hint_) return;
    hint_->removeFromParentAndCleanup(true);
    hint_ = nullptr;
}

void PracticeBoard::playEffect(const char* name) {
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    // Cuts off whatever effect is still playing, so quick strokes do not pile up chimes.
    sound->stopAllEffects();
    sound->playEffect(std::string(kSoundFolder) + name, false);
}
