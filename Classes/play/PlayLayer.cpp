/*
 * Runs the play screen of one plant: once the entry transition is over it builds the word, plant,
 * buttons and tools, and a touch then sends a tool flying to the plant. Landing, contact, the
 * tool's work, its flight home and the plant's growth follow one another through callbacks, until
 * afterPlantGrowFinished sets out the tools of the next stage. isGrowFinished is the gate they
 * share: checkResponse closes it on contact, afterPlantGrowFinished opens it again, and touches in
 * between start no tool. leaving_ makes late callbacks return early once recyleResources has begun
 * the scene change.
 */
#include "play/PlayLayer.h"

#include <cstdio>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/DesignSpace.h"
#include "commonClasses/Entity/PlantSprites.h"
#include "commonClasses/Entity/WordSprite.h"
#include "commonClasses/Entity/WormSprite.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/touch.h"
#include "engine/value.h"
#include "menu/GardenProgress.h"
#include "screens/ButtonItem.h"

namespace {

constexpr float kEnterFinishedDelay = 3.0f;
constexpr float kPromptAfterReading = 2.0f;
constexpr float kFlightSeconds = 0.5f;
constexpr int kMainMenuZ = 2;
constexpr float kReturnSpeed = 1000.0f;  // design units per second

// The tool boxes' top-left corners; the upper box is also the touch area of the replay sign.
constexpr float kBoxLeft = 1155.33f;
constexpr float kUpperBoxTop = 627.67f;
constexpr float kLowerBoxTop = 517.0f;
// The plant box, from whose top-left corner the pest is placed.
constexpr float kPlantBoxLeft = 397.0f;
constexpr float kPlantBoxTop = 642.0f;
constexpr float kPestSquare = 20.0f;
constexpr engine::Vec2 kToolAreaOrigin{736, 50};
constexpr float kPlantRectSize = 200.0f;
constexpr float kTallPlantRectHeight = 400.0f;
constexpr engine::Vec2 kPlantTopLeft{594, 648};

constexpr engine::Vec2 kPrePlantTopLeft{588.33f, 83};
constexpr engine::Vec2 kNextPlantTopLeft{1134.67f, 83};
constexpr engine::Vec2 kHomeTopLeft{9.33f, 689.33f};

using SoundName = char[30];

std::string withoutUnderscores(const std::string& text) {
    return DataCenter::replaceStr(text, "_", "", -1);
}

std::string stemsJoined(const PlantEntry& word) {
    std::string out;
    for (const char* stem : word.syllableStems) out += withoutUnderscores(stem);
    return out;
}

// A null tool and a tool that is no TableTool both fail the cast and give "tool", so log lines can
// use the result directly.
const char* toolName(const Props* tool) {
    const auto* made = dynamic_cast<const TableTool*>(tool);
    return made ? made->row().className : "tool";
}

bool isChinese() {
    return DataCenter::shareInstance()->language == 1;
}

}  // namespace

PlayLayer::PlayLayer(PlantOption option) : option_(option), series_(&seriesInfo(option)) {}

// The notification centre is shared, so an observer left registered could be called on a layer
// that no longer exists.
PlayLayer::~PlayLayer() {
    engine::NotificationCenter::shared()->removeAllObservers(this);
}

bool PlayLayer::init() {
    return ContentLayer::init();
}

// ---- Assembly ---------------------------------------------------------------------------------

void PlayLayer::onEnterTransitionDidFinish() {
    ContentLayer::onEnterTransitionDidFinish();
    // This must come first: the voice names, the picture folder and the neighbours' tags below are
    // all derived from plantType. Valid values run from 0 to plantCount() - 1.
    if (int(plantType) < 0 || int(plantType) >= series().plantCount()) {
        engine::log("%s: no plant %d in %s, plant 1 stands in", series().layerClass, int(plantType),
                    AppPreference::getOptionName(option_));
        plantType = PlantType(0);
    }
    engine::Director::shared()->getTouchDispatcher()->addTargetedDelegate(this, 0, false);
    // The two sequences run side by side: the plant's name is read at the start, the first prompt
    // follows after 2 s and the control buttons appear after 3 s.
    runAction(engine::Sequence::create({
        engine::DelayTime::create(kEnterFinishedDelay),
        engine::CallFunc::create([this](engine::Node* target) { enterFinished(target); }),
    }));
    runAction(engine::Sequence::create({
        engine::CallFunc::create([this](engine::Node* target) { plantRead(target); }),
        engine::DelayTime::create(kPromptAfterReading),
        engine::CallFunc::create([this](engine::Node* target) { afterPlantRead(target); }),
    }));
    // The sheets have to be in the frame cache before the methods below create sprites by frame
    // name. Null entries in the list are skipped.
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
    // The voice is stopped before unLoadSound drops the file it plays from.
    AudioManager::shareInstance()->stopSoundEffect(voiceSoundId);
    unLoadSound();
    engine::Director::shared()->getTouchDispatcher()->removeDelegate(this);
    ContentLayer::onExit();
}

