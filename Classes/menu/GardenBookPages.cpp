// The garden book's pages: the header band, the plants and their stickers by series, and the
// parent's page.
#include <algorithm>
#include <cstdio>
#include <set>

#include "commonClasses/Common/Calendar.h"
#include "commonClasses/Common/DesignSpace.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "menu/GardenBook.h"
#include "menu/GardenBookLayout.h"

using namespace garden_layout;

namespace {

// The anchor sets the alignment: {0, 0.5} starts the text at its position, {1, 0.5} ends it there,
// and the default centres it.
engine::Label* makeLabel(const std::string& text, float size, engine::Color3B colour,
                         engine::Vec2 anchor = {0.5f, 0.5f}) {
    engine::Label* label = engine::Label::create(text, kFont, size);
    label->setColor(colour);
    label->setAnchorPoint(anchor);
    return label;
}

// The frame name of a plant's picture in the book's sheet: "g_<stems>.png" or its grey outline.
std::string pictureFrame(const PlantEntry& plant, bool grown) {
    // Joins the stems without their underscores: stems "a_b" and "c" give g_abc.png when grown and
    // g_abc_grey.png otherwise. Unused stem places may be null, which the inner loop's test skips.
    std::string stems;
    for (const char* stem : plant.syllableStems)
        for (const char* c = stem; c && *c; ++c)
            if (*c != '_') stems += *c;
    return "g_" + stems + (grown ? ".png" : "_grey.png");
}

std::string fraction(int part, int whole) {
    return std::to_string(part) + " / " + std::to_string(whole);
}

}  // namespace

// ---- The header ---------------------------------------------------------------------------------

void GardenBook::addHeader() {
    // At z-order -1 the page picture lies behind the scroll view and the parent's page (0) and the
    // header's parts (1).
    engine::Sprite* page = engine::Sprite::create(kPagePicture);
    page->setAnchorPoint({0, 0});
    page->setPosition(0, 0);
    addChild(page, -1);
    addChild(makeLabel(chinese_ ? "我的花园" : "My garden", kTitleSize, kHeaderText, {0, 0.5f}), 1);
    // back() is the title just added, so no other child may be added between these two lines.
    getChildren().back()->setPosition(kTitleLeft);
    // The frames given here only give the buttons their first look; refreshHeader() sets them
    // again by page and progress, once hint_ exists.
    addButton(ItemKind::PlantsTab, kPlantsTabCentre, "tab_1.png", chinese_ ? "植物和字" : "Plants & words");
    addButton(ItemKind::ParentTab, kParentTabCentre, "tab_2.png", chinese_ ? "给家长" : "For parents");
    addButton(ItemKind::Listen, kListenCentre, "listen_1.png", chinese_ ? "听一听" : "Listen");
    addButton(ItemKind::Close, kCloseCentre, "", "");
    // The 4 is part of the text and is not taken from ListenGame::kMinCharacters, so the two have
    // to be changed together.
    hint_ = makeLabel(chinese_ ? "写会 4 个字就能玩" : "Write 4 characters to play", kHintSize, kTextColour);
    hint_->setPosition(kHintCentre);
    addChild(hint_, 1);
}

void GardenBook::addButton(ItemKind kind, engine::Vec2 centre, const std::string& frame,
                           const std::string& text) {
    // An empty frame name means the close button, whose picture is a file of its own and not in
    // the sheet.
    engine::Sprite* button = frame.empty() ? engine::Sprite::create("Images/common/practice/close.png")
                                           : engine::Sprite::createWithSpriteFrameName(frame);
    button->setPosition(centre);
    addChild(button, 1);
    if (!text.empty()) {
        engine::Label* label = makeLabel(text, kButtonTextSize, kTextColour);
        const engine::Size size = button->getContentSize();
        // The listen button's speaker mark takes its left end.
        label->setPosition(size.width / 2 + (kind == ItemKind::Listen ? 18 : 0), size.height / 2 + 1);
        // What is left for the text after the side margins and, on the listen button, the speaker
        // mark. On a listen button 200 wide that is 140, so a label of 175 is shrunk to 0.8; a
        // shorter one keeps its size.
        const float room = size.width - (kind == ItemKind::Listen ? 60 : 24);
        if (label->getContentSize().width > room) label->setScale(room / label->getContentSize().width);
        // The last argument is the tag 1 by which refreshHeader() finds the label to colour it.
        button->addChild(label, 1, 1);
    }
    items_.push_back({kind, button, 0});
}

