// The home screen: five category buttons on a four-piece background, the logo, title and category
// names in the current language, the language toggle, one button at a time swelling for attention,
// the remote's hand on six focus points, the first-start message box, and the double Back press
// that ends the app.
#pragma once

#include "menu/GardenBook.h"
#include "screens/ControlDelegate.h"
#include "screens/MessageBoxLayer.h"
#include "screens/PlantInfo.h"
#include "screens/SceneScaleLayer.h"

namespace engine {
class MenuItemToggle;
}

class HomeLayer final : public SceneScaleLayer,
                        public FocusControlDelegate,
                        public MessageBoxProtocol,
                        public MenuKeyDelegate,
                        public GardenBookDelegate {
  public:
    static constexpr int kMenuTag = 22;
    static constexpr int kMessageBoxTag = 23;
    static constexpr int kFirstFocusTag = 200;  // 200 language, 201 to 205 the categories

    static HomeLayer* create();
    ~HomeLayer() override;  // drops its sheets and what nothing uses any more
    bool init() override;
    void onExit() override;          // lets go of the remote
    void keyBackClicked() override;  // closes the garden book first when it is open

    // The category buttons, by tag: 17 vegetables, 18 fruits, 19 seasonings, 20 flowers, 21 crops.
    void onButtonClick(engine::Node* item);
    void lanuageBtClick(engine::Node* toggle);
    // The logo, title and category names of the current language; the toggle follows it.
    void refreshBg();
    // How many of the 66 plants have been grown, in the current language, on a plate that opens the
    // garden book.
    void showProgress();
    // The garden book over the screen; it takes the touches and the remote until it closes.
    void openGardenBook();
    GardenBook* getGardenBook() const { return gardenBook; }
    // One swell of a button picked at random; it starts the next one itself.
    void startAnim();
    void setExitValue();
    bool isExitArmed() const { return exitArmed; }

    void toConfirm() override;
    void toMenu() override;            // the Menu key opens the garden book
    void onClick() override;           // the first-start box confirmed: as the vegetables button
    void gardenBookClosed() override;  // the remote comes back

    PlantInfo* getFocusItem() const { return focusItem; }
    engine::MenuItemToggle* getLanguageToggle() const { return languageToggle; }

  private:
    friend HomeLayer* engine::createWithInit<HomeLayer>();
    HomeLayer() = default;
    void addBackground();
    void addMenu();
    void addFocusPoints();
    void preloadGardenBook();
    void moveFocus(FocusDirection direction) override;

    bool exitArmed = false;
    int grownPlants = 0;             // read from the storage folder once, when the screen opens
    PlantInfo* focusItem = nullptr;  // a child
    engine::MenuItemToggle* languageToggle = nullptr;  // in the menu
    GardenBook* gardenBook = nullptr;                  // a child while open
};