void PlayLayer::enterFinished(engine::Node* node) {
    createControlBt();
}

// The index counts from 0: indices 0, 1 and 2 of vegetable1 are packaged, index 3 is not.
// plantFolder and stepToPlant share this test, so a plant that skips the picture check is also
// read from the packaged folder.
bool PlayLayer::isPackaged(PlantOption series, int index) {
    return series == kPlantOptionVegetable1 && index >= 0 && index <= 2;
}

// Both results end in the same series folder and a slash, so callers can append to them without
// knowing which root was chosen.
std::string PlayLayer::plantFolder() const {
    const std::string seriesFolder = std::string("Images/") + AppPreference::getOptionName(option_) + "/";
    return isPackaged(option_, int(plantType)) ? seriesFolder
                                               : DataCenter::shareInstance()->getSavePath() + seriesFolder;
}

// The folder name drops the underscores while the file prefix keeps them: the stem "a_b" gives
// "ab/a_b" below the plant folder.
std::string PlayLayer::picturePrefix(const std::string& stem) const {
    return plantFolder() + withoutUnderscores(stem) + "/" + stem;
}

void PlayLayer::createGrowUps() {
    const PlantEntry* entry = findPlantOfSeries(option_, plantType);
    const std::string stem = entry ? entry->pictureStem : "";
    if (!entry) engine::log("%s: plant %d is not in the catalogue", series().layerClass, plantNumber());
    const std::string base = plantFolder();
    const std::string imagePrefix = picturePrefix(stem);

    // The origin is handed to the sprite, and flightDestination and contactRect ask the sprite for
    // it later. A plant with a tool area of its own thus moves both the target and the contact
    // area.
    const PlantException* area = exception(kExceptionToolArea);
    const engine::Vec2 toolArea = area ? area->point : kToolAreaOrigin;

    plantSprite = makePlantSprite(option_);
    // The screen goes on without a plant here, which is why the later handlers test plantSprite
    // before using it.
    if (!plantSprite) return;
    plantSprite->nodeWithPlistName(base, imagePrefix, toolArea, pestPointOf(option_, int(plantType)));
    plantSprite->setAnchorPoint({0, 1});
    plantSprite->setPosition(kPlantTopLeft);
    plantSprite->delegate = this;
    addChild(plantSprite);
}

void PlayLayer::createMainMenu() {
    engine::MenuItem* home = ButtonItem::itemFromNormalImage("home1.png", "home2.png", kResourceTypeFrame,
                                                             this, &ContentLayer::homeClickHandler);
    home->setAnchorPoint({0, 1});
    home->setPosition(kHomeTopLeft);
    engine::Menu* menu = engine::Menu::create({home});
    menu->setPosition(0, 0);
    createWordLabels(menu);

    if (series().neighbours == kNeighboursFromFrame) {
        // The test keeps a second pair of buttons from being made when the previous-plant button
        // already exists.
        if (!prePlantItem) createPlantItem(series().lastSiblingIndex, series().plantCount(), series().half);
    } else {
        createOwnNeighbourButtons(menu);
    }
    if (!series().flowerTools) putToolBoxes();
    // Above the pen (z 1), which the third pinyin label may reach.
    addChild(menu, kMainMenuZ);
    // createTool puts the boxes itself, so the line above puts them for the other series alone;
    // otherwise the flower series would build them twice.
    if (series().flowerTools) {
        createTool();
    } else {
        putFirstTools();
        hideWateringCanWhereNone();
    }
}

