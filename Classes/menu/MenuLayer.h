// The plant menu: five category toggles across the top, a grid of up to 3 x 6 plant buttons with
// their names and download badges, a home button, and the remote's hand on every item. Picking a
// plant opens its play screen, or fetches what it lacks. Its catalogue operations are static so the
// play screen and the pack planning can look plants up without building the screen; they live in
// MenuLayerCatalogue.cpp, the download side in MenuLayerDownload.cpp.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "download/overlay/DownloadLayer.h"
#include "menu/GardenProgress.h"
#include "screens/ControlDelegate.h"
#include "screens/MessageBoxLayer.h"
#include "screens/PlantInfo.h"
#include "screens/SceneScaleLayer.h"

namespace engine {
class Layer;
class MenuItemToggle;
}  // namespace engine

struct PlantNameFit;

class MenuLayer final : public SceneScaleLayer,
                        public FocusControlDelegate,
                        public MessageBoxProtocol,
                        public NormalDelegate {
  public:
    static constexpr int kCategoryMenuTag = 15;
    static constexpr int kPlantButtonTagBase = 100;
    static constexpr int kPlantMenuTag = 200;
    static constexpr int kPlantLayerTag = 201;
    static constexpr int kBadgeTagBase = 203;
    static constexpr int kGrownMarkTagBase = 230;  // the mark of a plant grown to harvest
    static constexpr int kCategoryFocusTagBase = 300;
    static constexpr int kPlantFocusTagBase = 305;
    static constexpr int kHomeFocusTag = 400;
    static constexpr int kDownloadLayerTag = DownloadLayer::kTag;

    // Catalogue look-ups (category tags 10..14; returned text lives in the frame's pool or the tables).
    static int getMenuOptinTag(PlantOption option);  // 10 for a value outside 0..8
    static int getCountOfPlant(int tag);             // 0 for an unknown tag
    static PlantOption getTypeOfPlant(int tag, int index);
    static PlantType getPlantTag(int tag, int index);
    static const char* getPlantName(int tag, int index);  // by DataCenter's language
    static const char* getPlantImageName(int tag, int index, PlantOption option);
    static const char* getLoadImageName(int tag, int index, PlantOption option);
    static bool checkIsExitPlantImage(int tag, int index, PlantOption option);
    static bool checkIsExitSound(int tag, int index);

    static MenuLayer* create();
    ~MenuLayer() override;  // drops its sheets and what nothing uses any more
    bool init() override;
    void onExit() override;  // lets go of the remote, stops the music
    // Closes the download overlay when it is up, else goes straight home.
    void keyBackClicked() override;

    void initLayer();
    // The category toggles and their focus points, for the shown category.
    void initOption();
    // The plant grid (buttons, boxes, names, badges) and its focus points, for the shown category.
    void initPlantBt();
    void optionClickHandler(engine::Node* toggle);
    void homeBtClickHandler(engine::Node* item);
    void plantClickHandler(engine::Node* item);  // the item's tag is 100 + index in the category
    // A pack has arrived: badges of plants whose pictures are now present are hidden.
    void updateDownLoadBt(bool);

    // Download side (MenuLayerDownload.cpp).
    // Queues every missing voice and picture pack, then starts the queue.
    void toDownLoadImageAndSound();
    // Queues the missing picture packs of one category, its first plant served first.
    void toDownLoad(int tag, PlantOption firstSeries);
    // Queues one plant's picture pack to be fetched next, starts the queue and shows the overlay.
    void toOneDownLoad(int index, int category);

    void toConfirm() override;
    // The remote comes back (an overlay closed, or the screen is built): keys and hand.
    void normalDelegateCall(engine::Ref* dictionary) override;

    int getShownCategory() const { return shownCategory; }
    PlantInfo* getFocusItem() const { return focusItem; }

  private:
    friend MenuLayer* engine::createWithInit<MenuLayer>();
    MenuLayer() = default;
    void addBackground();
    void addHomeButton();
    void addPlant(int k, const PlantNameFit& name);
    void moveFocus(FocusDirection direction) override;
    // The category button of `tag` (10..14) in the category menu, or null.
    engine::MenuItemToggle* categoryToggle(int tag) const;

    engine::Layer* optionLayer = nullptr;  // a child
    engine::Layer* plantLayer = nullptr;   // a child, tag 201
    int shownCategory = 10;
    PlantInfo* focusItem = nullptr;  // a child
    GardenProgress grown_;           // read when the grid is built
    // Back leads home directly: the home screen's music, started before this leaves, plays on.
    bool leavingByBack = false;
};
