/*
 * Runs the open book: it loads the progress, builds the pages, and turns touches and remote keys
 * into actions. Header buttons, plants and written stickers all stand in items_, where focus_ and
 * itemAt() are indexes, so a tap and the remote's OK both end in activate(). The practice board
 * and the listening game are laid over the book as children; while board_ or game_ is set the hand
 * is hidden, and their closing callbacks clear the pointer, read the progress again and bring the
 * hand back. build() has to run before the book enters the screen, since touches, keys and
 * scrolling use the children it makes.
 */
#include "menu/GardenBook.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/touch.h"
#include "menu/GardenBookLayout.h"

using namespace garden_layout;

namespace {
constexpr const char* kHandFrame = "Images/common/home/m_shou.png";
constexpr const char* kHandPicture = "Images/common/home/shou.png";
constexpr int kBoardZOrder = 40;   // above the listening game
constexpr float kShowMargin = 40;  // kept between a focused item and the window's edges: room for the hand
}  // namespace

// Made in two steps because init() takes no arguments: createWithInit() gives the bare layer, then
// build() fills it from the storage and the delegate. Null when either step fails.
GardenBook* GardenBook::create(const std::string& storage, GardenBookDelegate* delegate) {
    GardenBook* book = engine::createWithInit<GardenBook>();
    if (book && !book->build(storage, delegate)) return nullptr;
    return book;
}

void GardenBook::warmUp(int step) {
    // The pool lets the labels go; the fonts stay open with the glyphs in them.
    if (step == 0) {
        // These labels are made only for their side effect on the font cache. Any step other than
        // 0, 1 and 2 does nothing.
        for (float size : {kTitleSize, kButtonTextSize, kHintSize})
            engine::Label::create("花 Garden", kFont, size);
    } else if (step == 1) {
        // One label holding all the names asks for all their glyphs at once, instead of one label
        // a plant.
        std::string names;
        for (const PlantEntry& plant : kPlants) names += plant.chineseName;
        engine::Label::create(names, kFont, kNameSize);
    } else if (step == 2) {
        std::string characters;
        for (const CharacterSlot& slot : characterSlots()) characters += slot.character;
        engine::Label::create(characters, kFont, kStickerTextSize);
    }
}

GardenBook::~GardenBook() {
    delegate_ = nullptr;
}

bool GardenBook::init() {
    return Layer::init();
}

// The order matters: language and progress come first because the header and sections read them,
// and addHeader() makes the hint_ that refreshHeader() shows or hides. The hand comes last, so
// placeHand() has to cope with a null hand_ until then.
bool GardenBook::build(const std::string& storage, GardenBookDelegate* delegate) {
    storage_ = storage;
    delegate_ = delegate;
    chinese_ = DataCenter::shareInstance()->language == 1;
    progress_ = GardenProgress::load(storage_);
    setContentSize(engine::Size(kDesignWidth, kDesignHeight));
    // One frame stands for the whole sheet, so a second opening does not load it again.
    if (!engine::SpriteFrameCache::shared()->hasSpriteFrame("sticker.png"))
        engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(kSheet);

    addHeader();
    buildPlantsPage();
    refreshHeader();
    hand_ = engine::SpriteFrameCache::shared()->hasSpriteFrame(kHandFrame)
                ? engine::Sprite::createWithSpriteFrameName(kHandFrame)
                : engine::Sprite::create(kHandPicture);
    // Anchored at its top left corner, the hand's picture hangs to the right of and below the
    // point placeHand() gives it.
    hand_->setAnchorPoint({0, 1});
    addChild(hand_, 10);
    // The first plant, as the plant menu starts on its first plant.
    for (std::size_t k = 0; k < items_.size() && focus_ < 0; ++k)
        if (items_[k].kind == ItemKind::Plant) focus_ = int(k);
    placeHand();
    engine::log("garden: opened %d plants %d characters", progress_.grownCount(), progress_.writtenCount());
    return true;
}

void GardenBook::onEnter() {
    Layer::onEnter();
    // Registered on entering and removed in onExit(), so the dispatcher holds the book only while
    // it is on the stage.
    engine::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, kTouchPriority, true);
    listenToRemote(this, *this);
}