// The neighbours form a closed ring within the series. With 10 plants, index 0 has 9 before it and
// 1 after it, and index 9 is followed by 0. stepTarget can therefore use the tags as they are.
void PlayLayer::createOwnNeighbourButtons(engine::Menu* menu) {
    const int d = int(plantType);
    const int last = series().plantCount() - 1;
    const int previous = d == 0 ? last : d - 1;
    const int next = d == last ? 0 : d + 1;
    // The longest icon name has 50 characters (vegetable2's bell pepper), so 50 and its end.
    char icon[51];
    // The name is copied at once because the returned pointer belongs to a string object this
    // layer does not hold. snprintf cuts a longer name to the buffer and still ends it with a
    // zero.
    std::snprintf(icon, sizeof icon, "%s", getPlantIconName(previous, 0));
    prePlantItem =
        ButtonItem::itemFromNormalImage(icon, kResourceTypeFrame, this, &ContentLayer::prePlantClickHandler);
    std::snprintf(icon, sizeof icon, "%s", getPlantIconName(next, 0));
    nextPlantItem =
        ButtonItem::itemFromNormalImage(icon, kResourceTypeFrame, this, &ContentLayer::nextPlantClickHandler);
    prePlantItem->setTag(previous);
    nextPlantItem->setTag(next);
    prePlantItem->setAnchorPoint({0, 1});
    nextPlantItem->setAnchorPoint({0, 1});
    prePlantItem->setPosition(kPrePlantTopLeft);
    nextPlantItem->setPosition(kNextPlantTopLeft);
    // Both stay hidden until the plant has reached its last stage and showNeighbourButtons is
    // called.
    prePlantItem->setVisible(false);
    nextPlantItem->setVisible(false);
    menu->addChild(prePlantItem);
    menu->addChild(nextPlantItem);
}

// Rebuilds both boxes and the first pair of tools. It serves the flower series' first set-up, when
// takeOff finds nothing to remove, and also stage 3 of plants with an early pest, whose pair was
// taken away at stage 2.
void PlayLayer::createTool() {
    takeOff(upperBox.get());
    takeOff(lowerBox.get());
    takeOff(propSprite1.get());
    takeOff(propSprite2.get());
    putToolBoxes();
    putFirstTools();
    hideWateringCanWhereNone();
}

void PlayLayer::unLoadSound() {
    // A category switch has already made the next series current: these are this layer's own voices.
    AudioManager* audio = AudioManager::shareInstance();
    const int n = plantNumber();
    SoundName name;
    std::snprintf(name, sizeof name, "word_%d_en.mp3", n);
    audio->unloadSoundEffect(option_, name);
    std::snprintf(name, sizeof name, "wiki_%d.mp3", n);
    audio->unloadSoundEffect(option_, name);
    std::snprintf(name, sizeof name, "w_%d.mp3", n);
    audio->unloadSoundEffect(option_, name);
    // Prompt 1 opens the game and reaching stage s plays prompt s + 1, so number 7 belongs to
    // stage 6. A further stage with a voice needs a higher bound here.
    for (int k = 1; k <= 7; ++k) {
        formatPrompt(name, k);
        audio->unloadSoundEffect(option_, name);
    }
}

void PlayLayer::plantRead(engine::Node* sender) {
    SoundName name;
    if (isChinese())
        std::snprintf(name, sizeof name, "w_%d.mp3", plantNumber());
    else
        std::snprintf(name, sizeof name, "word_%d_en.mp3", plantNumber());
    // The id is kept so that the next prompt, a restart or onExit can stop this voice.
    voiceSoundId = AudioManager::shareInstance()->playSoundEffect(option_, name);
}

// This may fire after recyleResources has stopped the music, and without the leaving_ test the
// prompt would start again during the scene change. It plays on the music channel, so voiceSoundId
// still names the plant's voice.
void PlayLayer::afterPlantRead(engine::Node* sender) {
    if (leaving_) return;
    SoundName name;
    formatPrompt(name, 1);
    AudioManager::shareInstance()->playBackgroundMusic(option_, name, false);
}

// ---- Leaving and the panels' handlers ---------------------------------------------------------

void PlayLayer::recyleResources(SceneType type, const char* event) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopAllEffects();
    audio->stopBackgroundMusic();
    // Both flags are set before the scene change because callbacks already under way can still
    // arrive. Either one makes afterPlantGrowFinished return at once.
    isGrowFinished = true;
    leaving_ = true;
    DataCenter::shareInstance()->sendUmengEvent(event ? event : "");
    AppManager::shareInstance()->runSceneWithId(type);
}

