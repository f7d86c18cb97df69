/*
 * Runs the growth of a plant as a chain of steps linked by callbacks. touchAt() starts a tool's
 * flight, autoMoveFinished() tests the contact, and a hit clears isGrowFinished, which makes
 * isBusy() true. toolDone() sends the tools home and starts the plant's growth; stageReached()
 * then changes the tools for the new stage and sets the flag again. No state is kept here: the
 * flag, voice id and return time belong to the play layer, the tools to the tool bar and the plant
 * to the plant box.
 */
#include "play/GrowthControls.h"

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Entity/PlantSprite.h"
#include "commonClasses/Entity/Tools.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "menu/GardenProgress.h"
#include "play/PlantBox.h"
#include "play/PlayLayer.h"
#include "play/ToolBar.h"

namespace {

constexpr float kFlightSeconds = 0.5f;
constexpr float kReturnSpeed = 1000.0f;  // design units per second

const char* toolName(const Props* tool) {
    // The cast gives null for a null tool as well as for another kind of Props, so both are logged
    // as "tool".
    const auto* made = dynamic_cast<const TableTool*>(tool);
    return made ? made->row().className : "tool";
}

}  // namespace

void GrowthControls::logTouchDiagnostics() const {
    auto touched = [](const engine::RefPtr<Props>& tool) {
        return tool && tool->getState() == kPropStateTouched;
    };
    engine::log("设置 !isGrowFinished ＝%d ", int(!play_.isGrowFinished));
    engine::log("(propSprite1->getState() == kPropStateTouched) ＝%d ", int(touched(tools_.propSprite1)));
    engine::log("(propSprite2->getState() == kPropStateTouched) ＝%d ", int(touched(tools_.propSprite2)));
}

bool GrowthControls::isBusy() const {
    return play_.isLeaving() || !play_.isGrowFinished || tools_.isFlying(tools_.propSprite1) ||
           tools_.isFlying(tools_.propSprite2);
}

// Does not ask isBusy() itself, so the caller has to do that first. When both tools lie under the
// point, the upper one flies.
void GrowthControls::touchAt(const engine::Vec2& point) {
    if (tools_.touchesTool(tools_.propSprite1.get(), point))
        play_.autoMove(tools_.propSprite1.get());
    else if (tools_.touchesTool(tools_.propSprite2.get(), point))
        play_.autoMove(tools_.propSprite2.get());

    // At the last stage the whole upper box works as the replay button, not just the sign's
    // picture.
    PlantSprite* plant = plant_.plantSprite;
    if (plant && plant->getStage() == PlantSprite::kLastStage && tools_.upperBox &&
        tools_.upperBox->boundingBox().containsPoint(point))
        restartPlant();
}

void GrowthControls::restartPlant() {
    const SeriesInfo& series = play_.series();
    engine::log("%s: plant %d starts again", series.layerClass, play_.plantNumber());
    // Not checked for null here: touchAt(), the caller, has already made sure that there is a
    // plant.
    plant_.plantSprite->resetSelf();
    AudioManager* audio = AudioManager::shareInstance();
    // voiceSoundId holds a single id, so the old voice is stopped before the new one overwrites
    // it.
    audio->stopSoundEffect(play_.voiceSoundId);
    play_.voiceSoundId = audio->playSoundEffect(play_.getOption(), play_.promptName(1).c_str());
    plant_.removeMark();
    tools_.putLowerBox();
    tools_.putFirstTools(&play_, series.layerClass);
    play_.showNeighbourButtons(series.keepsNeighboursOnReplay);
}

