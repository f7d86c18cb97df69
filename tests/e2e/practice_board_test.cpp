// The practice board on the real content kit: the pen opens it over the play screen, a finger
// writes each character of the name stroke by stroke (traces through the shipped medians, with a
// child's wobble), wrong and backwards strokes are missed and answered by a hint, every written
// character reads itself and is remembered in the storage folder; Back and the close button close
// the board before anything else, and while it is open the screen below sees no touch.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/sprite.h"
#include "engine/touch.h"
#include "menu/GardenProgress.h"
#include "menu/PlantCatalogue.h"
#include "play/MainPlayLayers.h"
#include "practice/PracticeBoard.h"
#include "practice/StrokeCharacter.h"
#include "support/game_fixture.h"
#include "support/pixels.h"
#include "support/play_fixture.h"
#include "support/play_records.h"
#include "support/stroke_traces.h"
#include "support/temp_dir.h"

namespace florimo_test {
namespace {

namespace fs = std::filesystem;

struct Plant {
    PlantOption series;
    int index;
    int language;  // 1 Chinese, 0 English
};

void PrintTo(const Plant& p, std::ostream* out) {
    *out << AppPreference::getOptionName(p.series) << " plant " << p.index + 1
         << (p.language ? " zh" : " en");
}

std::string plantName(const testing::TestParamInfo<Plant>& info) {
    return std::string(AppPreference::getOptionName(info.param.series)) + "_" +
           std::to_string(info.param.index + 1) + (info.param.language ? "_zh" : "_en");
}

class PracticeBoardTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(florimo_test::contentKitBuilt());
        world_ = std::make_unique<GameWorld>(WorldOptions(320, 180, realContentDir()));
        world_->launch();
    }
    void TearDown() override { world_.reset(); }

    PlayLayer* open(PlantOption series, int index, int language = 1) {
        const PlantEntry* entry = findPlantOfSeries(series, PlantType(index));
        EXPECT_NE(entry, nullptr);
        if (!entry) return nullptr;
        EXPECT_TRUE(unpackPlantPacks(FLORIMO_CONTENT_DIR, AppPreference::getOptionName(series), index,
                                     entry->pictureStem, world_->storage()));
        DataCenter::shareInstance()->language = language;
        AppPreference::shareInstance()->currentOption = series;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(index));
        world_->frame();
        world_->advance(3.5);  // built, read, and the remote's hand in place
        return world_->layerAs<PlayLayer>();
    }

    void tapNode(const engine::Node* node) {
        const engine::Rect box = node->boundingBox();
        world_->tap(box.midX(), box.midY());
    }

    PracticeBoard* openBoard(PlayLayer* layer) {
        tapNode(layer->penSprite);
        return layer->getPracticeBoard();
    }

    // A finger through design points: began, one move a frame, ended.
    void trace(const std::vector<engine::Vec2>& points) { traceOn(*world_, points); }

    StrokeCharacter strokeData(const WordSprite* sprite) {
        StrokeCharacter data;
        std::string error;
        auto text = engine::FileUtils::shared()->readText(strokeDataPath(sprite->getFramePrefix()));
        EXPECT_TRUE(text && parseStrokeData(*text, data, error)) << error;
        return data;
    }

    int countLogged(const std::string& line) const {
        const auto lines = world_->logLines();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& call : world_->sounds())
            if (call.op == "playEffect") out.push_back(baseName(call.path));
        return out;
    }

    std::unique_ptr<GameWorld> world_;
};

class PracticeEveryCharacter : public PracticeBoardTest, public ::testing::WithParamInterface<Plant> {};