// A non-zero otherSeries asks for the sibling's plant, but a series with its own ring ignores it,
// since its neighbours never leave the series. The result points into a string object made here,
// so a caller that needs it for longer has to copy it.
const char* PlayLayer::getPlantIconName(int index, int otherSeries) {
    const bool ownRing = series().neighbours == kNeighboursOwnRing;
    const PlantOption shown = (otherSeries && !ownRing) ? siblingSeries(option_) : option_;
    const PlantEntry* word = findPlantOfSeries(shown, PlantType(index));
    if (!word) {
        engine::log("%s: no icon for plant %d of %s", series().layerClass, index + 1,
                    AppPreference::getOptionName(shown));
        return "";
    }
    if (ownRing)
        return engine::String::createWithFormat("%s_anniu.png", stemsJoined(*word).c_str())->getCString();
    return engine::String::createWithFormat("Images/%s/mainPlay/%s_anniu.png",
                                            AppPreference::getOptionName(shown), stemsJoined(*word).c_str())
        ->getCString();
}

// ---- Geometry of the growth -------------------------------------------------------------------

const PlantException* PlayLayer::exception(PlantExceptionKind kind, int stage) const {
    return findPlantException(option_, int(plantType), kind, stage);
}

// A plant's own row wins over the tool of its series.
ToolKind PlayLayer::harvestTool() const {
    const PlantException* own = exception(kExceptionHarvestTool);
    return own ? own->tool : series().harvestTool;
}

// Flight target, contact area, the removal of the worm and the choice of the next tools all
// compare with this stage, so an early pest moves them together from 3 to 2.
int PlayLayer::pestStage() const {
    return exception(kExceptionEarlyPest) ? 2 : 3;
}

// The pest point is measured from the plant box's top-left corner with y downwards, while the
// layer's y runs upwards. A pest point of (100, 50) gives (397 + 100, 642 - 50) = (497, 592).
engine::Vec2 PlayLayer::pestPosition() const {
    const engine::Vec2 p = plantSprite ? plantSprite->getPestPoint() : engine::Vec2{};
    return {kPlantBoxLeft + p.x, kPlantBoxTop - p.y};
}

// The target is the top-right corner of the matching contactRect. From the origin (736, 50) that
// is (936, 250) below stage 4 and (936, 450) from stage 4 on. At the pest stage it is the corner
// of the pest's 20-unit square, and a flight exception for that stage is not looked at.
engine::Vec2 PlayLayer::flightDestination(int stage) const {
    if (stage == pestStage()) {
        const engine::Vec2 w = pestPosition();
        return {w.x + kPestSquare, w.y};
    }
    const engine::Vec2 origin = plantSprite ? plantSprite->getToolAreaOrigin() : kToolAreaOrigin;
    if (const PlantException* own = exception(kExceptionFlight, stage)) return origin + own->point;
    if (stage < 4) return {origin.x + kPlantRectSize, origin.y + kPlantRectSize};
    return {origin.x + kPlantRectSize, origin.y + kTallPlantRectHeight};
}

// pestPosition is the top-left corner of the pest's square, hence the subtraction to reach the
// bottom edge. Flight exceptions do not shift this area, so their point must still bring the tool
// into contact with it; without contact checkResponse starts no growth.
engine::Rect PlayLayer::contactRect(int stage) const {
    if (stage == pestStage()) {
        const engine::Vec2 w = pestPosition();
        return {w.x, w.y - kPestSquare, kPestSquare, kPestSquare};
    }
    const engine::Vec2 origin = plantSprite ? plantSprite->getToolAreaOrigin() : kToolAreaOrigin;
    return {origin.x, origin.y, kPlantRectSize, stage < 4 ? kPlantRectSize : kTallPlantRectHeight};
}

// Gives the centre at which the tool's top-left corner meets that of its box. A tool of 80 by 60
// rests at (1195.33, 597.67) in the upper slot and at (1195.33, 487) in the lower one.
engine::Vec2 PlayLayer::homePoint(const engine::Size& toolSize, bool upperSlot) {
    return {kBoxLeft + toolSize.width / 2, (upperSlot ? kUpperBoxTop : kLowerBoxTop) - toolSize.height / 2};
}

// ---- Tools on screen --------------------------------------------------------------------------