// The tabs show the page, the listen button whether the game can be played.
void GardenBook::refreshHeader() {
    // Asked again at each refresh, because a reload may have brought newly written characters.
    const bool playable = int(ListenGame::playableCharacters(progress_).size()) >= ListenGame::kMinCharacters;
    for (const Item& item : items_) {
        auto* sprite = dynamic_cast<engine::Sprite*>(item.node);
        if (!sprite || item.line != 0) continue;
        bool on = false;
        const char* frame = nullptr;
        if (item.kind == ItemKind::PlantsTab || item.kind == ItemKind::ParentTab) {
            // True when the tab and the page match: the plants tab on the plants page, or the
            // parent tab on the other.
            on = (item.kind == ItemKind::PlantsTab) == (page_ == Page::Plants);
            frame = on ? "tab_1.png" : "tab_2.png";
        } else if (item.kind == ItemKind::Listen) {
            on = true;
            frame = playable ? "listen_1.png" : "listen_2.png";
        }
        // The close button has no second picture and keeps the one it was made with.
        if (!frame) continue;
        if (engine::SpriteFrame* picture = engine::SpriteFrameCache::shared()->spriteFrameByName(frame))
            sprite->setSpriteFrame(picture);
        if (auto* label = dynamic_cast<engine::Label*>(sprite->getChildByTag(1)))
            label->setColor(on ? kHeaderText : kTextColour);
    }
    // The hint shows exactly while the game cannot be played, so opening the book already tells
    // why the listen button is dim.
    hint_->setVisible(!playable);
}

// ---- The plants page ----------------------------------------------------------------------------

void GardenBook::buildPlantsPage() {
    scroll_ = engine::ScrollView::create(kViewSize);
    scroll_->setDirection(engine::ScrollDirection::Vertical);
    scroll_->setPosition(kViewOrigin);
    scroll_->setDelegate(this);
    container_ = scroll_->getContainer();
    // Nine sections of 215 and the 50 below them make 1985. The full height is set at once, so
    // sections built later do not move those already there.
    container_->setContentSize({kViewSize.width, kSectionHeight * kPlantOptionCount + kBottomRoom});
    addChild(scroll_, 0);
    // The container's origin is its bottom, so the top of the page shows at 578 - 1985 = -1407;
    // offset 0 would show the last series.
    scroll_->setContentOffset({0, kViewSize.height - container_->getContentSize().height});
    for (int series = 0; series < kSectionsAtOnce; ++series) buildSection(series);
    // The key is needed to stop the callback again, which both buildNextSection() and
    // ensureBuilt() do after the last section.
    if (builtSections_ < kPlantOptionCount)
        schedule([this](float dt) { buildNextSection(dt); }, "buildNextSection");
}

void GardenBook::buildNextSection(float) {
    // Tested here as well because the remote may have had the remaining sections built since the
    // last frame.
    if (builtSections_ < kPlantOptionCount) buildSection(builtSections_);
    if (builtSections_ >= kPlantOptionCount) unschedule("buildNextSection");
}

// The remote's line `line` exists once its series' section is built.
void GardenBook::ensureBuilt(int line) {
    const int series = (line - 1) / 2;
    while (builtSections_ <= series && builtSections_ < kPlantOptionCount) buildSection(builtSections_);
    if (builtSections_ >= kPlantOptionCount) unschedule("buildNextSection");
}

