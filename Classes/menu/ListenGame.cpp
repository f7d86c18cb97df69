/*
 * Runs a listening quiz: a character is spoken, and the player picks it from a row of cards by
 * touch or remote. create builds the screen and starts a round; from there ask deals the cards,
 * choose and answered judge the pick, and a delayed action returns to ask until the round is over
 * and showEnd offers another. round_ holds the questions and answers, states_ the review state per
 * character that plans the next round. accepting_ is true only between a question's appearance and
 * its answer, so late taps change nothing. close reports to the delegate once and removes the
 * layer.
 */
#include "menu/ListenGame.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/random.h"
#include "engine/sound_engine.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/touch.h"
#include "menu/GardenCharacters.h"

namespace {

constexpr const char* kFont = "Thonburi";
constexpr const char* kBoard = "Images/common/garden/listen_board.png";
constexpr const char* kAgain = "Images/common/garden/again.png";
constexpr const char* kDone = "Images/common/practice/done.png";
constexpr const char* kClose = "Images/common/practice/close.png";
constexpr const char* kHandFrame = "Images/common/home/m_shou.png";
constexpr const char* kHandPicture = "Images/common/home/shou.png";
constexpr const char* kRightSound = "Sound/common/stroke_right.mp3";
constexpr const char* kWrongSound = "Sound/common/stroke_wrong.mp3";
constexpr engine::Color3B kTextColour{157, 72, 21};
constexpr engine::Color3B kCharacterColour{110, 60, 20};
constexpr engine::Color3B kMissedCard{190, 186, 180};
constexpr engine::Color3B kDotRight{120, 200, 90};
constexpr engine::Color3B kDotWrong{240, 110, 80};

constexpr engine::Vec2 kBoardCentre{640, 360};
constexpr engine::Vec2 kTitleCentre{640, 612};
constexpr engine::Vec2 kSpeakerCentre{640, 505};
constexpr engine::Vec2 kCloseCentre{1108, 628};
// Cards are centred as a row on the board's x of 640, 210 apart: three stand at 430, 640 and 850,
// four at 325, 535, 745 and 955.
constexpr float kCardsY = 300;
constexpr float kCardSpacing = 210;
constexpr float kCharacterSize = 96;
constexpr float kDotsY = 128;
constexpr float kDotSpacing = 40;
constexpr engine::Vec2 kResultCentre{640, 340};
constexpr engine::Vec2 kAgainCentre{525, 200};
constexpr engine::Vec2 kDoneCentre{755, 200};

void playEffect(const char* path) {
    // Any effect still sounding is stopped first, so quick answers do not overlap.
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    sound->stopAllEffects();
    sound->playEffect(path, false);
}

}  // namespace

// A character counts when the player has written it and a slot with a voice can be found for it.
// One that several slots share is listed once, at its first place in slot order, so it is not
// dealt twice as a choice.
std::vector<std::string> ListenGame::playableCharacters(const GardenProgress& progress) {
    std::vector<std::string> out;
    for (const CharacterSlot& slot : characterSlots()) {
        if (!progress.isWritten(slot.character)) continue;
        if (std::find(out.begin(), out.end(), slot.character) != out.end()) continue;
        if (voicedSlotOf(slot.character, &slot)) out.push_back(slot.character);
    }
    return out;
}

// Returns null when too few characters are playable, so the caller has to test the result before
// adding it.
ListenGame* ListenGame::create(const GardenProgress& progress, const std::string& storage, bool chinese,
                               ListenGameDelegate* delegate) {
    ListenGame* game = engine::createWithInit<ListenGame>();
    if (game && !game->build(progress, storage, chinese, delegate)) return nullptr;
    return game;
}

ListenGame::~ListenGame() {
    delegate_ = nullptr;
}

bool ListenGame::init() {
    return Layer::init();
}

