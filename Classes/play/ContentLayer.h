// The frame of the play screen, shared by the nine play layers: wood strips, text frame, picture
// box, the way home (button and Back key) and the check that a plant's pictures are on the device.
// Its parts keep their own state: the category buttons, the neighbour-plant buttons, the remote's
// focus map, the tool slots, the word panel, the encyclopaedia panel and the pen; the fields below
// name that state. The series layers fill in the plant, the tools and the panels through the
// operations below.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "download/overlay/DownloadLayer.h"
#include "engine/ref.h"
#include "play/CategoryButtons.h"
#include "play/PlantButtons.h"
#include "play/PlayFocusMap.h"
#include "play/PracticePen.h"
#include "play/ToolBar.h"
#include "play/WikiPanel.h"
#include "play/WordPanel.h"
#include "screens/ControlDelegate.h"
#include "screens/PlantInfo.h"
#include "screens/SceneScaleLayer.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemToggle;
class Sprite;
}  // namespace engine
class Props;
class WikiLayer;
class WordSprite;

class ContentLayer : public SceneScaleLayer, public FocusControlDelegate, public NormalDelegate {
    // Built before the fields that name their state.
    CategoryButtons categories_{*this};
    PlantButtons plantButtons_{*this};
    PlayFocusMap focusMap_{*this};
    ToolBar toolBar_{*this};
    WordPanel wordPanel_{*this};
    WikiPanel wikiPanel_{*this};
    PracticePen pen_{*this};

  public:
    static constexpr int kSwitchMenuTag = CategoryButtons::kMenuTag;
    static constexpr int kDownloadLayerTag = DownloadLayer::kTag;
    static constexpr int kFocusTagBase = PlayFocusMap::kTagBase;
    static constexpr int kFocusCount = PlayFocusMap::kCount;

    ~ContentLayer() override;  // drops the textures nothing uses any more
    // characterCount 2, no focus marker, no neighbour buttons yet.
    bool init() override;
    void onExit() override;  // stops listening to the remote control
    // Closes the download overlay when it is open, else leads home.
    void keyBackClicked() override;

    // The remote control (the focus markers are built by createControlBt).
    void toConfirm() override;

    virtual void recyleResources(SceneType type, const char* event) = 0;
    virtual void prePlantClickHandler(engine::Node* node) = 0;
    virtual void nextPlantClickHandler(engine::Node* node) = 0;
    virtual void wordClickHandler(engine::Node* node) = 0;
    virtual void wikiTitleClickHandler(engine::Node* node) = 0;
    virtual void homeClickHandler(engine::Node* node);
    // The previous and next plant buttons, hidden until the plant has grown.
    virtual void createPlantItem(int lastSiblingIndex, int count, int half);
    // A plant's button icon: of this series (otherSeries 0) or of the other series of the category.
    virtual const char* getPlantIconName(int index, int otherSeries) = 0;
    // An overlay has closed: the remote control comes back to the play screen.
    void normalDelegateCall(engine::Ref* dictionary) override;

    // The frame: Back key, plant index, wood strips, text frame, picture box, left frame.
    void initWithPlantType(PlantType plant);
    void createPen();
    void creatSwitchBt();
    void swithcBtClickHandler(engine::Node* item);
    // True when the plant's first picture is on the device.
    bool checkExitImage(const char* stem, const char* displayName, int folderSelector);

    // Focus navigation by the remote control: the 16 markers (tags 1500 + index), the hand on the
    // upper tool, and from then on the remote's keys.
    void createControlBt();
    void controlBtResponse(engine::Ref* keyObject);
    // The OK key acting as a finger on `sprite`.
    void simulateTouch(engine::Sprite* sprite, int tag);
    void propToUp();

    PlantInfo*& focusItem = focusMap_.focusItem;
    // The tool slots keep their last tool, even off screen, until they receive another.
    engine::RefPtr<Props>& propSprite1 = toolBar_.propSprite1;
    engine::RefPtr<Props>& propSprite2 = toolBar_.propSprite2;
    WordSprite*& wordSprite1 = wordPanel_.wordSprite1;
    WordSprite*& wordSprite2 = wordPanel_.wordSprite2;
    WordSprite*& wordSprite3 = wordPanel_.wordSprite3;
    engine::Sprite*& penSprite = pen_.penSprite;  // a child; opens the practice board (PlayLayer)
    engine::MenuItem*& prePlantItem = plantButtons_.prePlantItem;
    engine::MenuItem*& nextPlantItem = plantButtons_.nextPlantItem;
    engine::MenuItemToggle*& wikiTabItem = wikiPanel_.wikiTabItem;
    engine::MenuItemToggle*& rhymeTabItem = wikiPanel_.rhymeTabItem;
    engine::MenuItem*& flowerSwitchItem = categories_.flowerSwitchItem;
    engine::MenuItem*& cropsSwitchItem = categories_.cropsSwitchItem;
    engine::MenuItem*& fruitSwitchItem = categories_.fruitSwitchItem;
    engine::MenuItem*& vegetableSwitchItem = categories_.vegetableSwitchItem;
    engine::MenuItem*& queliteSwitchItem = categories_.queliteSwitchItem;
    bool isGrowFinished = true;
    PlantType plantType = PlantType(0);
    int& characterCount = wordPanel_.characterCount;
    // The tool boxes, kept like the slots: a box taken off stays referenced until rebuilt.
    engine::RefPtr<engine::Sprite>& upperBox = toolBar_.upperBox;
    engine::RefPtr<engine::Sprite>& lowerBox = toolBar_.lowerBox;
    float returnDuration = 0;
    unsigned voiceSoundId = 0;
    engine::MenuItem*& englishLabel = wordPanel_.englishLabel;
    WikiLayer*& wikiTextLayer = wikiPanel_.wikiTextLayer;
    WikiLayer*& rhymeTextLayer = wikiPanel_.rhymeTextLayer;
    WikiLayer*& englishWikiLayer = wikiPanel_.englishWikiLayer;
    engine::Sprite*& speakerSprite = wikiPanel_.speakerSprite;
    engine::Label*& wikiTitleLabel = wikiPanel_.wikiTitleLabel;

  protected:
    ContentLayer() = default;

    ToolBar& toolBar() { return toolBar_; }
    const ToolBar& toolBar() const { return toolBar_; }
    WordPanel& wordPanel() { return wordPanel_; }
    const WordPanel& wordPanel() const { return wordPanel_; }
    WikiPanel& wikiPanel() { return wikiPanel_; }
    PracticePen& pen() { return pen_; }
    const PracticePen& pen() const { return pen_; }
    PlantButtons& plantButtons() { return plantButtons_; }

  private:
    void moveFocus(FocusDirection direction) override { focusMap_.move(direction); }
};
