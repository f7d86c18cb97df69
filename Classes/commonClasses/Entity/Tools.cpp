/*
 * Builds every concrete tool from one constant table, so the tool classes differ only in the row
 * they pass to initWithKind. makeTool picks a row by kind and calls its factory; the tool's init
 * then loads the row's own sheet if it has one, looks up the pictures, builds the working action
 * and enters the waiting state. When the tool works, that action runs for 0.6 s and ends in
 * doingFinished. A missing picture is logged and does not stop the tool from being made, so the
 * delegate still hears that the work is done.
 */
#include "commonClasses/Entity/Tools.h"

#include <cstdio>
#include <iterator>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/TableOrder.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/actions.h"
#include "engine/animation.h"
#include "engine/log.h"
#include "engine/sprite_frame.h"
#include "engine/sprite_frame_cache.h"

namespace {

// Gives each tool class a factory with the same signature, so that pointers to them fit the
// table's last column; the conversion from the tool's own type to Props happens here.
template <class Tool>
Props* make() {
    return Tool::create();
}

constexpr float kWorkingFrameSeconds = 0.15f;
constexpr unsigned kWorkingPasses = 2;
constexpr float kHandWaitSeconds = kWorkingFrameSeconds * 2 * kWorkingPasses;  // 0.6 s, as the others
// A tool without its picture still has a touch area the size of a tool.
constexpr engine::Size kToolSizeWithoutPicture{100, 100};

// clang-format off
constexpr ToolRow kToolTable[] = {
    // kind                 class                own sheet                                     normal frame            working frames            lang   sound             drops  make
    {kToolShuihu,            "ShuihuSprite",      nullptr,                                      "shuihu.png",          "shuihu_doing%d.png",     false, "shuihu.mp3",     false, &make<ShuihuSprite>},
    {kToolHuafei,            "HuafeiSprite",      nullptr,                                      "huafei_%s.png",       "huafei_doing%d_%s.png",  true,  "huafei.mp3",     false, &make<HuafeiSprite>},
    {kToolShachongji,        "ShachongjiSprite",  nullptr,                                      "shachongji.png",      "shachongji_doing%d.png", false, "shachongji.mp3", false, &make<ShachongjiSprite>},
    {kToolHand,              "HandSprite",        nullptr,                                      "hand.png",            nullptr,                  false, "hand.mp3",       false, &make<HandSprite>},
    {kToolCaiguoCrops1,      "CaiguoCrops1",      nullptr,                                      "caiguo.png",          "caiguo_doing%d.png",     false, "guo.mp3",        false, &make<CaiguoCrops1>},
    {kToolCaiguoCrops2,      "CaiguoCrops2",      nullptr,                                      "caiguo.png",          "caiguo_doing%d.png",     false, "guo.mp3",        false, &make<CaiguoCrops2>},
    {kToolCaiguoQuelite,     "CaiguoQuelite",     nullptr,                                      "caiguo.png",          "caiguo_doing%d.png",     false, "guo.mp3",        false, &make<CaiguoQuelite>},
    {kToolCaiguoVegetables1, "CaiguoVegetables1", nullptr,                                      "caiguo.png",          "caiguo_doing%d.png",     false, "guo.mp3",        false, &make<CaiguoVegetables1>},
    {kToolCaiguoVegetable2,  "CaiguoVegetable2",  nullptr,                                      "caiguo.png",          "caiguo_doing%d.png",     false, "guo.mp3",        false, &make<CaiguoVegetable2>},
    {kToolCaiguoFruit1,      "CaiguoFruit1",      "Images/fruit1/mainPlay/caiguo.plist",        "caiguo2_doing1.png",  "caiguo2_doing%d.png",    false, "guo.mp3",        true,  &make<CaiguoFruit1>},
    {kToolCaiguoFruit2,      "CaiguoFruit2",      "Images/fruit2/mainPlay/caiguo.plist",        "caiguo2_doing1.png",  "caiguo2_doing%d.png",    false, "guo.mp3",        true,  &make<CaiguoFruit2>},
    {kToolCaiguoFlower1,     "CaiguoFlower1",     "Images/flower1/mainPlay/photograph.plist",   "paizhao1.png",        "paizhao%d.png",          false, "guo.mp3",        true,  &make<CaiguoFlower1>},
    {kToolCaiguoFlower2,     "CaiguoFlower2",     "Images/flower2/mainPlay/photograph.plist",   "paizhao1.png",        "paizhao%d.png",          false, "guo.mp3",        true,  &make<CaiguoFlower2>},
    {kToolOilPress,          "OilPress",          "Images/crops2/mainPlay/make_oil.plist",      "zhayouji1.png",       "zhayouji%d.png",         false, "zhayouji.mp3",   true,  &make<OilPress>},
    {kToolBoji,              "Boji",              "Images/quelite/mainPlay/caiguo.plist",       "boji.png",            "boji_doing%d.png",       false, "boji.mp3",       false, &make<Boji>},
};
// clang-format on
static_assert(std::size(kToolTable) == kToolKindCount, "one row a tool kind");
// Rows are found by using the kind as an index, so a row out of place would silently build the
// wrong tool. The size check alone would not notice two swapped rows; this one stops the build.
static_assert(rowsInEnumOrder(kToolTable, &ToolRow::kind), "rows in ToolKind order");

// Frame names are short; 30 bytes hold every one the table makes.
using FrameName = char[30];

// A number of 0 means the name has no number in it. The arguments passed must match the row's
// format: with number 2 and language "xx", "huafei_doing%d_%s.png" becomes "huafei_doing2_xx.png",
// so in a localized name the number has to come before the language. A name over 29 characters
// would be cut short and then not be found in the frame cache.
void formatFrame(FrameName& out, const char* format, int number, const char* lang, bool localized) {
    if (localized) {
        if (number > 0)
            std::snprintf(out, sizeof out, format, number, lang);
        else
            std::snprintf(out, sizeof out, format, lang);
    } else if (number > 0) {
        std::snprintf(out, sizeof out, format, number);
    } else {
        // The name is passed as an argument, not as the format, because nothing is to be filled
        // in.
        std::snprintf(out, sizeof out, "%s", format);
    }
}

}  // namespace