bool ListenGame::build(const GardenProgress& progress, const std::string& storage, bool chinese,
                       ListenGameDelegate* delegate) {
    playable_ = playableCharacters(progress);
    // The check comes before the delegate is stored or a child is added, so a refused game reports
    // to nobody.
    if (int(playable_.size()) < kMinCharacters) {
        engine::log("listen: %zu characters can be said, %d are needed", playable_.size(), kMinCharacters);
        return false;
    }
    storage_ = storage;
    delegate_ = delegate;
    chinese_ = chinese;
    for (const std::string& character : playable_) states_[character] = progress.review(character);
    // Read once and passed to every round of this game, so a round that runs past midnight, or one
    // started again after it, still counts for the day the game was opened.
    today_ = DataCenter::shareInstance()->getToday();
    setContentSize(engine::Size(kDesignWidth, kDesignHeight));

    addChild(engine::LayerColor::create({0, 0, 0, 120}, kDesignWidth, kDesignHeight), -1);
    engine::Sprite* board = engine::Sprite::create(kBoard);
    board->setPosition(kBoardCentre);
    addChild(board, 0);
    title_ = addText(chinese_ ? "听一听，是哪个字？" : "Listen: which one is it?", 32, kTitleCentre, 2);
    speaker_ = addFrame("speaker.png", kSpeakerCentre, 2);
    close_ = engine::Sprite::create(kClose);
    close_->setPosition(kCloseCentre);
    addChild(close_, 5);
    glow_ = addFrame("glow.png", {0, 0}, 1);
    glow_->setVisible(false);
    result_ = addText("", 44, kResultCentre, 3);
    result_->setVisible(false);
    again_ = engine::Sprite::create(kAgain);
    done_ = engine::Sprite::create(kDone);
    // These two stay hidden until showEnd, and focusRows takes the first one's visibility as the
    // sign that both are up.
    for (auto [button, centre] : {std::pair{again_, kAgainCentre}, std::pair{done_, kDoneCentre}}) {
        button->setPosition(centre);
        button->setVisible(false);
        addChild(button, 3);
    }
    // The frame is used when its sheet is in the cache; otherwise the hand comes from its own
    // picture file.
    hand_ = engine::SpriteFrameCache::shared()->hasSpriteFrame(kHandFrame)
                ? engine::Sprite::createWithSpriteFrameName(kHandFrame)
                : engine::Sprite::create(kHandPicture);
    // The top-left anchor means placeHand positions the corner of the picture, not its middle.
    hand_->setAnchorPoint({0, 1});
    addChild(hand_, 10);
    // This has to come last, since the round shows, hides and moves nodes created above without
    // testing for null.
    startRound();
    return true;
}

engine::Sprite* ListenGame::addFrame(const char* frame, engine::Vec2 centre, int z) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    sprite->setPosition(centre);
    addChild(sprite, z);
    return sprite;
}

engine::Label* ListenGame::addText(const std::string& text, float size, engine::Vec2 centre, int z) {
    engine::Label* label = engine::Label::create(text, kFont, size);
    label->setColor(kTextColour);
    label->setHorizontalAlignment(engine::TextHAlignment::Center);
    label->setPosition(centre);
    addChild(label, z);
    return label;
}

void ListenGame::onEnter() {
    Layer::onEnter();
    // Registered as swallowing, and touchBegan claims each touch, so taps beside the cards do not
    // fall through to the screen underneath.
    engine::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
}

void ListenGame::onExit() {
    engine::Director::shared()->getTouchDispatcher()->removeDelegate(this);
    Layer::onExit();
}

// ---- The round ---------------------------------------------------------------------------------

void ListenGame::startRound() {
    ++roundNumber_;
    roundOver_ = false;
    // states_ already carries the results of the previous round, which showEnd copied back, so a
    // second round is planned from them.
    round_.emplace(planRound(playable_, states_, ListenRound::kQuestions), states_, today_);
    result_->setVisible(false);
    again_->setVisible(false);
    done_->setVisible(false);
    speaker_->setVisible(true);
    // Row 1 holds the cards, so the remote starts on the first one. ask deals them and places the
    // hand.
    focusRow_ = 1;
    focusColumn_ = 0;
    ask();
}