void GardenBook::onExit() {
    stopListeningToRemote(this);
    engine::Director::shared()->getTouchDispatcher()->removeDelegate(this);
    Layer::onExit();
}

void GardenBook::close() {
    engine::RefPtr<GardenBook> keep(this);  // the parent may hold the last reference
    // Board and game close first, while the book is still whole, because their callbacks come back
    // into it to reload and place the hand.
    if (board_) board_->close();
    if (game_) game_->close();
    // The delegate is copied and cleared before it is told, so a close() called again from inside
    // gardenBookClosed() does not tell it twice.
    GardenBookDelegate* screen = delegate_;
    delegate_ = nullptr;
    stopAllActions();
    unscheduleAllCallbacks();
    // The music starts again only if a voice was played or the game was opened; otherwise it is
    // left alone.
    if (silencedMusic_)
        AudioManager::shareInstance()->playBackgroundMusic(AppPreference::shareInstance()->currentOption,
                                                           "bg.mp3", true);
    if (screen) screen->gardenBookClosed();
    removeFromParentAndCleanup(true);
}

// The plants page is merely hidden, so its sections, items and scroll position survive. The
// parent's page is built afresh at each visit, from the progress as it then stands, and dropped on
// leaving.
void GardenBook::showPage(Page page) {
    page_ = page;
    scroll_->setVisible(page == Page::Plants);
    if (page == Page::Parent) {
        buildParentPage();
    } else {
        clearParentPage();
    }
    // The hand stays on the tab chosen, or goes there from a plant the page no longer shows.
    if (focus_ >= 0 && items_[std::size_t(focus_)].line != 0)
        for (std::size_t k = 0; k < items_.size(); ++k)
            if (items_[k].kind == (page == Page::Plants ? ItemKind::PlantsTab : ItemKind::ParentTab))
                focus_ = int(k);
    refreshHeader();
    placeHand();
}

// Sections already built keep their pictures and counts; those still to be built read the new
// progress. The parent's page is rebuilt only while it is the one shown.
void GardenBook::reload() {
    progress_ = GardenProgress::load(storage_);
    refreshHeader();
    if (page_ == Page::Parent) buildParentPage();
}

// ---- What the book's items do -------------------------------------------------------------------

void GardenBook::activate(const Item& item, bool byTouch) {
    // The item is usually a reference into items_, so nothing called here may add to items_ and
    // then go on reading it.
    switch (item.kind) {
        case ItemKind::PlantsTab:
            showPage(Page::Plants);
            break;
        case ItemKind::ParentTab:
            showPage(Page::Parent);
            break;
        case ItemKind::Listen:
            openListenGame();
            break;
        case ItemKind::Close:
            close();
            break;
        case ItemKind::Plant:
            // An outline can hold the focus but answers nothing until its plant is grown.
            if (item.grown) sayPlant(*item.plant);
            break;
        case ItemKind::Sticker:
            saySticker(*item.slot);
            // The board is written with a finger: the remote only hears the character.
            if (byTouch) writeSticker(*item.slot);
            break;
    }
}

void GardenBook::sayPlant(const PlantEntry& plant) {
    char name[30];
    // Voice files count from 1 and plant.index from 0: index 4 asks for w_5.mp3 in Chinese and
    // word_5_en.mp3 in English.
    if (chinese_)
        std::snprintf(name, sizeof name, "w_%d.mp3", plant.index + 1);
    else
        std::snprintf(name, sizeof name, "word_%d_en.mp3", plant.index + 1);
    AudioManager* audio = AudioManager::shareInstance();
    const char* path = audio->getPath(plant.series, name);
    // A missing file returns before silencedMusic_ is set, so close() does not restart music for a
    // voice that was not played.
    if (!path || !engine::FileUtils::shared()->isFileReadable(path)) {
        engine::log("garden: no voice %s of %s", name, plant.englishName);
        return;
    }
    audio->playSoundEffect(plant.series, name);
    silencedMusic_ = true;
}