void GardenBook::buildSection(int series) {
    // builtSections_ is both the count and the next series to build, so a call out of turn is
    // ignored rather than leaving a gap.
    if (series != builtSections_) return;  // in order only: the remote's lines follow the series
    ++builtSections_;
    const PlantOption option = PlantOption(series);
    // The section's upper edge, from which everything in it is measured downward: 1985 for series
    // 0 and 265 for series 8, whose lower edge is then at 50, the room kept at the bottom.
    const float top = container_->getContentSize().height - kSectionHeight * float(series);
    const int plantLine = 1 + 2 * series, stickerLine = plantLine + 1;

    int grown = 0;
    // isGrown() counts as 0 or 1, so the sum is the number of grown plants in the series.
    for (const PlantEntry& plant : plantsOfSeries(option)) grown += progress_.isGrown(option, plant.index);
    std::string title =
        std::string(seriesTitle(series, chinese_)) + "   " + fraction(grown, plantCountOfSeries(option));
    engine::Label* heading = makeLabel(title, kButtonTextSize, kTextColour, {0, 0.5f});
    heading->setPosition(16, top - kSectionTitleDown);
    container_->addChild(heading);
    container_->addChild(engine::LayerColor::create({kLineColour.r, kLineColour.g, kLineColour.b, 255},
                                                    kViewSize.width - 32, 2));
    // As with the title in the header, back() is the line added just above.
    container_->getChildren().back()->setPosition(16, top - kSectionLineDown);

    for (const PlantEntry& plant : plantsOfSeries(option)) {
        // Placed by the plant's index in its series, not by a running count, so the cell agrees
        // with the number its progress is kept under.
        const float x = kFirstCellX + kCellSpacing * float(plant.index);
        const bool isGrown = progress_.isGrown(option, plant.index);
        engine::Sprite* picture = engine::Sprite::createWithSpriteFrameName(pictureFrame(plant, isGrown));
        picture->setPosition(x, top - kPictureDown);
        container_->addChild(picture);
        // Outlines become items too, so the remote can pass over them. The entry's address is
        // kept, so plantsOfSeries() has to hand out the lasting entries and not copies.
        items_.push_back({ItemKind::Plant, picture, plantLine, &plant, nullptr, isGrown});

        engine::Label* name = makeLabel(chinese_ ? plant.chineseName : plant.englishName, kNameSize,
                                        isGrown ? kTextColour : engine::Color3B{150, 146, 138});
        // Long names are shrunk to 140, which leaves 8 units between neighbours in cells 148
        // apart; short ones are not stretched.
        if (name->getContentSize().width > kNameWidth)
            name->setScale(kNameWidth / name->getContentSize().width);
        name->setPosition(x, top - kNameDown);
        container_->addChild(name);

        const std::vector<const CharacterSlot*> slots = slotsOfPlant(plant);
        // Centres the row under the picture: one sticker stands at x, two at x - 21 and x + 21,
        // three at x - 42, x and x + 42.
        const float first = x - kStickerSpacing * float(slots.size() - 1) / 2;
        for (std::size_t k = 0; k < slots.size(); ++k)
            addSticker(*slots[k], {first + kStickerSpacing * float(k), top - kStickerDown}, stickerLine);
    }
}

void GardenBook::addSticker(const CharacterSlot& slot, engine::Vec2 centre, int line) {
    const bool written = progress_.isWritten(slot.character);
    engine::Sprite* sticker =
        engine::Sprite::createWithSpriteFrameName(written ? "sticker.png" : "sticker_space.png");
    sticker->setPosition(centre);
    container_->addChild(sticker);
    // A character not yet written leaves an empty place and no item, so neither a tap nor the
    // remote's hand can land on it.
    if (!written) return;
    engine::Label* character = makeLabel(slot.character, kStickerTextSize, kStickerText);
    const engine::Size size = sticker->getContentSize();
    character->setPosition(size.width / 2, size.height / 2 + 1);
    sticker->addChild(character);
    // Only the slot's address is kept, so the slot has to outlive the book's items.
    items_.push_back({ItemKind::Sticker, sticker, line, slot.plant, &slot, true});
}

// ---- The parent's page --------------------------------------------------------------------------

void GardenBook::clearParentPage() {
    if (parentPage_) parentPage_->removeFromParentAndCleanup(true);
    parentPage_ = nullptr;
    // The bars are children of the page just removed, so their pointers have to go with it.
    bars_.clear();
}