void ListenGame::ask() {
    // Cancels whatever the last question left waiting, so neither a late voice nor a second call
    // of ask runs into the new one.
    stopAllActions();
    glow_->stopAllActions();
    glow_->setVisible(false);
    if (round_->isOver()) {
        showEnd();
        return;
    }
    const std::string& character = round_->current();
    engine::log("listen: asked %s", character.c_str());
    const auto found = states_.find(character);
    // The review state decides how many cards to show, limited by the number of playable
    // characters because each card needs a different one. An unknown character is treated as
    // having a fresh state.
    const int count = std::min(int(playable_.size()),
                               choiceCountFor(found == states_.end() ? ReviewState{} : found->second));
    std::vector<std::string> others;
    for (const std::string& c : playable_)
        if (c != character) others.push_back(c);
    // The right answer goes in first. The loop then moves random others across, erasing each one
    // drawn so that no card appears twice.
    choices_.assign(1, character);
    while (int(choices_.size()) < count && !others.empty()) {
        const std::size_t pick = engine::random32() % others.size();
        choices_.push_back(others[pick]);
        others.erase(others.begin() + std::ptrdiff_t(pick));
    }
    // Shuffles in place: with four cards, the last is swapped with one of 4, the next with one of
    // 3, then one of 2. Without this the right card would always stand first.
    for (std::size_t k = choices_.size(); k > 1; --k)
        std::swap(choices_[k - 1], choices_[engine::random32() % k]);
    showChoices();
    updateDots();
    // Answers are taken at once, even before the voice has been heard; answered cancels the
    // waiting voice in that case.
    accepting_ = true;
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kSayDelay),
        engine::CallFunc::create([this] { say(); }),
    }));
}

void ListenGame::showChoices() {
    for (engine::Node* card : cards_) card->removeFromParentAndCleanup(true);
    cards_.clear();
    const float first = kBoardCentre.x - kCardSpacing * float(choices_.size() - 1) / 2;
    for (std::size_t k = 0; k < choices_.size(); ++k) {
        engine::Sprite* card = addFrame("card.png", {first + kCardSpacing * float(k), kCardsY}, 2);
        engine::Label* character = engine::Label::create(choices_[k], kFont, kCharacterSize);
        character->setColor(kCharacterColour);
        const engine::Size size = card->getContentSize();
        // The card is the parent, so the character is placed in the card's own coordinates, half
        // its width and height from the corner.
        character->setPosition(size.width / 2, size.height / 2);
        card->addChild(character);
        cards_.push_back(card);
    }
    // The new row may be shorter than the last. Column 3 with three cards becomes 2, so the hand
    // still points at a card.
    focusColumn_ = std::min(focusColumn_, int(cards_.size()) - 1);
    placeHand();
}

void ListenGame::say() {
    const CharacterSlot* slot = voicedSlotOf(round_->current());
    if (!slot) {
        engine::log("listen: no voice of %s on the device", round_->current().c_str());
        return;
    }
    AudioManager::shareInstance()->playSoundEffect(slot->plant->series, characterVoice(*slot).c_str());
}

int ListenGame::choiceOf(const std::string& character) const {
    for (std::size_t k = 0; k < choices_.size(); ++k)
        if (choices_[k] == character) return int(k);
    return -1;
}

void ListenGame::choose(std::size_t k) {
    // The first test drops a second tap during the pause after an answer, so one question is never
    // counted twice.
    if (!accepting_ || k >= choices_.size()) return;
    answered(choices_[k] == round_->current(), k);
}