// Every character of the name, in order, stroke by stroke: matched, written, read, remembered.
TEST_P(PracticeEveryCharacter, WritesTheWholeNameAndRemembersIt) {
    const Plant& p = GetParam();
    PlayLayer* layer = open(p.series, p.index, p.language);
    ASSERT_NE(layer, nullptr);
    world_->clearLog();
    PracticeBoard* board = openBoard(layer);
    ASSERT_NE(board, nullptr);
    EXPECT_TRUE(world_->logged("practice: board 420 120 440"));
    EXPECT_EQ(board->getCharacterIndex(), 0);  // nothing touched yet: the first character

    WordSprite* characters[3] = {layer->wordSprite1, layer->wordSprite2, layer->wordSprite3};
    std::vector<std::string> written;
    for (int c = 0; c < layer->characterCount; ++c) {
        SCOPED_TRACE("character " + std::to_string(c + 1));
        ASSERT_EQ(board->getCharacterIndex(), c);
        const StrokeCharacter data = strokeData(characters[c]);
        ASSERT_GT(data.getStrokeCount(), 0u);
        ASSERT_EQ(board->getStrokeCount(), data.getStrokeCount());
        const std::string n = std::to_string(data.getStrokeCount());
        world_->clearSounds();
        world_->clearLog();
        for (std::size_t k = 0; k < data.getStrokeCount(); ++k) {
            trace(strokeTrace(data, k));
            EXPECT_EQ(countLogged("practice: stroke " + std::to_string(k + 1) + " of " + n + " matched"), 1)
                << "stroke " << k + 1;
        }
        EXPECT_EQ(countLogged("practice: " + data.character + " written"), 1);
        world_->advance(1.0);
        // Each stroke's chime, then the character reads itself in either language.
        std::vector<std::string> expected(data.getStrokeCount(), "stroke_right.mp3");
        expected.push_back("w_" + std::to_string(p.index + 1) + "_" + std::to_string(c + 1) + ".mp3");
        EXPECT_EQ(effects(), expected);
        written.push_back(data.character);
        world_->advance(2.5);
    }
    EXPECT_TRUE(board->isFinished());
    // The buttons offered at the end speak the screen's language.
    std::vector<std::string> shown;
    for (engine::Node* child : board->getChildren()) {
        const auto* picture = dynamic_cast<engine::Sprite*>(child);
        if (picture && picture->isVisible() && picture->getSpriteFrame())
            shown.push_back(baseName(picture->getSpriteFrame()->getTexture()->getKey()));
    }
    for (const char* button : {"again", "done"})
        EXPECT_NE(
            std::find(shown.begin(), shown.end(), button + std::string(p.language ? ".png" : "_en.png")),
            shown.end())
            << button;

    const GardenProgress progress = GardenProgress::load(world_->storage());
    EXPECT_EQ(progress.written(), std::set<std::string>(written.begin(), written.end()));

    // Again: from the first character; done: the board closes and the screen carries on.
    board->restart();
    EXPECT_EQ(board->getCharacterIndex(), 0);
    EXPECT_FALSE(board->isFinished());
    board->close();
    world_->frame();
    EXPECT_EQ(layer->getPracticeBoard(), nullptr);
    EXPECT_EQ(world_->layerAs<PlayLayer>(), layer);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Plants, PracticeEveryCharacter, ::testing::Values(
    Plant{kPlantOptionVegetable1, 2, 1},   // 西红柿, packaged, three characters
    Plant{kPlantOptionFruit2, 4, 0},       // 梨, downloaded, one character, in English
    Plant{kPlantOptionFlower2, 4, 1},      // 薰衣草: 薰 has 17 strokes
    Plant{kPlantOptionCrops1, 0, 0}),      // 玉米 in English
    plantName);
// clang-format on