void GrowthControls::autoMove(Props* tool) {
    const int stage = plant_.plantSprite ? plant_.plantSprite->getStage() : 0;
    const engine::Vec2 destination = plant_.flightDestination(stage);
    engine::log("%s: %s flies to (%.2f, %.2f) at stage %d", play_.series().layerClass, toolName(tool),
                destination.x, destination.y, stage);
    // The state must be set before the flight starts, because setting a state stops the tool's
    // running actions and would cancel the move.
    tool->setState(kPropStateTouched);
    tool->runAction(engine::Sequence::create({
        engine::MoveTo::create(kFlightSeconds, destination),
        engine::CallFunc::create(engine::weakCallback(&play_, &PlayLayer::autoMoveFinished)),
    }));
}

void GrowthControls::autoMoveFinished() {
    // Only tools on their way out: one flying home may still cross the plant and must not restart.
    if (tools_.isFlying(tools_.propSprite1)) play_.checkResponse(tools_.propSprite1.get());
    // If the first tool has just made contact, isGrowFinished is already false and checkResponse()
    // returns at once, so one growth step is started by one tool only.
    if (tools_.isFlying(tools_.propSprite2)) play_.checkResponse(tools_.propSprite2.get());
}

void GrowthControls::checkResponse(Props* tool) {
    PlantSprite* plant = plant_.plantSprite;
    if (!play_.isGrowFinished || play_.isLeaving() || !plant) return;
    if (!tool->checkContact(plant_.contactRect(plant->getStage()))) return;
    // From here until stageReached() the cleared flag blocks further contact checks and makes
    // isBusy() true. Without contact this line is not reached and the plant stays at its stage.
    play_.isGrowFinished = false;
    engine::log("%s: %s works at stage %d", play_.series().layerClass, toolName(tool), plant->getStage());
}

void GrowthControls::toolDone() {
    PlantSprite* plant = plant_.plantSprite;
    if (play_.isLeaving() || !plant) return;
    // Must come before growUpAnim(), because resetProps() works out the returnDuration that is
    // passed to it.
    play_.resetProps();
    // The plant has not grown yet, so getStage() is still the stage the tool worked at, and the
    // mark removed here is the pest.
    if (plant->getStage() == plant_.pestStage()) plant_.removeMark();
    plant->growUpAnim(play_.returnDuration);
}

void GrowthControls::resetProps() {
    auto sendHome = [this](Props* tool, bool upperSlot) {
        // A tool in the normal state is already at rest, and one that is off screen has nowhere to
        // return from.
        if (!tools_.isOnScreen(tool) || tool->getState() == kPropStateNormal) return;
        const engine::Vec2 home = ToolBar::homePoint(tool->getContentSize(), upperSlot);
        // The speed is fixed and the time follows from the distance: 500 units take 0.5 seconds.
        play_.returnDuration = tool->getPosition().distance(home) / kReturnSpeed;
        tool->runAction(engine::Sequence::create({
            engine::MoveTo::create(play_.returnDuration, home),
            engine::CallFunc::create(engine::weakCallback(&play_, &PlayLayer::onPropMoveFinished)),
        }));
    };
    sendHome(tools_.propSprite1.get(), true);
    // The lower tool is sent home only up to stage 2. When both tools fly, returnDuration keeps
    // this tool's time, because it is set last.
    if (plant_.plantSprite && plant_.plantSprite->getStage() <= 2) sendHome(tools_.propSprite2.get(), false);
}

void GrowthControls::onPropMoveFinished(engine::Node* landed) {
    // Setting a state stops the tool's actions: a tool on its way out or at work is left alone.
    auto rest = [this, landed](Props* tool) {
        if (!tools_.isOnScreen(tool)) return;
        // A tool in the Doing state counts as busy only while it still has actions running.
        const bool busy = tool->getState() == kPropStateTouched ||
                          (tool->getState() == kPropStateDoing && tool->getNumberOfRunningActions() > 0);
        if (tool == landed) engine::log("%s: %s is home", play_.series().layerClass, toolName(tool));
        // The tool that has landed may still carry the state of its trip, so it is put to rest
        // even if it looks busy.
        if (tool == landed || !busy) tool->setState(kPropStateNormal);
    };
    rest(tools_.propSprite1.get());
    rest(tools_.propSprite2.get());
}