void GardenBook::saySticker(const CharacterSlot& slot) {
    // The voice may be found on another slot with the same character, so the series and file name
    // below come from voiced, not from the sticker touched.
    const CharacterSlot* voiced = voicedSlotOf(slot.character, &slot);
    if (!voiced) {
        engine::log("garden: no voice of %s on the device", slot.character.c_str());
        return;
    }
    AudioManager::shareInstance()->playSoundEffect(voiced->plant->series, characterVoice(*voiced).c_str());
    silencedMusic_ = true;
}

void GardenBook::writeSticker(const CharacterSlot& slot) {
    // Together with the same test in openListenGame(), this keeps board and game from being open
    // at once.
    if (board_ || game_) return;
    const CharacterSlot* source = writableSlotOf(slot.character, storage_, &slot);
    if (!source) {
        engine::log("garden: no stroke data of %s on the device", slot.character.c_str());
        return;
    }
    // The board gets a list of one character, whose strokes may come from another plant's slot.
    // board_ is a plain pointer to a child, so practiceBoardClosed() has to clear it.
    board_ = PracticeBoard::create({characterFramePrefix(*source, storage_)}, 0, chinese_, this);
    if (board_) addChild(board_, kBoardZOrder, PracticeBoard::kTag);
    hand_->setVisible(false);
}

bool GardenBook::openListenGame() {
    if (game_ || board_) return false;
    game_ = ListenGame::create(progress_, storage_, chinese_, this);
    // Too few playable characters give no game: the hint appears and the book stays as it was. The
    // early return above, with something already open, shows no hint.
    if (!game_) {
        hint_->setVisible(true);
        return false;
    }
    addChild(game_, ListenGame::kZOrder);
    silencedMusic_ = true;
    hand_->setVisible(false);
    return true;
}

void GardenBook::practiceCharacterWritten(int, const std::string& character) {
    // The character is spoken through the first sticker that bears it; the break matters because
    // several plants can share a character and it should be said once.
    if (board_)
        for (const Item& item : items_)
            if (item.kind == ItemKind::Sticker && item.slot->character == character) {
                saySticker(*item.slot);
                break;
            }
    // This goes to storage only. progress_ learns of it in reload(), when the board closes.
    GardenProgress::recordWritten(storage_, character);
}

void GardenBook::practiceBoardClosed() {
    // Cleared before placeHand(), which keeps the hand hidden as long as board_ is set.
    // listenGameClosed() follows the same order with game_.
    board_ = nullptr;
    reload();
    placeHand();
}

void GardenBook::listenGameClosed() {
    game_ = nullptr;
    reload();
    placeHand();
}

// ---- Keys ---------------------------------------------------------------------------------------

void GardenBook::keyBackClicked() {
    if (board_) {
        board_->close();
    } else if (game_) {
        game_->close();
    } else {
        close();
    }
}

void GardenBook::toMenu() {
    if (!board_ && !game_) close();
}

void GardenBook::toConfirm() {
    if (board_) return;
    if (game_) {
        game_->confirm();
        return;
    }
    // False marks the remote, so a sticker is said but no board opens.
    if (focus_ >= 0) activate(items_[std::size_t(focus_)], false);
}

void GardenBook::moveFocus(FocusDirection direction) {
    if (board_) return;
    if (game_) {
        game_->moveFocus(direction);
        return;
    }
    if (focus_ < 0) return;
    const Item from = items_[std::size_t(focus_)];  // a copy: building a section adds items
    const bool plants = page_ == Page::Plants;
    const int lastLine = plants ? 2 * kPlantOptionCount : 0;
    int target = -1;
    if (direction == FocusDirection::Left || direction == FocusDirection::Right) {
        // Along the line, in the order the items stand.
        const float x = designRectOf(from).midX();
        // The closest centre on the chosen side wins. Right from the plants tab at 470 sees the
        // others 220, 480 and 752 away and takes the parent tab at 690. At the end of a line
        // target stays -1 and the focus does not move.
        float best = std::numeric_limits<float>::max();
        for (std::size_t k = 0; k < items_.size(); ++k) {
            if (items_[k].line != from.line || int(k) == focus_) continue;
            const float dx = designRectOf(items_[k]).midX() - x;
            const bool ahead = direction == FocusDirection::Right ? dx > 0 : dx < 0;
            if (ahead && std::fabs(dx) < best) {
                best = std::fabs(dx);
                target = int(k);
            }
        }
    } else {
        // The nearest item of the next line that has any.
        const int step = direction == FocusDirection::Down ? 1 : -1;
        const float x = designRectOf(from).midX();
        // Goes on past lines without items, such as the sticker line of a series with nothing
        // written, until one has a target or the lines run out.
        for (int line = from.line + step; line >= 0 && line <= lastLine && target < 0; line += step) {
            ensureBuilt(line);
            float best = std::numeric_limits<float>::max();
            for (std::size_t k = 0; k < items_.size(); ++k) {
                if (items_[k].line != line) continue;
                // Down from the tab at 470, a plant centred at 416 (40 + 80 + 2 × 148) is 54 away
                // and beats its neighbour at 564, which is 94 away. On a tie the item added first
                // wins.
                const float dx = std::fabs(designRectOf(items_[k]).midX() - x);
                if (dx < best) {
                    best = dx;
                    target = int(k);
                }
            }
        }
    }
    if (target < 0) return;
    focus(target);
}