TEST_F(PracticeBoardTest, MissesWrongAndBackwardStrokesAndHintsAfterThree) {
    PlayLayer* layer = open(kPlantOptionCrops1, 0);  // 玉米
    ASSERT_NE(layer, nullptr);
    tapNode(layer->wordSprite2);  // 米 was touched last
    world_->advance(0.5);
    PracticeBoard* board = openBoard(layer);
    ASSERT_NE(board, nullptr);
    ASSERT_EQ(board->getCharacterIndex(), 1);
    const StrokeCharacter data = strokeData(layer->wordSprite2);
    const std::string n = std::to_string(data.getStrokeCount());

    world_->clearSounds();
    trace(strokeTrace(data, 0, true));                    // backwards
    trace(strokeTrace(data, data.getStrokeCount() - 1));  // the last stroke first
    EXPECT_FALSE(board->isHintShown());
    trace({{500, 300}, {520, 310}, {540, 290}, {560, 320}, {540, 280}, {600, 330}});  // a scribble
    EXPECT_EQ(countLogged("practice: stroke 1 of " + n + " missed"), 3);
    EXPECT_EQ(effects(), std::vector<std::string>(3, "stroke_wrong.mp3"));
    EXPECT_TRUE(board->isHintShown());
    EXPECT_EQ(board->getStrokeIndex(), 0u);

    // A tap is no stroke either; the right one then takes the hint away.
    trace({{600, 300}});
    EXPECT_EQ(countLogged("practice: stroke 1 of " + n + " missed"), 4);
    trace(strokeTrace(data, 0));
    EXPECT_EQ(countLogged("practice: stroke 1 of " + n + " matched"), 1);
    EXPECT_FALSE(board->isHintShown());
    EXPECT_EQ(board->getStrokeIndex(), 1u);
}

// A finger's move paints the new piece of ink only: of the writing square the frame redraws a small
// box around it, not the whole square and everything under it, and the ink shows under the finger.
TEST_F(PracticeBoardTest, AFingersMoveRedrawsOnlyTheNewPieceOfInk) {
    PlayLayer* layer = open(kPlantOptionVegetable1, 0);  // 黄瓜
    ASSERT_NE(layer, nullptr);
    PracticeBoard* board = openBoard(layer);
    ASSERT_NE(board, nullptr);
    world_->advance(1.0);
    engine::Director* director = engine::Director::shared();
    const engine::Size win = director->getWinSize();
    const float side = PracticeBoard::kSquareSide * world_->ratioX();
    const engine::PixelRect square{int(PracticeBoard::kSquareLeft * world_->ratioX()),
                                   int(PracticeBoard::kSquareBottom * world_->ratioY()), int(side),
                                   int(side)};

    engine::RefPtr<engine::Touch> touch = world_->makeTouch(500, 300);
    engine::TouchDispatcher* touches = director->getTouchDispatcher();
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
    world_->frame();
    for (int k = 1; k <= 8; ++k) {
        SCOPED_TRACE("move " + std::to_string(k));
        const engine::Vec2 finger{500.0f + 20.0f * float(k), 300.0f + 10.0f * float(k)};
        touch->setLocationInView({finger.x * world_->ratioX(), win.height - finger.y * world_->ratioY()});
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Moved);
        world_->frame();
        long long drawn = 0;  // of the square
        bool underFinger = false;
        const int fx = int(finger.x * world_->ratioX()), fy = int(finger.y * world_->ratioY());
        for (const engine::PixelRect& area : director->getLastDrawnAreas()) {
            drawn += engine::intersection(area, square).area();
            underFinger = underFinger || area.toRect().containsPoint({float(fx) + 0.5f, float(fy) + 0.5f});
        }
        EXPECT_TRUE(underFinger);
        EXPECT_LT(double(drawn), 0.25 * double(side * side));  // nearby changes merge into one box
        engine::Image shot;
        ASSERT_TRUE(world_->renderer()->readPixels(shot));
        EXPECT_EQ(engine::pixelAt(shot, fx, fy), (engine::Color4B{58, 42, 34, 255}));  // the ink's colour
    }
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
    world_->frame();
}