// The kind is used as an index unchecked, so it must be a real tool kind and not kToolKindCount.
const ToolRow& toolRow(ToolKind kind) {
    return kToolTable[kind];
}

TableTool::~TableTool() {
    // row_ is still null when the base init failed, hence the first test. A row can also load a
    // sheet and leave it cached: Boji does so, while the oil press removes its own.
    if (row_ && row_->ownSheet && row_->dropsOwnSheet)
        engine::SpriteFrameCache::shared()->removeSpriteFramesFromFile(row_->ownSheet);
}

bool TableTool::initWithKind(ToolKind kind) {
    if (!Props::init()) return false;
    row_ = &kToolTable[kind];
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    // The tool's own sheet has to be in the cache before the lookups below and in
    // buildDoingAction, or its frames would count as missing.
    if (row_->ownSheet) frames->addSpriteFramesWithFile(row_->ownSheet);

    const char* lang = DataCenter::shareInstance()->getLangStr();
    FrameName name;
    formatFrame(name, row_->normalFrame, 0, lang, row_->localized);
    normalFrame = frames->spriteFrameByName(name);
    // A missing picture does not fail the init. normalFrame stays null, so setState reports it
    // each time it wants the picture, and the fixed size leaves the tool something to be touched
    // by.
    if (!normalFrame) {
        engine::log("%s: no picture %s, keeps an empty touch area", row_->className, name);
        setContentSize(kToolSizeWithoutPicture);
    }
    buildDoingAction(lang);
    retainAction();
    // Comes after the picture has been looked up, because entering this state shows normalFrame
    // and starts the pulse at once.
    setState(kPropStateNormal);
    AudioManager::shareInstance()->preloadSoundEffect(AppPreference::shareInstance()->currentOption,
                                                      row_->sound);
    return true;
}

void TableTool::buildDoingAction(const char* lang) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
    engine::Animation* animation = nullptr;
    // The animation stays null both for a row without working frames, such as the hand, and when a
    // frame is missing; either way the tool waits instead of animating.
    if (row_->workingFrames) {
        FrameName first, second;
        formatFrame(first, row_->workingFrames, 1, lang, row_->localized);
        formatFrame(second, row_->workingFrames, 2, lang, row_->localized);
        // Both frames are required, so the animation is never built around a null one.
        if (frames->hasSpriteFrame(first) && frames->hasSpriteFrame(second)) {
            animation = engine::Animation::create(
                {frames->spriteFrameByName(first), frames->spriteFrameByName(second)}, kWorkingFrameSeconds);
            animation->setRestoreOriginalFrame(true);
        } else {
            engine::log("%s: working frames %s missing, keeps its picture while it works", row_->className,
                        first);
        }
    }
    // The callback receives the tool as the action's target, so the action never holds the tool.
    auto finished = engine::CallFunc::create([](engine::Node* target) {
        // A target that is not a tool is ignored.
        if (auto* tool = dynamic_cast<Props*>(target)) tool->doingFinished();
    });
    if (animation) {
        // Two passes over two frames of 0.15 s take 0.6 s, and only then does the callback run. It
        // must stay last in the sequence, since it reports the end of the work.
        actDoing = engine::Sequence::create(
            {engine::Repeat::create(engine::Animate::create(animation), kWorkingPasses), finished});
    } else {
        // The same length as the animated case, so a tool without frames keeps the same pace and
        // still reports that it has finished.
        actDoing = engine::Sequence::create({engine::DelayTime::create(kHandWaitSeconds), finished});
    }
}

// The series is read at each call. It matters for sounds kept in a series folder, such as
// "zhayouji.mp3"; a shared one such as "hand.mp3" resolves to the same file in every series.
void TableTool::playDoingEffect() {
    AudioManager::shareInstance()->playSoundEffect(AppPreference::shareInstance()->currentOption,
                                                   row_->sound);
}

Props* makeTool(ToolKind kind) {
    // This test guards the table index: kToolKindCount itself is already out of range and gives
    // null.
    if (kind >= 0 && kind < kToolKindCount) return kToolTable[kind].make();
    engine::log("makeTool: no tool of kind %d", int(kind));
    return nullptr;
}
