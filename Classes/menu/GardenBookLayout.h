// Where the garden book's parts stand, in design units (1280 x 720, origin bottom left), and its
// texts in both languages. Shared by the book's two source files.
#pragma once

#include <iterator>

#include "commonClasses/Common/GameTypes.h"
#include "engine/geometry.h"

namespace garden_layout {

constexpr const char* kFont = "Thonburi";
constexpr engine::Color3B kTextColour{157, 72, 21};
constexpr engine::Color3B kHeaderText{255, 255, 255};
constexpr engine::Color3B kStickerText{110, 60, 20};
constexpr engine::Color3B kLineColour{236, 210, 160};
// The plants page's text sizes (few, so that opening the book opens few font sizes).
constexpr float kTitleSize = 28;
constexpr float kButtonTextSize = 24;
constexpr float kHintSize = 20;

// The header band.
constexpr engine::Vec2 kTitleLeft{100, 672};
constexpr engine::Vec2 kPlantsTabCentre{470, 672};
constexpr engine::Vec2 kParentTabCentre{690, 672};
constexpr engine::Vec2 kListenCentre{950, 672};
constexpr engine::Vec2 kHintCentre{950, 604};
constexpr engine::Vec2 kCloseCentre{1222, 672};

// The plants page: a scrolling window below the header, one section a series.
constexpr engine::Vec2 kViewOrigin{40, 12};
constexpr engine::Size kViewSize{1200, 578};
constexpr float kSectionHeight = 215;
// Below the last section, so the remote's hand on its stickers stays on the screen.
constexpr float kBottomRoom = 50;
constexpr float kSectionTitleDown = 22;
constexpr float kSectionLineDown = 40;
constexpr float kFirstCellX = 80;
constexpr float kCellSpacing = 148;
constexpr float kPictureDown = 96;
constexpr float kNameDown = 160;
constexpr float kNameWidth = 140;
constexpr float kNameSize = 20;
constexpr float kStickerDown = 192;
constexpr float kStickerSpacing = 42;
constexpr float kStickerTextSize = 24;
// From a sticker's top to the top of its plant's picture (96 high).
constexpr float kStickerPlantReach = kStickerDown - kPictureDown + 48 - 42 / 2;
// A touch that moves this far is a drag of the page, not a tap.
constexpr float kDragSlop = 12;

struct SeriesTitle {
    const char* chinese;
    const char* english;
};
// clang-format off
constexpr SeriesTitle kSeriesTitles[] = {
    {"蔬菜园 1", "Vegetables 1"},
    {"蔬菜园 2", "Vegetables 2"},
    {"水果园 1", "Fruits 1"},
    {"水果园 2", "Fruits 2"},
    {"花园 1",   "Flowers 1"},
    {"花园 2",   "Flowers 2"},
    {"庄稼地 1", "Crops 1"},
    {"庄稼地 2", "Crops 2"},
    {"调味品",   "Seasonings"},
};
// clang-format on
static_assert(std::size(kSeriesTitles) == kPlantOptionCount, "one title a series");

inline const char* seriesTitle(int series, bool chinese) {
    return chinese ? kSeriesTitles[series].chinese : kSeriesTitles[series].english;
}

// The parent's page.
constexpr float kTableTop = 560;
constexpr float kRowHeight = 46;
constexpr float kSeriesColumn = 70;
constexpr float kPlantsColumn = 330;
constexpr float kMeterLeft = 390;
constexpr float kMeterWidth = 150;
constexpr float kCharactersColumn = 630;
constexpr float kTotalsY = 70;
constexpr float kChartLeft = 790;
constexpr float kChartBottom = 150;
constexpr float kChartHeight = 300;
constexpr float kBarWidth = 40;
constexpr float kBarSpacing = 62;
constexpr int kDaysShown = 7;
constexpr engine::Vec2 kChartTitleCentre{1005, 560};

}  // namespace garden_layout
