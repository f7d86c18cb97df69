// The play screen of one plant: the frame, the growing plant, the tools and the growth sequence,
// shared by the nine series layers. Everything a series differs in comes from its rows of the
// series tables (play/SeriesTables.h). The layer's operations hand their work to its parts: the
// plant box and the growth controls here, the frame's parts in ContentLayer.
#pragma once

#include <string>

#include "commonClasses/Entity/PlantSprite.h"
#include "commonClasses/Entity/Props.h"
#include "commonClasses/Entity/Tools.h"
#include "commonClasses/Entity/WordClickDelegate.h"
#include "play/ContentLayer.h"
#include "play/GrowthControls.h"
#include "play/PlantBox.h"
#include "play/SeriesTables.h"
#include "play/WikiDelegate.h"
#include "play/WikiPanel.h"
#include "practice/PracticeBoard.h"

class PlayLayer : public ContentLayer,
                  public WordClickDelegate,
                  public PlantGrowFinishedDelegate,
                  public PropsDelegate,
                  public WikiDelegate,
                  public PracticeBoardDelegate {
    PlantOption option_;
    const SeriesInfo* series_;
    bool leaving_ = false;
    PlantBox plantBox_{*this};
    GrowthControls growth_{*this, toolBar(), plantBox_};

  public:
    static constexpr int kPestTag = PlantBox::kMarkTag;  // the pest, later the replay sign
    // The text windows of the encyclopaedia panel.
    static constexpr int kWikiTag = WikiPanel::kWikiTag;
    static constexpr int kRhymeTag = WikiPanel::kRhymeTag;
    static constexpr int kEnglishWikiTag = WikiPanel::kEnglishWikiTag;

    ~PlayLayer() override;  // leaves the notification centre
    bool init() override;
    // Fits the screen, registers for touches, starts the entry reading and builds the screen.
    void onEnterTransitionDidFinish() override;
    // Stops the voice, unloads the plant's sounds, leaves the touch dispatcher.
    void onExit() override;

    // Stops every sound, marks the layer as leaving (a growth still running changes nothing more),
    // sends `event` and runs `type`.
    void recyleResources(SceneType type, const char* event) override;
    void prePlantClickHandler(engine::Node* node) override;
    void nextPlantClickHandler(engine::Node* node) override;
    void wordClickHandler(engine::Node* node) override;
    void wikiTitleClickHandler(engine::Node* node) override;
    const char* getPlantIconName(int index, int otherSeries) override;
    void onWordClicked() override;
    void afterPlantGrowFinished() override;
    void gestureRecognized() override {}
    void touchedWikiCall(int tag) override;
    void propsDoingFinished() override;
    void wordTouched(const WordSprite* sprite) override;

    // The practice board: the pen opens it for the character last touched (the first when none
    // was); Back closes it before anything else; OK does nothing while it is open.
    void keyBackClicked() override;
    void toConfirm() override;
    void openPracticeBoard();
    PracticeBoard* getPracticeBoard() const { return pen().board(); }
    void practiceCharacterWritten(int index, const std::string& character) override;
    void practiceBoardClosed() override;

    // Claims every touch without swallowing it; a tool touched while the plant is idle flies.
    bool touchBegan(engine::Touch* touch) override;

    // Assembly.
    void enterFinished(engine::Node* node);
    void createHanzi();
    void createGrowUps();
    void createMainMenu();
    void createWikiView();
    void unLoadSound();
    // The entry reading: the plant's name, then prompt 1 as music.
    void plantRead(engine::Node* sender);
    void afterPlantRead(engine::Node* sender);

    // The word panel: a pinyin label reads the Chinese name, whatever the language.
    void pinyinClickHandler(engine::Node* sender);
    // The encyclopaedia panel: a song played once as the music; all sound stopped.
    void WiKiClick(const char* soundName);
    void rhymesClickHandler(engine::Node* sender);
    // The pinyin label of syllable k (0..2), or null.
    engine::MenuItem* pinyinLabel(int k) const { return wordPanel().pinyinLabel(k); }

    // Where a plant button with `tag` leads: series, plant index, and the folder checkExitImage reads.
    struct StepTarget {
        PlantOption series;
        int index;
        int folderSelector;
    };
    StepTarget stepTarget(int tag, bool next) const;

    // The growth sequence.
    void autoMove(Props* tool);
    void autoMoveFinished(engine::Node* node);
    void checkResponse(Props* tool);
    void resetProps();
    // The end of a return flight: `landed` rests again, and so does the other tool unless it is
    // still busy (flying out or working).
    void onPropMoveFinished(engine::Node* landed);
    void playGrowFinishEffect(int stage);

    PlantSprite* getPlantSprite() const { return plantSprite; }
    const SeriesInfo& series() const { return *series_; }
    PlantOption getOption() const { return option_; }
    bool isLeaving() const { return leaving_; }
    // The stage whose tool must hit the pest (3, or 2 where the pest comes early).
    int pestStage() const { return plantBox_.pestStage(); }
    // Where a tool used at `stage` flies, and the rectangle it must touch there.
    engine::Vec2 flightDestination(int stage) const { return plantBox_.flightDestination(stage); }
    engine::Rect contactRect(int stage) const { return plantBox_.contactRect(stage); }
    engine::Vec2 pestPosition() const { return plantBox_.pestPosition(); }
    // The point that puts a tool of this size with its top-left corner in its box's corner.
    static engine::Vec2 homePoint(const engine::Size& toolSize, bool upperSlot) {
        return ToolBar::homePoint(toolSize, upperSlot);
    }
    bool isOnScreen(const engine::Node* node) const { return toolBar().isOnScreen(node); }

    // What the parts read of the plant.
    int plantNumber() const { return int(plantType) + 1; }
    const PlantEntry* word() const;
    const PlantException* exception(PlantExceptionKind kind, int stage = -1) const;
    ToolKind harvestTool() const;
    // Where this plant's pictures are: the series folder, in the app or in the storage folder.
    std::string plantFolder() const;
    // The path of a picture set before its number, "<folder><stem without _>/<stem>".
    std::string picturePrefix(const std::string& stem) const;
    // Growing prompt k of this plant in the current language.
    std::string promptName(int k) const;
    void showNeighbourButtons(bool shown);

  protected:
    explicit PlayLayer(PlantOption option);
    // Flowers: the tool boxes, the fertilizer and the watering can, built anew.
    void createTool();
    // Flowers: the growth ends after the camera; stage 6 without another animation.
    void growupFinish();

    PlantSprite*& plantSprite = plantBox_.plantSprite;

  private:
    friend class GrowthControls;  // runs createTool, the flowers' own step
    // The panels' readings replace the voice playing: it is stopped, and the new one kept to stop.
    void readName(const char* format);  // "w_%d.mp3" and its siblings, with the plant number
    void stepToPlant(engine::Node* button, bool next);
};

// The thin series classes: their series is all they add.
template <class Self, PlantOption option>
class PlayLayerOf : public PlayLayer {
  public:
    static constexpr PlantOption kOption = option;
    static Self* create() { return engine::createWithInit<Self>(); }

  protected:
    PlayLayerOf() : PlayLayer(option) {}
};