void ListenGame::answered(bool right, std::size_t k) {
    accepting_ = false;
    stopAllActions();
    // A copy, because answer moves the round on while the character is still needed for the record
    // and for the delayed voice.
    const std::string character = round_->current();
    engine::log("listen: %s %s", character.c_str(), right ? "right" : "wrong");
    const ReviewState state = round_->answer(right);
    // Recorded after each answer and not at the end, so closing halfway keeps what has been
    // answered.
    GardenProgress::recordAnswer(storage_, character, state);
    // choiceOf gives -1 when the character is not among the cards; the lower bound turns that into
    // the first card.
    engine::Node* asked = choiceNode(std::size_t(std::max(0, choiceOf(character))));
    if (right) {
        playEffect(kRightSound);
        asked->runAction(engine::Sequence::create({
            engine::ScaleTo::create(0.15f, 1.15f),
            engine::ScaleTo::create(0.15f, 1.0f),
        }));
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kRightPause),
            engine::CallFunc::create([this] { ask(); }),
        }));
    } else {
        playEffect(kWrongSound);
        // The card tapped turns grey, while the glow goes to the right one.
        if (auto* missed = dynamic_cast<engine::Sprite*>(choiceNode(k))) missed->setColor(kMissedCard);
        glow_->setPosition(asked->getPosition());
        glow_->setVisible(true);
        glow_->setScale(1.0f);
        glow_->runAction(engine::RepeatForever::create(engine::Sequence::create({
            engine::ScaleTo::create(0.4f, 1.12f),
            engine::ScaleTo::create(0.4f, 1.0f),
        })));
        // The two delays add up to kWrongPause: the character is said again after kSayAgain, and
        // the next question follows once the remainder has passed.
        runAction(engine::Sequence::create({
            engine::DelayTime::create(kSayAgain),
            engine::CallFunc::create([character] {
                if (const CharacterSlot* slot = voicedSlotOf(character))
                    AudioManager::shareInstance()->playSoundEffect(slot->plant->series,
                                                                   characterVoice(*slot).c_str());
            }),
            engine::DelayTime::create(kWrongPause - kSayAgain),
            engine::CallFunc::create([this] { ask(); }),
        }));
    }
    updateDots();
}

bool ListenGame::isGlowing() const {
    return glow_ && glow_->isVisible();
}

void ListenGame::showEnd() {
    roundOver_ = true;
    accepting_ = false;
    engine::log("listen: round %d of %d", round_->rightAnswers(), round_->questionCount());
    // Copied back so that a new round plans from the answers just given.
    states_ = round_->states();
    for (engine::Node* card : cards_) card->removeFromParentAndCleanup(true);
    cards_.clear();
    choices_.clear();
    speaker_->setVisible(false);
    char text[80];
    if (chinese_)
        std::snprintf(text, sizeof text, "答对了 %d / %d 个！", round_->rightAnswers(),
                      round_->questionCount());
    else
        std::snprintf(text, sizeof text, "%d of %d right!", round_->rightAnswers(), round_->questionCount());
    result_->setString(text);
    result_->setColor(kTextColour);
    result_->setVisible(true);
    again_->setVisible(true);
    done_->setVisible(true);
    // Row 1 is now empty and row 2 holds the two buttons, so the hand moves to the one that starts
    // again.
    focusRow_ = 2;
    focusColumn_ = 0;
    placeHand();
}

void ListenGame::updateDots() {
    const std::size_t n = std::size_t(round_->questionCount());
    while (dots_.size() < n) dots_.push_back(addFrame("dot.png", {0, kDotsY}, 2));
    // With five questions the dots would stand from x 560 to 720, centred on 640.
    const float first = kBoardCentre.x - kDotSpacing * float(n - 1) / 2;
    for (std::size_t k = 0; k < dots_.size(); ++k) {
        dots_[k]->setVisible(k < n);
        dots_[k]->setPosition(first + kDotSpacing * float(k), kDotsY);
        // The answers so far: right green, missed red; the question asked a little larger.
        const auto& answers = round_->answers();
        dots_[k]->setColor(k < answers.size() ? (answers[k] ? kDotRight : kDotWrong)
                                              : engine::Color3B{255, 255, 255});
        // After two answers the first two dots are coloured and the third is 1.25 times as large.
        // Once the round is over no dot is enlarged.
        dots_[k]->setScale(k == answers.size() && !round_->isOver() ? 1.25f : 1.0f);
    }
}

// ---- Touches and the remote ---------------------------------------------------------------------

std::vector<std::vector<engine::Node*>> ListenGame::focusRows() const {
    // Three rows are always returned, even if some are empty, so a row number keeps its meaning.
    // During a question they are speaker and close, the cards, nothing; at the end just close,
    // nothing, then again and done.
    std::vector<std::vector<engine::Node*>> rows(3);
    if (speaker_->isVisible()) rows[0].push_back(speaker_);
    rows[0].push_back(close_);
    rows[1].assign(cards_.begin(), cards_.end());
    if (again_->isVisible()) rows[2] = {again_, done_};
    return rows;
}

