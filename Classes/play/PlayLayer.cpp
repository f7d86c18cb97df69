/*
 * Builds the play screen once the scene transition has ended, and passes touches, growth events
 * and readings on to the parts that do the work. The series row behind series() picks the
 * variants, such as paired buttons or flower tools, while option_ and plantType give the paths and
 * sound names. voiceSoundId holds the voice last started so that the next one can stop it.
 * leaving_ is set by recyleResources before the next scene is run, and afterPlantRead and the pen
 * test it. The tool callbacks are plain forwards to growth_.
 */
#include "play/PlayLayer.h"

#include <cstdio>
#include <string>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/Common/Plants.h"
#include "commonClasses/Entity/WordSprite.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite_frame_cache.h"
#include "engine/touch.h"
#include "engine/value.h"
#include "menu/GardenProgress.h"
#include "play/PanelTables.h"
#include "screens/ButtonItem.h"

namespace {

constexpr float kEnterFinishedDelay = 3.0f;
// Counted from the start of the reading, not its end, because plantRead returns as soon as the
// sound is started.
constexpr float kPromptAfterReading = 2.0f;
constexpr int kMainMenuZ = 2;
constexpr engine::Vec2 kHomeTopLeft{9.33f, 689.33f};

using SoundName = char[30];

std::string withoutUnderscores(const std::string& text) {
    return DataCenter::replaceStr(text, "_", "", -1);
}

// Joins the stems in order with nothing between them: "ab_" and "cd" give "abcd". A null stem is
// not allowed, because each is made into a std::string.
std::string stemsJoined(const PlantEntry& word) {
    std::string out;
    for (const char* stem : word.syllableStems) out += withoutUnderscores(stem);
    return out;
}

bool isChinese() {
    return DataCenter::shareInstance()->language == 1;
}

}  // namespace

// series_ points at the table's row and is not owned. The ContentLayer base is built before the
// members, so toolBar() can be called to make growth_, and plantBox_ is declared ahead of growth_,
// which takes it.
PlayLayer::PlayLayer(PlantOption option) : option_(option), series_(&seriesInfo(option)) {}

PlayLayer::~PlayLayer() {
    engine::NotificationCenter::shared()->removeAllObservers(this);
}

bool PlayLayer::init() {
    return ContentLayer::init();
}

// ---- Assembly ---------------------------------------------------------------------------------

void PlayLayer::onEnterTransitionDidFinish() {
    ContentLayer::onEnterTransitionDidFinish();
    // Comes before the parts are built, since names and table entries are looked up by plantType.
    // With 10 plants, 0 to 9 pass and 10 or -1 becomes 0.
    if (int(plantType) < 0 || int(plantType) >= series().plantCount()) {
        engine::log("%s: no plant %d in %s, plant 1 stands in", series().layerClass, int(plantType),
                    AppPreference::getOptionName(option_));
        plantType = PlantType(0);
    }
    // Undone by removeDelegate in onExit; without that the dispatcher would still hold a layer
    // that has left.
    engine::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    // The two sequences run side by side, so the control buttons arrive about 1 second after the
    // prompt starts.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kEnterFinishedDelay),
        engine::CallFunc::create([this](engine::Node* target) { enterFinished(target); }),
    }));
    runAction(engine::Sequence::create({
        engine::CallFunc::create([this](engine::Node* target) { plantRead(target); }),
        engine::DelayTime::create(kPromptAfterReading),
        engine::CallFunc::create([this](engine::Node* target) { afterPlantRead(target); }),
    }));
    // The sheets come before the create calls, which ask for frames by name, home1.png among them.
    // Null places in the row are skipped.
    for (const char* sheet : series().sheets)
        if (sheet) engine::SpriteFrameCache::shared()->addSpriteFramesWithFile(sheet);

    createPen();
    createHanzi();
    createGrowUps();
    createMainMenu();
    creatSwitchBt();
    createWikiView();
    engine::log("%s: plant %d of %s ready", series().layerClass, plantNumber(),
                AppPreference::getOptionName(option_));
}