engine::Sprite* PlayLayer::makeToolBox(bool upperSlot) {
    engine::Sprite* box = engine::Sprite::createWithSpriteFrameName("bg_prop.png");
    box->setAnchorPoint({0, 1});
    box->setPosition(kBoxLeft, upperSlot ? kUpperBoxTop : kLowerBoxTop);
    return box;
}

void PlayLayer::putToolBoxes() {
    upperBox = makeToolBox(true);
    lowerBox = makeToolBox(false);
    addChild(upperBox.get());
    addChild(lowerBox.get());
}

// The slot is not cleared and goes on holding the removed node. A filled slot therefore does not
// mean a visible tool, and callers have to ask isOnScreen.
void PlayLayer::takeOff(engine::Node* node) {
    if (isOnScreen(node)) removeChild(node, true);
}

// The previous tool is not removed here: take it off first, or it stays on the layer with no slot
// pointing to it. When no tool can be made, the slot keeps its old content.
void PlayLayer::putTool(engine::RefPtr<Props>& slot, ToolKind kind, bool upperSlot) {
    Props* tool = makeTool(kind);
    if (!tool) {
        engine::log("%s: tool %s could not be made", series().layerClass, toolRow(kind).className);
        return;
    }
    tool->delegate = this;
    tool->setPosition(homePoint(tool->getContentSize(), upperSlot));
    addChild(tool);
    slot = tool;
    engine::log("%s: %s in the %s slot", series().layerClass, toolRow(kind).className,
                upperSlot ? "upper" : "lower");
}

void PlayLayer::putFirstTools() {
    // propSprite1 belongs to the upper box and propSprite2 to the lower one; resetProps relies on
    // this when it works out where each flies home to.
    putTool(propSprite1, kToolHuafei, true);
    putTool(propSprite2, kToolShuihu, false);
}

// Call this after the boxes and tools are in place, since it hides the present ones. A hidden can
// also fails the visibility test in touchesTool, so it cannot be sent off.
void PlayLayer::hideWateringCanWhereNone() {
    if (!exception(kExceptionNoWateringCan)) return;
    if (propSprite2) propSprite2->setVisible(false);
    if (lowerBox) lowerBox->setVisible(false);
}

void PlayLayer::setUpPest() {
    propToUp();
    takeOff(lowerBox.get());
    takeOff(propSprite2.get());
    takeOff(propSprite1.get());
    putTool(propSprite1, kToolShachongji, true);
    WormSprite* worm = WormSprite::create();
    // The tool is already in its slot, and the contact area does not depend on the worm, so the
    // stage can still be played without it.
    if (!worm) return;
    const engine::Vec2 w = pestPosition();
    worm->setPosition(w);
    // propsDoingFinished finds the worm by this tag. The replay sign reuses the tag, which works
    // because the worm is removed at the pest stage, before the sign appears.
    worm->setTag(kPestTag);
    worm->runWormAnimate();
    addChild(worm);
    engine::log("%s: pest at (%.2f, %.2f)", series().layerClass, w.x, w.y);
}

void PlayLayer::showReplaySign() {
    // propSprite1 has been taken off by now, but its slot still holds it, so its size puts the
    // sign where the tool stood.
    const engine::Size toolSize = propSprite1 ? propSprite1->getContentSize() : engine::Size{};
    engine::Sprite* sign = engine::Sprite::createWithSpriteFrameName("chongwan.png");
    const engine::Vec2 at = homePoint(toolSize, true);
    sign->setPosition(at);
    sign->setTag(kPestTag);
    addChild(sign);
    engine::log("%s: replay sign at (%.2f, %.2f)", series().layerClass, at.x, at.y);
}

// In the log, -1 can mean a missing button, but also the real tag of a previous button that leads
// to the sibling series.
void PlayLayer::showNeighbourButtons(bool shown) {
    if (prePlantItem) prePlantItem->setVisible(shown);
    if (nextPlantItem) nextPlantItem->setVisible(shown);
    engine::log("%s: neighbour buttons %s (previous %d, next %d)", series().layerClass,
                shown ? "shown" : "hidden", prePlantItem ? prePlantItem->getTag() : -1,
                nextPlantItem ? nextPlantItem->getTag() : -1);
}

// ---- Touches ----------------------------------------------------------------------------------