void GrowthControls::setUpPest() {
    // The focus moves off the lower tool first, since the lower box and its tool are taken away
    // next.
    play_.propToUp();
    tools_.takeOff(tools_.lowerBox.get());
    tools_.takeOff(tools_.propSprite2.get());
    tools_.takeOff(tools_.propSprite1.get());
    tools_.putTool(tools_.propSprite1, kToolShachongji, true, &play_, play_.series().layerClass);
    plant_.addPest();
}

void GrowthControls::stageReached() {
    PlantSprite* plant = plant_.plantSprite;
    // Works only while a growth step is open. A repeated call for the same stage finds
    // isGrowFinished true again and does nothing.
    if (play_.isGrowFinished || play_.isLeaving() || !plant) return;
    const SeriesInfo& series = play_.series();
    const int s = plant->getStage();
    play_.playGrowFinishEffect(s);
    const bool earlyPest = play_.exception(kExceptionEarlyPest) != nullptr;
    // Flower series harvest at stage 4 and end at 5; the others get the hand at 4 and their
    // harvest tool at 5.
    const ToolKind stage4Tool = series.flowerTools ? play_.harvestTool() : kToolHand;
    auto putUpper = [this, &series](ToolKind kind) {
        tools_.putTool(tools_.propSprite1, kind, true, &play_, series.layerClass);
    };

    // Without exceptions, stages 1 and 2 match no branch and keep their tools, and 3 brings the
    // pest. With the early pest, 2 brings the pest, 3 a new set of tools, and 4 clears both slots
    // before the next tool. This test comes first, so the pest stage takes precedence over the
    // branches below.
    if (s == plant_.pestStage()) {
        if (play_.exception(kExceptionNoPest)) {
            tools_.takeOff(tools_.lowerBox.get());
            tools_.takeOff(tools_.propSprite2.get());
        } else {
            setUpPest();
        }
    } else if (earlyPest && s == 3) {
        play_.createTool();
    } else if (earlyPest && s == 4) {
        play_.propToUp();
        tools_.takeOff(tools_.lowerBox.get());
        tools_.takeOff(tools_.propSprite2.get());
        tools_.takeOff(tools_.propSprite1.get());
        putUpper(stage4Tool);
    } else if (s == 4) {
        tools_.takeOff(tools_.propSprite1.get());
        putUpper(stage4Tool);
    } else if (s == 5) {
        tools_.takeOff(tools_.propSprite1.get());
        if (series.flowerTools)
            growupFinish();
        else
            putUpper(play_.harvestTool());
    } else if (s == PlantSprite::kLastStage) {
        tools_.takeOff(tools_.propSprite1.get());
        // A tool taken off the screen is still held by its slot, so its size can be read to place
        // the sign; an empty slot gives a zero size.
        plant_.addReplaySign(tools_.propSprite1 ? tools_.propSprite1->getContentSize() : engine::Size{});
        play_.showNeighbourButtons(true);
        rememberHarvest();
    }
    // Reached for every stage, also those that match no branch; otherwise isBusy() would stay true
    // and the plant could not grow on.
    play_.isGrowFinished = true;
    if (series.logsTouchDiagnostics) engine::log("设置 是否动画结束 ");
}

void GrowthControls::growupFinish() {
    plant_.addReplaySign(tools_.propSprite1 ? tools_.propSprite1->getContentSize() : engine::Size{});
    play_.showNeighbourButtons(true);
    // Jumps over the remaining growth, because touchAt() accepts the replay sign only at the last
    // stage.
    if (plant_.plantSprite) plant_.plantSprite->setStage(PlantSprite::kLastStage);
    rememberHarvest();
}

void GrowthControls::rememberHarvest() {
    // A plant that is started again and fully grown comes through here once more.
    GardenProgress::recordGrown(DataCenter::shareInstance()->getSavePath(), play_.getOption(),
                                int(play_.plantType));
}
