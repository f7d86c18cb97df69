// The frame of the play screen, shared by the nine play layers: wood strips, text frame, picture
// box, pen, the category switch buttons, the neighbour-plant buttons, the way home (button and
// Back key) and the check that a plant's pictures are on the device. The series layers fill in the
// plant, the tools and the panels through the operations below.
#pragma once

#include "commonClasses/Common/GameTypes.h"
#include "download/overlay/DownloadLayer.h"
#include "engine/ref.h"
#include "screens/ControlDelegate.h"
#include "screens/PlantInfo.h"
#include "screens/SceneScaleLayer.h"

namespace engine {
class Label;
class MenuItem;
class MenuItemToggle;
class Sprite;
class Touch;
}  // namespace engine
class Props;
class WikiLayer;
class WordSprite;

class ContentLayer : public SceneScaleLayer, public FocusControlDelegate, public NormalDelegate {
  public:
    static constexpr int kSwitchMenuTag = 1008;
    static constexpr int kDownloadLayerTag = DownloadLayer::kTag;
    static constexpr int kFocusTagBase = 1500;
    static constexpr int kFocusCount = 16;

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

    PlantInfo* focusItem = nullptr;
    // The tool slots keep their last tool, even off screen, until they receive another.
    engine::RefPtr<Props> propSprite1;
    engine::RefPtr<Props> propSprite2;
    WordSprite* wordSprite1 = nullptr;
    WordSprite* wordSprite2 = nullptr;
    WordSprite* wordSprite3 = nullptr;
    engine::Sprite* penSprite = nullptr;  // a child; opens the practice board (PlayLayer)
    engine::MenuItem* prePlantItem = nullptr;
    engine::MenuItem* nextPlantItem = nullptr;
    engine::MenuItemToggle* wikiTabItem = nullptr;
    engine::MenuItemToggle* rhymeTabItem = nullptr;
    engine::MenuItem* flowerSwitchItem = nullptr;
    engine::MenuItem* cropsSwitchItem = nullptr;
    engine::MenuItem* fruitSwitchItem = nullptr;
    engine::MenuItem* vegetableSwitchItem = nullptr;
    engine::MenuItem* queliteSwitchItem = nullptr;
    bool isGrowFinished = true;
    PlantType plantType = PlantType(0);
    int characterCount = 2;
    // The tool boxes, kept like the slots: a box taken off stays referenced until rebuilt.
    engine::RefPtr<engine::Sprite> upperBox;
    engine::RefPtr<engine::Sprite> lowerBox;
    float returnDuration = 0;
    unsigned voiceSoundId = 0;
    engine::MenuItem* englishLabel = nullptr;
    WikiLayer* wikiTextLayer = nullptr;
    WikiLayer* rhymeTextLayer = nullptr;
    WikiLayer* englishWikiLayer = nullptr;
    engine::Sprite* speakerSprite = nullptr;
    engine::Label* wikiTitleLabel = nullptr;

  protected:
    ContentLayer() = default;

  private:
    // Shown: made, on screen and visible.
    static bool isShown(const engine::Node* control);
    bool hasSecondCharacter() const;
    bool hasThirdCharacter() const;
    bool hasBothTabs() const;
    // The marker a move toward `target` ends on, stepping over controls that cannot be used now.
    int adjustedTarget(FocusDirection direction, int target) const;
    void moveFocus(FocusDirection direction) override;
    // OK on marker 5, 6 or 15: the character under it is touched.
    void touchCharacter(int index);
};