void PlayLayer::onExit() {
    AudioManager::shareInstance()->stopSoundEffect(voiceSoundId);
    unLoadSound();
    engine::Director::shared()->getTouchDispatcher()->removeDelegate(this);
    ContentLayer::onExit();
}

void PlayLayer::enterFinished(engine::Node* node) {
    createControlBt();
}

void PlayLayer::createHanzi() {
    wordPanel().createCharacters(*this);
}

void PlayLayer::createGrowUps() {
    plantBox_.create();
}

void PlayLayer::createMainMenu() {
    engine::MenuItem* home = ButtonItem::itemFromNormalImage("home1.png", "home2.png", kResourceTypeFrame,
                                                             this, &ContentLayer::homeClickHandler);
    home->setAnchorPoint({0, 1});
    home->setPosition(kHomeTopLeft);
    engine::Menu* menu = engine::Menu::create({home});
    menu->setPosition(0, 0);
    wordPanel().createLabels(*this, menu);

    if (series().neighbours == kNeighboursFromFrame) {
        if (!prePlantItem) createPlantItem(series().lastSiblingIndex, series().plantCount(), series().half);
    } else {
        plantButtons().createOwnRing(menu, series().plantCount());
    }
    if (!series().flowerTools) toolBar().putBoxes();
    // Above the pen (z 1), which the third pinyin label may reach.
    addChild(menu, kMainMenuZ);
    if (series().flowerTools) {
        createTool();
    } else {
        toolBar().putFirstTools(this, series().layerClass);
        if (exception(kExceptionNoWateringCan)) toolBar().hideLowerSlot();
    }
}

void PlayLayer::createTool() {
    ToolBar& tools = toolBar();
    // GrowthControls can run this later too, so the old boxes and tools have to come off first;
    // otherwise the new ones would be laid over them.
    tools.takeOff(upperBox.get());
    tools.takeOff(lowerBox.get());
    tools.takeOff(propSprite1.get());
    tools.takeOff(propSprite2.get());
    tools.putBoxes();
    tools.putFirstTools(this, series().layerClass);
    if (exception(kExceptionNoWateringCan)) tools.hideLowerSlot();
}

void PlayLayer::createWikiView() {
    wikiPanel().create(*this);
}

void PlayLayer::unLoadSound() {
    // A category switch has already made the next series current: these are this layer's own voices.
    AudioManager* audio = AudioManager::shareInstance();
    const int n = plantNumber();
    SoundName name;
    // The names in both languages are unloaded, because the pinyin and English labels can play
    // either one whatever the current language is.
    std::snprintf(name, sizeof name, "word_%d_en.mp3", n);
    audio->unloadSoundEffect(option_, name);
    std::snprintf(name, sizeof name, "wiki_%d.mp3", n);
    audio->unloadSoundEffect(option_, name);
    std::snprintf(name, sizeof name, "w_%d.mp3", n);
    audio->unloadSoundEffect(option_, name);
    // playGrowFinishEffect plays prompt stage + 1, so 1 to 7 covers stages 0 to 6.
    for (int k = 1; k <= 7; ++k) audio->unloadSoundEffect(option_, promptName(k).c_str());
}

void PlayLayer::plantRead(engine::Node* sender) {
    SoundName name;
    if (isChinese())
        std::snprintf(name, sizeof name, "w_%d.mp3", plantNumber());
    else
        std::snprintf(name, sizeof name, "word_%d_en.mp3", plantNumber());
    voiceSoundId = AudioManager::shareInstance()->playSoundEffect(option_, name);
}

void PlayLayer::afterPlantRead(engine::Node* sender) {
    // The delay may run out after recyleResources has silenced everything; without this test the
    // prompt would start over the leaving screen.
    if (leaving_) return;
    AudioManager::shareInstance()->playBackgroundMusic(option_, promptName(1).c_str(), false);
}

// ---- Leaving ----------------------------------------------------------------------------------