TEST_F(PracticeBoardTest, CatchesEveryTouchAndClosesFirstOnBackThenTheScreenGoesHome) {
    PlayLayer* layer = open(kPlantOptionVegetable1, 0);  // 黄瓜
    ASSERT_NE(layer, nullptr);
    PracticeBoard* board = openBoard(layer);
    ASSERT_NE(board, nullptr);

    // Under the board: a tool, a character, the home button; and OK on the remote's hand.
    world_->clearLog();
    world_->clearSounds();
    tapNode(layer->propSprite1.get());
    tapNode(layer->wordSprite1);
    world_->tap(60, 650);
    world_->remoteKey(23);
    world_->advance(1.0);
    EXPECT_FALSE(world_->logged("flies to"));
    EXPECT_EQ(layer->propSprite1->getState(), kPropStateNormal);
    EXPECT_FALSE(layer->wordSprite1->isWriting());
    EXPECT_EQ(world_->layerAs<PlayLayer>(), layer);
    EXPECT_EQ(board->getStrokeIndex(), 0u);
    // Nor are they strokes: only a touch on the writing square is.
    EXPECT_EQ(board->getMisses(), 0);
    EXPECT_FALSE(world_->logged("missed"));
    EXPECT_TRUE(effects().empty());

    // Back closes the board only; the screen then works as before, and Back leads home.
    world_->back();
    world_->frame();
    EXPECT_EQ(layer->getPracticeBoard(), nullptr);
    EXPECT_EQ(world_->layerAs<PlayLayer>(), layer);
    tapNode(layer->propSprite1.get());
    EXPECT_TRUE(world_->logged("flies to"));

    // The close button closes it too.
    world_->advance(3);
    board = openBoard(layer);
    ASSERT_NE(board, nullptr);
    world_->tap(898, 658);
    EXPECT_EQ(layer->getPracticeBoard(), nullptr);

    world_->back();
    world_->advance(0.5);
    EXPECT_EQ(world_->layerAs<PlayLayer>(), nullptr);
}

// The stroke data of every character the 66 plants use is where its writing frames are, with the
// licence beside it, and reads as the matcher needs it.
TEST(PracticeStrokeData, EveryCharacterOfEveryPlantHasItsStrokes) {
    ASSERT_TRUE(florimo_test::contentKitBuilt());
    const TempDir scratch("florimo-strokes");
    const std::string& storage = scratch.path();
    int characters = 0;
    for (int s = 0; s < kPlantOptionCount; ++s) {
        const PlantOption series = PlantOption(s);
        const std::string name = AppPreference::getOptionName(series);
        for (int i = 0; i < plantCountOfSeries(series); ++i) {
            SCOPED_TRACE(name + " plant " + std::to_string(i + 1));
            const PlantEntry* entry = findPlantOfSeries(series, PlantType(i));
            ASSERT_NE(entry, nullptr);
            ASSERT_TRUE(unpackPlantPacks(FLORIMO_CONTENT_DIR, name, i, entry->pictureStem, storage));
            const bool packaged = series == kPlantOptionVegetable1 && i <= 2;
            const std::string base = (packaged ? realContentDir() + "/" : storage) + "Images/" + name + "/";
            EXPECT_TRUE(fs::exists(base + "ARPHICPL.TXT"));
            for (int k = 0; k < 3 && entry->syllableStems[k][0]; ++k) {
                const std::string stem = entry->syllableStems[k];
                const std::string path =
                    strokeDataPath(base + DataCenter::replaceStr(stem, "_", "", -1) + "/" + stem);
                std::ifstream in(path);
                const std::string text((std::istreambuf_iterator<char>(in)),
                                       std::istreambuf_iterator<char>());
                StrokeCharacter data;
                std::string error;
                ASSERT_TRUE(parseStrokeData(text, data, error)) << path << ": " << error;
                // The character the catalogue names, one UTF-8 character of three bytes.
                EXPECT_EQ(data.character, std::string(entry->chineseName).substr(3 * k, 3)) << path;
                ++characters;
            }
        }
    }
    EXPECT_EQ(characters, 147);
}

}  // namespace
}  // namespace florimo_test