void GardenBook::focus(int item) {
    focus_ = item;
    // Scrolls first, so the hand is placed where the item ends up. Header items stand outside the
    // scrolling window and need none.
    if (items_[std::size_t(item)].line != 0) scrollToShow(items_[std::size_t(item)]);
    placeHand();
}

// ---- Where things are ---------------------------------------------------------------------------

engine::Rect GardenBook::designRectOf(const Item& item) const {
    // A node's box is in its parent's coordinates. For header buttons that is the book itself;
    // plants and stickers also need the offsets of container and scroll view. A first series
    // picture at 1985 - 96 = 1889, with the container at -1407 and the view at 12, stands at 494.
    const engine::Rect box = item.node->boundingBox();
    if (item.line == 0) return box;
    const engine::Vec2 offset = scroll_->getPosition() + container_->getPosition();
    return {box.origin.x + offset.x, box.origin.y + offset.y, box.size.width, box.size.height};
}

bool GardenBook::itemIsShown(const Item& item) const {
    if (item.line == 0) return item.node->isVisible();
    if (page_ != Page::Plants) return false;
    const engine::Rect box = designRectOf(item);
    // The centre decides: an item scrolled more than half out of the window takes no tap and shows
    // no hand.
    return box.midY() >= kViewOrigin.y && box.midY() <= kViewOrigin.y + kViewSize.height;
}

void GardenBook::scrollToShow(const Item& item) {
    const engine::Rect box = designRectOf(item);
    const float top = kViewOrigin.y + kViewSize.height, bottom = kViewOrigin.y;
    engine::Vec2 offset = scroll_->getContentOffset();
    // A sticker brings its plant's picture along: the two are seen together.
    const float itemTop = item.kind == ItemKind::Sticker ? box.maxY() + kStickerPlantReach : box.maxY();
    // Lowering the offset moves the page down. A picture whose top is at 600, in a window ending
    // at 590, needs 600 + 40 - 590 = 50, which leaves its top at 550, the margin below the edge.
    if (itemTop + kShowMargin > top) offset.y -= itemTop + kShowMargin - top;
    if (box.minY() - kShowMargin < bottom) offset.y += bottom - (box.minY() - kShowMargin);
    const engine::Vec2 low = scroll_->minContainerOffset();
    // Keeps the page from being pulled past its first or last section. std::clamp needs low.y to
    // be no greater than 0.
    offset.y = std::clamp(offset.y, low.y, 0.0f);
    if (!(offset == scroll_->getContentOffset())) scroll_->setContentOffset(offset);
}

void GardenBook::scrollViewDidScroll(engine::ScrollView*) {
    // The hand is a child of the book, not of the scrolling container, so it has to be moved after
    // the page.
    placeHand();
}

void GardenBook::placeHand() {
    // The scroll view has its delegate before the hand exists, so a scroll during build() can
    // arrive here early.
    if (!hand_) return;
    const bool shown = focus_ >= 0 && !board_ && !game_ && itemIsShown(items_[std::size_t(focus_)]);
    hand_->setVisible(shown);
    if (!shown) return;
    const engine::Rect box = designRectOf(items_[std::size_t(focus_)]);
    // A little right of and below the centre, in proportion to the item: 18 and 12 units for a box
    // of 100 by 100.
    hand_->setPosition(box.midX() + box.size.width * 0.18f, box.midY() - box.size.height * 0.12f);
}