void PlayLayer::recyleResources(SceneType type, const char* event) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    // Both flags are set before the next scene is asked for, so a callback that still arrives
    // finds the layer leaving.
    isGrowFinished = true;
    leaving_ = true;
    DataCenter::shareInstance()->sendUmengEvent(event ? event : "");
    AppManager::shareInstance()->runSceneWithId(type);
}

// An own-ring series returns a bare frame name and ignores otherSeries; a paired one returns a
// file path, in the sibling's folder when otherSeries is not 0. The text belongs to an engine
// string the caller does not hold, so PlantButtons copies it before asking for the next name.
const char* PlayLayer::getPlantIconName(int index, int otherSeries) {
    const bool ownRing = series().neighbours == kNeighboursOwnRing;
    const PlantOption shown = (otherSeries && !ownRing) ? siblingSeries(option_) : option_;
    const PlantEntry* entry = findPlantOfSeries(shown, PlantType(index));
    if (!entry) {
        engine::log("%s: no icon for plant %d of %s", series().layerClass, index + 1,
                    AppPreference::getOptionName(shown));
        return "";
    }
    if (ownRing)
        return engine::String::createWithFormat("%s_anniu.png", stemsJoined(*entry).c_str())->getCString();
    return engine::String::createWithFormat("Images/%s/mainPlay/%s_anniu.png",
                                            AppPreference::getOptionName(shown), stemsJoined(*entry).c_str())
        ->getCString();
}

void PlayLayer::showNeighbourButtons(bool shown) {
    plantButtons().show(shown, series().layerClass);
}

// ---- What the parts read of the plant ---------------------------------------------------------

const PlantEntry* PlayLayer::word() const {
    return findPlantOfSeries(option_, plantType);
}

const PlantException* PlayLayer::exception(PlantExceptionKind kind, int stage) const {
    return findPlantException(option_, int(plantType), kind, stage);
}

ToolKind PlayLayer::harvestTool() const {
    const PlantException* own = exception(kExceptionHarvestTool);
    return own ? own->tool : series().harvestTool;
}

// The same Images folder is used in both places. The save path is joined on without a separator,
// so it must bring its own.
std::string PlayLayer::plantFolder() const {
    const std::string seriesFolder = std::string("Images/") + AppPreference::getOptionName(option_) + "/";
    return picturesShipWithApp(option_, int(plantType))
               ? seriesFolder
               : DataCenter::shareInstance()->getSavePath() + seriesFolder;
}

// For a stem "ab_cd" this ends in "abcd/ab_cd"; the caller adds the picture's number.
std::string PlayLayer::picturePrefix(const std::string& stem) const {
    return plantFolder() + withoutUnderscores(stem) + "/" + stem;
}

// k = 3 with variant 2 gives "p_3_2_", the language text and ".mp3". A plant without an entry uses
// variant 1. snprintf would cut a name of more than 29 characters.
std::string PlayLayer::promptName(int k) const {
    const PlantEntry* plantWord = word();
    SoundName name;
    std::snprintf(name, sizeof name, "p_%d_%d_%s.mp3", k, plantWord ? plantWord->promptVariant : 1,
                  DataCenter::shareInstance()->getLangStr());
    return name;
}

// ---- Touches and the growth sequence ----------------------------------------------------------

bool PlayLayer::touchBegan(engine::Touch* touch) {
    // The pen is tested ahead of the growth, so the board opens even while a tool is at work.
    if (!leaving_ && touch && pen().isUnder(designPointOf(*touch))) {
        openPracticeBoard();
        return true;
    }
    if (series().logsTouchDiagnostics) growth_.logTouchDiagnostics();
    if (growth_.isBusy()) return true;
    if (series().logsTouchDiagnostics) engine::log("如果动画还未完成，点击无效");
    growth_.touchAt(designPointOf(*touch));
    return true;
}

void PlayLayer::autoMove(Props* tool) {
    growth_.autoMove(tool);
}

void PlayLayer::autoMoveFinished(engine::Node* node) {
    growth_.autoMoveFinished();
}

void PlayLayer::checkResponse(Props* tool) {
    growth_.checkResponse(tool);
}