void GardenBook::buildParentPage() {
    // Clearing first lets reload() call this while the page is up without a second page being laid
    // over the first.
    clearParentPage();
    parentPage_ = engine::Node::create();
    addChild(parentPage_, 0);
    // Everything goes under parentPage_, so removing that one node takes the whole page away.
    auto add = [this](engine::Node* node, engine::Vec2 at) {
        node->setPosition(at);
        parentPage_->addChild(node);
    };
    add(makeLabel(chinese_ ? "系列" : "Series", 22, kTextColour, {0, 0.5f}), {kSeriesColumn, kTableTop});
    add(makeLabel(chinese_ ? "种成的植物" : "Plants grown", 22, kTextColour),
        {kPlantsColumn + 60, kTableTop});
    add(makeLabel(chinese_ ? "写会的字" : "Characters written", 22, kTextColour),
        {kCharactersColumn, kTableTop});

    // Sets count a character once however many plants share it. One found in two series counts in
    // both rows but once in the total, so the rows may add up to more than the last line says.
    std::set<std::string> allCharacters;
    for (int series = 0; series < kPlantOptionCount; ++series) {
        const PlantOption option = PlantOption(series);
        const float y = kTableTop - kRowHeight * float(series + 1);
        int grown = 0;
        std::set<std::string> characters, written;
        for (const PlantEntry& plant : plantsOfSeries(option)) {
            grown += progress_.isGrown(option, plant.index);
            for (const CharacterSlot* slot : slotsOfPlant(plant)) {
                characters.insert(slot->character);
                if (progress_.isWritten(slot->character)) written.insert(slot->character);
            }
        }
        allCharacters.insert(characters.begin(), characters.end());
        const int plants = plantCountOfSeries(option);
        // Every other row gets a band, added before the row's texts so that it lies behind them.
        // It is 42 high and starts at y - 21, which centres it on the text.
        if (series % 2 == 0)
            add(engine::LayerColor::create({255, 240, 210, 255}, 660, kRowHeight - 4),
                {kSeriesColumn - 16, y - kRowHeight / 2 + 2});
        add(makeLabel(seriesTitle(series, chinese_), 22, kTextColour, {0, 0.5f}), {kSeriesColumn, y});
        add(makeLabel(fraction(grown, plants), 22, kTextColour, {1, 0.5f}), {kPlantsColumn + 40, y});
        add(engine::LayerColor::create({230, 222, 206, 255}, kMeterWidth, 12), {kMeterLeft, y - 6});
        // The green part covers its share of the grey meter: 3 of 8 plants give 150 × 3 / 8 =
        // 56.25. With none grown it is left out, which also keeps an empty series from dividing by
        // zero.
        if (grown > 0)
            add(engine::LayerColor::create({120, 200, 90, 255}, kMeterWidth * float(grown) / float(plants),
                                           12),
                {kMeterLeft, y - 6});
        add(makeLabel(fraction(int(written.size()), int(characters.size())), 22, kTextColour),
            {kCharactersColumn, y});
    }
    char totals[160];
    if (chinese_)
        std::snprintf(totals, sizeof totals, "一共种成 %d 种植物，写会 %d 个字（共 %zu 个）",
                      progress_.grownCount(), progress_.writtenCount(), allCharacters.size());
    else
        std::snprintf(totals, sizeof totals, "%d plants grown, %d of %zu characters written",
                      progress_.grownCount(), progress_.writtenCount(), allCharacters.size());
    add(makeLabel(totals, 22, kTextColour, {0, 0.5f}), {kSeriesColumn, kTotalsY});

    // The last days played, one bar a day, the most recent on the right.
    add(makeLabel(chinese_ ? "最近玩的日子" : "The last days played", 24, kTextColour), kChartTitleCentre);
    // The base line runs from 780 to 1214. Seven bars fit on it: the last begins at 790 + 6 × 62 =
    // 1162 and ends at 1202.
    add(engine::LayerColor::create({200, 160, 110, 255}, kBarSpacing * kDaysShown, 3),
        {kChartLeft - 10, kChartBottom - 3});
    const auto days = progress_.lastDays(kDaysShown);
    // Starts at 1 so that days with nothing counted do not divide by zero below.
    int most = 1;
    for (const auto& [day, things] : days) most = std::max(most, things);
    for (std::size_t k = 0; k < days.size(); ++k) {
        const auto& [day, things] = days[k];
        const float x = kChartLeft + kBarSpacing * float(k);
        // Scaled to the busiest day, which gets the full 300: with 10 as the most, a day of 3 is
        // 90 high. The least height of 4 keeps a day of 0 visible.
        const float height = std::max(4.0f, kChartHeight * float(things) / float(most));
        engine::LayerColor* bar = engine::LayerColor::create({250, 150, 70, 255}, kBarWidth, height);
        add(bar, {x, kChartBottom});
        // Kept in the order of the days for dayBars(), and valid only until clearParentPage().
        bars_.push_back(bar);
        add(makeLabel(std::to_string(things), 20, kTextColour),
            {x + kBarWidth / 2, kChartBottom + height + 16});
        const std::string date = dateOfDay(day);  // "2024-05-01": shown as 5/1
        // Going through std::stoi drops the leading zeros. It throws on text that is not a number,
        // so dateOfDay() has to keep the month at position 5 and the day at 8, two digits each.
        add(makeLabel(std::to_string(std::stoi(date.substr(5, 2))) + "/" +
                          std::to_string(std::stoi(date.substr(8, 2))),
                      18, kTextColour),
            {x + kBarWidth / 2, kChartBottom - 22});
    }
    // With no days the loop draws nothing, and this text stands in the middle of the chart, at a
    // height of 150 + 150 = 300, over the base line that is drawn all the same.
    if (days.empty())
        add(makeLabel(chinese_ ? "还没有记录" : "Nothing yet", 22, kTextColour),
            {kChartTitleCentre.x, kChartBottom + kChartHeight / 2});
    add(makeLabel(chinese_ ? "每天种成的植物、写会的字和答题"
                           : "Plants grown, characters written and answers a day",
                  16, kTextColour),
        {kChartTitleCentre.x, kChartBottom - 56});
}