void PlayLayer::logTouchDiagnostics() const {
    auto touched = [](const engine::RefPtr<Props>& tool) {
        return tool && tool->getState() == kPropStateTouched;
    };
    engine::log("设置 !isGrowFinished ＝%d ", int(!isGrowFinished));
    engine::log("(propSprite1->getState() == kPropStateTouched) ＝%d ", int(touched(propSprite1)));
    engine::log("(propSprite2->getState() == kPropStateTouched) ＝%d ", int(touched(propSprite2)));
}

// isOnScreen comes first and shields the calls after it from an empty slot. A tool that is faded,
// hidden, in flight or at work does not react.
bool PlayLayer::touchesTool(Props* tool, const engine::Vec2& point) const {
    return isOnScreen(tool) && tool->getOpacity() == 255 && tool->isVisible() &&
           tool->getState() == kPropStateNormal && tool->boundingBox().containsPoint(point);
}

bool PlayLayer::touchBegan(engine::Touch* touch) {
    // The pen is tested ahead of the growth gate, so the board can be opened while a tool is out
    // or the plant is growing.
    if (!leaving_ && touch && isOnScreen(penSprite) &&
        penSprite->boundingBox().containsPoint(designPointOf(*touch))) {
        openPracticeBoard();
        return true;
    }
    if (series().logsTouchDiagnostics) logTouchDiagnostics();
    // A removed tool can still be held in the touched state by its slot; without isOnScreen it
    // would go on blocking touches.
    auto flying = [this](const engine::RefPtr<Props>& tool) {
        return isOnScreen(tool.get()) && tool->getState() == kPropStateTouched;
    };
    // One tool at a time: while one is out, or between contact and the end of the growth, the
    // touch is accepted but has no effect.
    if (leaving_ || !isGrowFinished || flying(propSprite1) || flying(propSprite2)) return true;
    if (series().logsTouchDiagnostics) engine::log("如果动画还未完成，点击无效");

    const engine::Vec2 point = designPointOf(*touch);

    if (touchesTool(propSprite1.get(), point))
        autoMove(propSprite1.get());
    else if (touchesTool(propSprite2.get(), point))
        autoMove(propSprite2.get());

    // At the last stage the tools have been taken off, so a touch on the upper box means the
    // replay sign.
    if (plantSprite && plantSprite->getStage() == PlantSprite::kLastStage && upperBox &&
        upperBox->boundingBox().containsPoint(point))
        restartPlant();
    return true;
}

void PlayLayer::restartPlant() {
    engine::log("%s: plant %d starts again", series().layerClass, plantNumber());
    plantSprite->resetSelf();
    AudioManager* audio = AudioManager::shareInstance();
    // The old voice is stopped first so that it does not overlap the prompt, whose id then
    // replaces it.
    audio->stopSoundEffect(voiceSoundId);
    SoundName name;
    formatPrompt(name, 1);
    voiceSoundId = audio->playSoundEffect(option_, name);
    removeChildByTag(kPestTag);
    // The lower box was taken off on the way through the stages, while an upper box has stayed, so
    // just the lower one is made anew.
    takeOff(lowerBox.get());
    lowerBox = makeToolBox(false);
    addChild(lowerBox.get());
    putFirstTools();
    showNeighbourButtons(series().keepsNeighboursOnReplay);
}

// ---- The growth sequence ----------------------------------------------------------------------

void PlayLayer::autoMove(Props* tool) {
    const int stage = plantSprite ? plantSprite->getStage() : 0;
    const engine::Vec2 destination = flightDestination(stage);
    engine::log("%s: %s flies to (%.2f, %.2f) at stage %d", series().layerClass, toolName(tool),
                destination.x, destination.y, stage);
    // The state has to be set before the flight starts: setting a state stops the tool's actions
    // and would cancel the movement.
    tool->setState(kPropStateTouched);
    tool->runAction(engine::Sequence::create({
        engine::MoveTo::create(kFlightSeconds, destination),
        engine::CallFunc::create(engine::weakCallback(this, &PlayLayer::autoMoveFinished)),
    }));
}

void PlayLayer::autoMoveFinished(engine::Node* node) {
    // Only tools on their way out: one flying home may still cross the plant and must not restart.
    auto arriving = [this](const engine::RefPtr<Props>& tool) {
        return isOnScreen(tool.get()) && tool->getState() == kPropStateTouched;
    };
    // Both slots are asked because the landed node is not looked at. touchBegan lets one tool out
    // at a time, so at most one of them passes.
    if (arriving(propSprite1)) checkResponse(propSprite1.get());
    if (arriving(propSprite2)) checkResponse(propSprite2.get());
}

