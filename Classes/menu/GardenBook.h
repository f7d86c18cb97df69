// The garden book, laid over the home screen: the 66 plants by series, each grown one in its
// harvest picture with its name and the others as grey outlines, with the characters of each name
// as stickers once they are written (a touch says one and opens the practice board on it); a page
// for the parent (per series, plants grown and characters written, and the last days played as a
// bar chart); and the door to the listening game. The remote's hand moves over the tabs, plants
// and stickers; Back closes what is on top. Sections further down are built on the frames after
// the book opens, so it opens within one frame.
#pragma once

#include <string>
#include <vector>

#include "engine/layer.h"
#include "engine/scroll_view.h"
#include "engine/sprite.h"
#include "menu/GardenCharacters.h"
#include "menu/GardenProgress.h"
#include "menu/ListenGame.h"
#include "practice/PracticeBoard.h"
#include "screens/ControlDelegate.h"

namespace engine {
class Label;
}  // namespace engine

class GardenBookDelegate {
  public:
    virtual ~GardenBookDelegate() = default;
    // The book has closed and is leaving the screen.
    virtual void gardenBookClosed() = 0;
};

class GardenBook final : public engine::Layer,
                         public FocusControlDelegate,
                         public MenuKeyDelegate,
                         public PracticeBoardDelegate,
                         public ListenGameDelegate,
                         public engine::ScrollViewDelegate {
  public:
    static constexpr int kTag = 40;
    static constexpr int kZOrder = 50;
    // Before the menus (-128): the screen under the book sees no touch.
    static constexpr int kTouchPriority = -200;
    static constexpr const char* kSheet = "Images/common/garden/garden.plist";
    static constexpr const char* kSheetPicture = "Images/common/garden/garden.png";
    static constexpr const char* kPagePicture = "Images/common/garden/book.png";
    // Sections built when the book opens; the others follow, one a frame.
    static constexpr int kSectionsAtOnce = 3;

    enum class Page { Plants, Parent };
    enum class ItemKind { PlantsTab, ParentTab, Listen, Close, Plant, Sticker };

    // Opens the font sizes the book's first page writes in, with the names' glyphs, so its first
    // opening need not; the screen calls each step, 0 to kWarmUpSteps - 1, on a frame of its own
    // while it idles.
    static constexpr int kWarmUpSteps = 3;
    static void warmUp(int step);
    // The progress is read from `storage` (ending in "/") once, here.
    static GardenBook* create(const std::string& storage, GardenBookDelegate* delegate);
    ~GardenBook() override;

    void onEnter() override;  // takes every touch and the remote
    void onExit() override;
    bool touchBegan(engine::Touch* touch) override;
    void touchMoved(engine::Touch* touch) override;
    void touchEnded(engine::Touch* touch) override;
    void touchCancelled(engine::Touch* touch) override;
    void scrollViewDidScroll(engine::ScrollView* view) override;

    // Back: closes the practice board or the listening game when one is open, else the book.
    void keyBackClicked() override;
    // The remote: to the listening game while it is open, nothing while the practice board is (it
    // is a touch feature), else the book's own hand.
    void toConfirm() override;
    void toMenu() override;  // closes the book

    // Tells the delegate and leaves the screen.
    void close();
    void showPage(Page page);
    Page page() const { return page_; }
    // The listening game, when enough characters can be played; false (and a hint) otherwise.
    bool openListenGame();

    // What the book shows, for the screen and for tests.
    const GardenProgress& progress() const { return progress_; }
    bool isFullyBuilt() const { return builtSections_ == kPlantOptionCount; }
    engine::Node* plantNode(const PlantEntry& plant) const;
    bool isPlantShownGrown(const PlantEntry& plant) const;
    engine::Node* stickerNode(const CharacterSlot& slot) const;  // null while not written
    engine::Node* buttonNode(ItemKind kind) const;
    ItemKind focusedKind() const;
    const CharacterSlot* focusedSlot() const;
    const PlantEntry* focusedPlant() const;
    engine::Node* focusHand() const { return hand_; }
    engine::ScrollView* scrollView() const { return scroll_; }
    ListenGame* listenGame() const { return game_; }
    PracticeBoard* practiceBoard() const { return board_; }
    // The parent's page: one row a series, and one bar a day played.
    const std::vector<engine::Node*>& dayBars() const { return bars_; }

    // PracticeBoardDelegate
    void practiceCharacterWritten(int index, const std::string& character) override;
    void practiceBoardClosed() override;
    // ListenGameDelegate
    void listenGameClosed() override;

  private:
    friend GardenBook* engine::createWithInit<GardenBook>();
    GardenBook() = default;
    bool init() override;
    bool build(const std::string& storage, GardenBookDelegate* delegate);

    struct Item {
        ItemKind kind;
        engine::Node* node;  // a child of the book (buttons) or of the scroll view's container
        int line;            // the remote's rows: 0 the header, then each series' plants and stickers
        const PlantEntry* plant = nullptr;
        const CharacterSlot* slot = nullptr;
        bool grown = false;
    };

    void addHeader();
    void addButton(ItemKind kind, engine::Vec2 centre, const std::string& frame, const std::string& text);
    void refreshHeader();
    void buildPlantsPage();
    void buildSection(int series);
    void buildNextSection(float dt);
    void ensureBuilt(int line);
    void buildParentPage();
    void clearParentPage();
    void addSticker(const CharacterSlot& slot, engine::Vec2 centre, int line);

    void moveFocus(FocusDirection direction) override;
    void focus(int item);
    void placeHand();
    void scrollToShow(const Item& item);
    void activate(const Item& item, bool byTouch);
    int itemAt(const engine::Vec2& design) const;
    bool itemIsShown(const Item& item) const;
    engine::Rect designRectOf(const Item& item) const;

    void sayPlant(const PlantEntry& plant);
    void saySticker(const CharacterSlot& slot);
    void writeSticker(const CharacterSlot& slot);
    void reload();

    std::string storage_;
    GardenBookDelegate* delegate_ = nullptr;
    GardenProgress progress_;
    Page page_ = Page::Plants;
    bool chinese_ = true;
    std::vector<Item> items_;
    int focus_ = -1;  // into items_
    int builtSections_ = 0;
    bool tracking_ = false;  // a touch on the plants page, a tap until it moves
    bool dragging_ = false;
    engine::Vec2 touchStart_;
    bool silencedMusic_ = false;

    // Children.
    engine::ScrollView* scroll_ = nullptr;
    engine::Node* container_ = nullptr;  // the scroll view's
    engine::Node* parentPage_ = nullptr;
    engine::Sprite* hand_ = nullptr;
    engine::Label* hint_ = nullptr;
    ListenGame* game_ = nullptr;
    PracticeBoard* board_ = nullptr;
    std::vector<engine::Node*> bars_;
};