engine::Node* ListenGame::focusedNode() const {
    const auto rows = focusRows();
    if (focusRow_ < 0 || focusRow_ >= int(rows.size()) || rows[std::size_t(focusRow_)].empty())
        return nullptr;
    const auto& row = rows[std::size_t(focusRow_)];
    // The column is clamped because a row can shrink under it, as the top one does when the
    // speaker is hidden.
    return row[std::size_t(std::clamp(focusColumn_, 0, int(row.size()) - 1))];
}

void ListenGame::placeHand() {
    engine::Node* node = focusedNode();
    hand_->setVisible(node != nullptr);
    if (!node) return;
    const engine::Rect box = node->boundingBox();
    // The corner lands right of and below the centre: on a card of 200 by 240 it is 40 to the
    // right and 36 down, which leaves the middle of the character readable.
    hand_->setPosition(box.midX() + box.size.width * 0.2f, box.midY() - box.size.height * 0.15f);
}

void ListenGame::moveFocus(FocusDirection direction) {
    const auto rows = focusRows();
    int row = focusRow_, column = focusColumn_;
    if (direction == FocusDirection::Left || direction == FocusDirection::Right) {
        const int size = row >= 0 && row < int(rows.size()) ? int(rows[std::size_t(row)].size()) : 0;
        column += direction == FocusDirection::Left ? -1 : 1;
        if (column < 0 || column >= size) return;
    } else {
        const int step = direction == FocusDirection::Up ? -1 : 1;
        // Empty rows are skipped. At the end, Up from row 2 passes row 1 and reaches the close
        // button; during a question, Down from the cards runs off the end and the focus stays put.
        do {
            row += step;
        } while (row >= 0 && row < int(rows.size()) && rows[std::size_t(row)].empty());
        if (row < 0 || row >= int(rows.size())) return;
        // Going up from the fourth card, column 3 becomes 1 in the two-item top row, which is the
        // close button.
        column = std::min(column, int(rows[std::size_t(row)].size()) - 1);
    }
    focusRow_ = row;
    focusColumn_ = column;
    placeHand();
}

void ListenGame::confirm() {
    press(focusedNode());
}

engine::Node* ListenGame::nodeAt(const engine::Vec2& design) const {
    // The visibility test matters because focusRows always lists close and the cards without
    // checking them, and the first match in row order wins.
    for (const auto& row : focusRows())
        for (engine::Node* node : row)
            if (node->isVisible() && node->boundingBox().containsPoint(design)) return node;
    return nullptr;
}

bool ListenGame::touchBegan(engine::Touch* touch) {
    pressed_ = touch ? nodeAt(designPointOf(*touch)) : nullptr;
    // Claimed even when nothing was hit, which makes the whole dimmed screen block touches.
    return true;
}

void ListenGame::touchEnded(engine::Touch* touch) {
    engine::Node* node = pressed_;
    pressed_ = nullptr;
    // A press counts only if the finger lifts over the node it went down on; sliding to another
    // card cancels it.
    if (touch && node && nodeAt(designPointOf(*touch)) == node) press(node);
}

void ListenGame::touchCancelled(engine::Touch*) {
    pressed_ = nullptr;
}

void ListenGame::press(engine::Node* node) {
    if (!node) return;
    if (node == close_ || node == done_) {
        close();
    } else if (node == again_) {
        startRound();
    } else if (node == speaker_) {
        if (accepting_) say();
    } else {
        // cards_[k] shows choices_[k], so the position of the card is the answer passed on. choose
        // itself ignores it once the question is answered.
        for (std::size_t k = 0; k < cards_.size(); ++k)
            if (cards_[k] == node) choose(k);
    }
}

void ListenGame::close() {
    engine::RefPtr<ListenGame> keep(this);  // the parent may hold the last reference
    ListenGameDelegate* book = delegate_;
    // Cleared before the call, so a second close triggered by the delegate finds nobody to notify.
    delegate_ = nullptr;
    stopAllActions();
    if (book) book->listenGameClosed();
    removeFromParentAndCleanup(true);
}