void PlayLayer::checkResponse(Props* tool) {
    if (!isGrowFinished || leaving_ || !plantSprite) return;
    if (!tool->checkContact(contactRect(plantSprite->getStage()))) return;
    // The gate closes on contact alone, so a miss leaves it open. afterPlantGrowFinished does its
    // work only when it finds the gate closed.
    isGrowFinished = false;
    engine::log("%s: %s works at stage %d", series().layerClass, toolName(tool), plantSprite->getStage());
}

void PlayLayer::propsDoingFinished() {
    if (leaving_ || !plantSprite) return;
    // resetProps goes first because it sets the returnDuration passed to growUpAnim below. It and
    // the pest test also need the stage the tool has just worked at, before the plant grows on.
    resetProps();
    if (plantSprite->getStage() == pestStage()) removeChildByTag(kPestTag);
    plantSprite->growUpAnim(returnDuration);
}

void PlayLayer::resetProps() {
    auto sendHome = [this](Props* tool, bool upperSlot) {
        if (!isOnScreen(tool) || tool->getState() == kPropStateNormal) return;
        const engine::Vec2 home = homePoint(tool->getContentSize(), upperSlot);
        // The time follows from the distance, so 500 units take 0.5 s, whereas the flight out
        // takes 0.5 s at any distance. If both tools are sent home, the lower one's time is the
        // one kept.
        returnDuration = tool->getPosition().distance(home) / kReturnSpeed;
        tool->runAction(engine::Sequence::create({
            engine::MoveTo::create(returnDuration, home),
            engine::CallFunc::create(engine::weakCallback(this, &PlayLayer::onPropMoveFinished)),
        }));
    };
    sendHome(propSprite1.get(), true);
    // From stage 3 on the lower tool is not sent home: the pest set-up has already taken it off,
    // or, after an early pest, the stage 4 branch does so.
    if (plantSprite && plantSprite->getStage() <= 2) sendHome(propSprite2.get(), false);
}

void PlayLayer::onPropMoveFinished(engine::Node* landed) {
    // Setting a state stops the tool's actions: a tool on its way out or at work is left alone.
    auto rest = [this, landed](Props* tool) {
        if (!isOnScreen(tool)) return;
        // A tool in the doing state without a running action counts as idle, so it returns to
        // normal when the other one lands.
        const bool busy = tool->getState() == kPropStateTouched ||
                          (tool->getState() == kPropStateDoing && tool->getNumberOfRunningActions() > 0);
        if (tool == landed) engine::log("%s: %s is home", series().layerClass, toolName(tool));
        if (tool == landed || !busy) tool->setState(kPropStateNormal);
    };
    rest(propSprite1.get());
    rest(propSprite2.get());
}

// s is the stage just reached, and a repeated call is turned away by the open gate. The order of
// the branches matters: the pest stage comes first, then the early-pest cases, which would
// otherwise fall into the plain ones. Usually 3 brings the pest, 4 and 5 one new tool each and the
// last stage the replay sign; with an early pest, 2 brings the pest and 3 a fresh pair.
void PlayLayer::afterPlantGrowFinished() {
    if (isGrowFinished || leaving_ || !plantSprite) return;
    const int s = plantSprite->getStage();
    playGrowFinishEffect(s);
    const bool earlyPest = exception(kExceptionEarlyPest) != nullptr;
    // Flower series harvest at stage 4 and finish at stage 5; the others use the hand at stage 4
    // and harvest at stage 5.
    const ToolKind stage4Tool = series().flowerTools ? harvestTool() : kToolHand;

    if (s == pestStage()) {
        // Without a pest the upper tool stays in its slot and does the work of this stage.
        if (exception(kExceptionNoPest)) {
            takeOff(lowerBox.get());
            takeOff(propSprite2.get());
        } else {
            setUpPest();
        }
    } else if (earlyPest && s == 3) {
        createTool();
    } else if (earlyPest && s == 4) {
        propToUp();
        takeOff(lowerBox.get());
        takeOff(propSprite2.get());
        takeOff(propSprite1.get());
        putTool(propSprite1, stage4Tool, true);
    } else if (s == 4) {
        takeOff(propSprite1.get());
        putTool(propSprite1, stage4Tool, true);
    } else if (s == 5) {
        takeOff(propSprite1.get());
        if (series().flowerTools)
            growupFinish();
        else
            putTool(propSprite1, harvestTool(), true);
    } else if (s == PlantSprite::kLastStage) {
        takeOff(propSprite1.get());
        showReplaySign();
        showNeighbourButtons(true);
        rememberHarvest();
    }
    // The gate opens last, when the tools for the new stage are in place.
    isGrowFinished = true;
    if (series().logsTouchDiagnostics) engine::log("设置 是否动画结束 ");
}