void PlayLayer::propsDoingFinished() {
    growth_.toolDone();
}

void PlayLayer::resetProps() {
    growth_.resetProps();
}

void PlayLayer::onPropMoveFinished(engine::Node* landed) {
    growth_.onPropMoveFinished(landed);
}

void PlayLayer::afterPlantGrowFinished() {
    growth_.stageReached();
}

void PlayLayer::growupFinish() {
    growth_.growupFinish();
}

void PlayLayer::playGrowFinishEffect(int stage) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopSoundEffect(voiceSoundId);
    voiceSoundId = audio->playSoundEffect(option_, promptName(stage + 1).c_str());
}

// ---- The practice board -----------------------------------------------------------------------

void PlayLayer::wordTouched(const WordSprite* sprite) {
    const int index = wordPanel().indexOf(sprite);
    // A sprite that is not one of the panel's gives a negative index, and the pen is not told of
    // it.
    if (index >= 0) pen().characterTouched(index);
}

void PlayLayer::openPracticeBoard() {
    if (pen().board()) return;
    if (!pen().open(wordPanel().framePrefixes(), isChinese(), this))
        engine::log("%s: no character to practise", series().layerClass);
}

void PlayLayer::practiceCharacterWritten(int index, const std::string& character) {
    // The record is saved even when the panel has no character at this index to read aloud.
    if (WordSprite* written = wordPanel().character(index)) written->readSound();
    GardenProgress::recordWritten(DataCenter::shareInstance()->getSavePath(), character);
}

void PlayLayer::practiceBoardClosed() {
    pen().closed();
}

void PlayLayer::keyBackClicked() {
    if (PracticeBoard* board = pen().board()) {
        board->close();
        return;
    }
    ContentLayer::keyBackClicked();
}

void PlayLayer::toConfirm() {
    if (pen().board()) return;
    ContentLayer::toConfirm();
}

// ---- The panels' readings ---------------------------------------------------------------------

void PlayLayer::readName(const char* format) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopSoundEffect(voiceSoundId);
    SoundName name;
    // The format must hold exactly one %d. With plantType 4 the number is 5, so "w_%d.mp3" becomes
    // "w_5.mp3".
    std::snprintf(name, sizeof name, format, plantNumber());
    voiceSoundId = audio->playSoundEffect(option_, name);
}

void PlayLayer::pinyinClickHandler(engine::Node* sender) {
    readName("w_%d.mp3");
    DataCenter::shareInstance()->sendUmengEvent("Pinyin");
}

// The sender is not used, so the remote control can pass null.
void PlayLayer::wordClickHandler(engine::Node* sender) {
    wordPanel().pulseEnglishLabel();
    readName("word_%d_en.mp3");
    DataCenter::shareInstance()->sendUmengEvent("English_read");
}

void PlayLayer::onWordClicked() {
    AudioManager::shareInstance()->stopSoundEffect(voiceSoundId);
    wordPanel().resetCharacters();
}

void PlayLayer::wikiTitleClickHandler(engine::Node* sender) {
    wikiPanel().chooseTab(*this, sender);
}

void PlayLayer::touchedWikiCall(int tag) {
    if (tag == kWikiTag) {
        rhymesClickHandler(nullptr);
    } else if (tag == kRhymeTag) {
        const PlantEntry* plantWord = word();
        // "sweet potato" becomes "sweet_potato", and the song file is "sweet_potato_song.mp3".
        const std::string song = DataCenter::replaceStr(plantWord ? plantWord->englishName : "", " ", "_", 1);
        WiKiClick((song + "_song.mp3").c_str());
    }
}

void PlayLayer::WiKiClick(const char* soundName) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    // Started after the stops, because stopBackgroundMusic would silence the song as well.
    audio->playBackgroundMusic(option_, soundName, false);
}

// Starts no sound itself; the series' panel row decides whether the event is sent.
void PlayLayer::rhymesClickHandler(engine::Node* sender) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    if (panelSeriesRow(option_).sendsEnglishWiki) DataCenter::shareInstance()->sendUmengEvent("English_WIKI");
}