int GardenBook::itemAt(const engine::Vec2& design) const {
    // Items not shown are skipped, so a tap on the parent's page cannot reach the plants hidden
    // behind it.
    for (std::size_t k = 0; k < items_.size(); ++k)
        if (itemIsShown(items_[k]) && designRectOf(items_[k]).containsPoint(design)) return int(k);
    return -1;
}

// ---- Touches ------------------------------------------------------------------------------------

bool GardenBook::touchBegan(engine::Touch* touch) {
    // True in every case: the book claims the touch even where no item lies, and so keeps it from
    // the screen below.
    if (!touch) return true;
    touchStart_ = designPointOf(*touch);
    tracking_ = true;
    dragging_ = false;
    if (page_ == Page::Plants) scroll_->touchBegan(touch);
    return true;
}

void GardenBook::touchMoved(engine::Touch* touch) {
    if (!touch || !tracking_) return;
    const engine::Vec2 at = designPointOf(*touch);
    // Measured from the start in a straight line: 8 across and 8 up is 11.3, still a tap; 9 and 9
    // is 12.7, a drag. Once a drag, it stays one even if the finger returns.
    if (!dragging_ && std::hypot(at.x - touchStart_.x, at.y - touchStart_.y) > kDragSlop) dragging_ = true;
    // The scroll view hears of moves only once it is a drag, so a shaky tap does not shift the
    // page.
    if (dragging_ && page_ == Page::Plants) scroll_->touchMoved(touch);
}

void GardenBook::touchEnded(engine::Touch* touch) {
    if (!touch || !tracking_) return;
    tracking_ = false;
    if (page_ == Page::Plants) scroll_->touchEnded(touch);
    if (dragging_) return;
    // A tap: what it began on, if it ended there too.
    const int began = itemAt(touchStart_);
    if (began < 0 || itemAt(designPointOf(*touch)) != began) return;
    focus_ = began;
    placeHand();
    // Has to stay the last step: the close button ends in close(), which may release the book, so
    // no member may be used after it.
    activate(items_[std::size_t(began)], true);
}

void GardenBook::touchCancelled(engine::Touch* touch) {
    if (tracking_ && page_ == Page::Plants && touch) scroll_->touchCancelled(touch);
    tracking_ = false;
}

// ---- For tests and the screen -------------------------------------------------------------------

engine::Node* GardenBook::plantNode(const PlantEntry& plant) const {
    // Compared by address, so the entry must be the table's own and not a copy. The kind is tested
    // too, because stickers also carry their plant. Null until the plant's section is built.
    for (const Item& item : items_)
        if (item.kind == ItemKind::Plant && item.plant == &plant) return item.node;
    return nullptr;
}

bool GardenBook::isPlantShownGrown(const PlantEntry& plant) const {
    for (const Item& item : items_)
        if (item.kind == ItemKind::Plant && item.plant == &plant) return item.grown;
    return false;
}

engine::Node* GardenBook::stickerNode(const CharacterSlot& slot) const {
    for (const Item& item : items_)
        if (item.kind == ItemKind::Sticker && item.slot == &slot) return item.node;
    return nullptr;
}

engine::Node* GardenBook::buttonNode(ItemKind kind) const {
    for (const Item& item : items_)
        if (item.kind == kind && item.line == 0) return item.node;
    return nullptr;
}

GardenBook::ItemKind GardenBook::focusedKind() const {
    // With nothing focused the answer is Close, the same as for the close button.
    return focus_ >= 0 ? items_[std::size_t(focus_)].kind : ItemKind::Close;
}

const CharacterSlot* GardenBook::focusedSlot() const {
    return focus_ >= 0 ? items_[std::size_t(focus_)].slot : nullptr;
}

const PlantEntry* GardenBook::focusedPlant() const {
    // A focused sticker gives its plant as well; a header button gives null.
    return focus_ >= 0 ? items_[std::size_t(focus_)].plant : nullptr;
}