void PlayLayer::growupFinish() {
    showReplaySign();
    showNeighbourButtons(true);
    // Flower series end here straight from stage 5. touchBegan accepts a replay at the last stage
    // alone, so without this the sign would not respond.
    if (plantSprite) plantSprite->setStage(PlantSprite::kLastStage);
    rememberHarvest();
}

void PlayLayer::rememberHarvest() {
    GardenProgress::recordGrown(DataCenter::shareInstance()->getSavePath(), option_, int(plantType));
}

// ---- The practice board -----------------------------------------------------------------------

void PlayLayer::wordTouched(const WordSprite* sprite) {
    const WordSprite* characters[] = {wordSprite1, wordSprite2, wordSprite3};
    // The null test matters: empty character slots are null and would match a null sprite. A
    // sprite that is none of the three leaves the previous choice in place.
    for (int k = 0; k < 3; ++k)
        if (sprite && characters[k] == sprite) lastTouchedCharacter_ = k;
}

void PlayLayer::openPracticeBoard() {
    // One board at a time; practiceBoardClosed clears the pointer and so allows the next one.
    if (practiceBoard_) return;
    std::vector<std::string> prefixes;
    for (WordSprite* character : {wordSprite1, wordSprite2, wordSprite3})
        if (character && int(prefixes.size()) < characterCount)
            prefixes.push_back(character->getFramePrefix());
    if (prefixes.empty()) {
        engine::log("%s: no character to practise", series().layerClass);
        return;
    }
    practiceBoard_ = PracticeBoard::create(prefixes, lastTouchedCharacter_, isChinese(), this);
    if (practiceBoard_) addChild(practiceBoard_, PracticeBoard::kZOrder, PracticeBoard::kTag);
}

void PlayLayer::practiceCharacterWritten(int index, const std::string& character) {
    WordSprite* characters[] = {wordSprite1, wordSprite2, wordSprite3};
    // An index outside 0 to 2, or an empty slot, skips the sound, but the written character is
    // still recorded.
    if (index >= 0 && index < 3 && characters[index]) characters[index]->readSound();
    GardenProgress::recordWritten(DataCenter::shareInstance()->getSavePath(), character);
}

void PlayLayer::practiceBoardClosed() {
    // A pointer left set would keep the board from opening again and send the back key to a closed
    // board.
    practiceBoard_ = nullptr;
}

void PlayLayer::keyBackClicked() {
    // The first press closes the board, and the next one reaches the layer's own handling.
    if (practiceBoard_) {
        practiceBoard_->close();
        return;
    }
    ContentLayer::keyBackClicked();
}

void PlayLayer::toConfirm() {
    if (practiceBoard_) return;
    ContentLayer::toConfirm();
}

// The array reference keeps sizeof at 30; with a plain pointer it would be the size of the
// pointer, and names would be cut. For k = 4 and variant 2 the name starts with "p_4_2_", followed
// by the language. A plant without a word entry uses variant 1.
void PlayLayer::formatPrompt(char (&name)[30], int k) const {
    const PlantEntry* plantWord = word();
    std::snprintf(name, sizeof name, "p_%d_%d_%s.mp3", k, plantWord ? plantWord->promptVariant : 1,
                  DataCenter::shareInstance()->getLangStr());
}

// Reaching stage 3 plays prompt 4, because number 1 is the opening prompt. The running voice is
// stopped first, so two prompts do not overlap.
void PlayLayer::playGrowFinishEffect(int stage) {
    AudioManager* audio = AudioManager::shareInstance();
    audio->stopSoundEffect(voiceSoundId);
    SoundName name;
    formatPrompt(name, stage + 1);
    voiceSoundId = audio->playSoundEffect(option_, name);
}
