// The garden book and the listening game on the real content kit: a child grows two plants and
// writes four characters on the practice board, opens the book from the home screen by touch and by
// the remote's Menu key, finds them there, plays a round of the listening game right and wrong, and
// after a restart finds the book and the review as they were left; the next day the character
// missed comes back first.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/Calendar.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/label.h"
#include "menu/GardenBook.h"
#include "menu/GardenCharacters.h"
#include "menu/GardenProgress.h"
#include "menu/HomeLayer.h"
#include "menu/ListenGame.h"
#include "play/MainPlayLayers.h"
#include "support/game_fixture.h"
#include "support/play_records.h"
#include "support/stroke_traces.h"

namespace florimo_test {
namespace {

const PlantEntry& plantOf(PlantOption series, int index) {
    return *findPlantOfSeries(series, PlantType(index));
}

const CharacterSlot& slotOf(PlantOption series, int index, int position) {
    return *slotsOfPlant(plantOf(series, index))[std::size_t(position)];
}

class GardenBookTest : public GameTest {
  protected:
    WorldOptions worldOptions() const override { return WorldOptions(640, 360, realContentDir()); }
    void SetUp() override {
        ASSERT_TRUE(hasRealContent()) << "the content kit is not built at " << FLORIMO_CONTENT_DIR;
        GameTest::SetUp();
        ASSERT_TRUE(dayOfDate("2025-04-07", today_));
        start();
    }
    // The program's start, on the day of the test, past the first start's box.
    void start() {
        world().launch();
        DataCenter::shareInstance()->dayOverride = today_;
        AppPreference::shareInstance()->setIsFirstStart(false);
    }
    void restart() {
        world().restartProgram();
        start();
    }

    // Where a node is on the screen, in design units, whatever it is a child of.
    engine::Vec2 designCentre(const engine::Node* node) {
        const engine::Size size = node->getContentSize();
        const engine::Vec2 world = node->convertToWorldSpace({size.width / 2, size.height / 2});
        return {world.x / this->world().ratioX(), world.y / this->world().ratioY()};
    }
    void tapNode(const engine::Node* node) {
        const engine::Vec2 c = designCentre(node);
        world().tap(c.x, c.y);
    }

    PlayLayer* openPlant(PlantOption series, int index) {
        AppPreference::shareInstance()->currentOption = series;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(index));
        world().frame();
        world().advance(3.5);
        return world().layerAs<PlayLayer>();
    }
    // Taps the upper tool, stage after stage, until the plant is harvested.
    bool growToHarvest(PlayLayer* layer) {
        for (int taps = 0; taps < 40; ++taps) {
            PlantSprite* plant = layer->getPlantSprite();
            if (plant->getStage() >= PlantSprite::kLastStage && layer->isGrowFinished) return true;
            tapNode(layer->propSprite1.get());
            const int before = plant->getStage();
            for (int frames = 0; frames < 60 * 12; ++frames) {
                world().frame();
                if (layer->isGrowFinished && plant->getStage() != before &&
                    layer->propSprite1->getState() == kPropStateNormal)
                    break;
            }
        }
        return false;
    }
    // The pen's board, every character of the name written on it, then closed.
    void writeName(PlayLayer* layer) {
        std::vector<std::string> prefixes;
        for (WordSprite* c : {layer->wordSprite1, layer->wordSprite2, layer->wordSprite3})
            if (c && int(prefixes.size()) < layer->characterCount) prefixes.push_back(c->getFramePrefix());
        tapNode(layer->penSprite);
        PracticeBoard* board = layer->getPracticeBoard();
        ASSERT_NE(board, nullptr);
        writeAllOn(world(), board, prefixes);
        EXPECT_TRUE(board->isFinished());
        board->close();
        world().frame();
    }

    HomeLayer* openHome() {
        AppManager::shareInstance()->runSceneWithId(kSceneTypeHome);
        world().frame();
        return world().layerAs<HomeLayer>();
    }
    GardenBook* book() {
        HomeLayer* home = world().layerAs<HomeLayer>();
        return home ? home->getGardenBook() : nullptr;
    }
    // The home screen's count plate: the way into the book by touch.
    void tapPlate() { world().tap(640, 562); }

    std::vector<std::string> effects() const {
        std::vector<std::string> out;
        for (const auto& call : world_->sounds())
            if (call.op == "playEffect") out.push_back(call.path.substr(call.path.rfind('/') + 1));
        return out;
    }
    int countLogged(const std::string& line) const {
        const auto lines = world_->logLines();
        return int(std::count(lines.begin(), lines.end(), line));
    }
    std::vector<std::string> loggedStarting(const std::string& start) const {
        std::vector<std::string> out;
        for (const std::string& line : world_->logLines())
            if (line.rfind(start, 0) == 0) out.push_back(line);
        return out;
    }

    // Plays the round that is on: every question right except those listed (by question number),
    // each answered by a touch on its card; a right one waits for the chime, a wrong one for the
    // voice said again.
    void playRound(ListenGame* game, const std::vector<int>& wrong) {
        for (int question = 0; !game->isRoundOver() && question < 20; ++question) {
            ASSERT_TRUE(game->isWaitingForAnswer());
            const int right = game->choiceOf(game->asked());
            ASSERT_GE(right, 0);
            const bool miss = std::find(wrong.begin(), wrong.end(), question) != wrong.end();
            const int pick = miss ? (right + 1) % int(game->choices().size()) : right;
            tapNode(game->choiceNode(std::size_t(pick)));
            world().advance(miss ? ListenGame::kWrongPause + 0.2 : ListenGame::kRightPause + 0.2);
        }
    }

    int today_ = 0;
};

TEST_F(GardenBookTest, TheRoadFromTheGardenToTheBookAndTheListeningGameAndBack) {
    // Two plants grown, four characters written: 西红柿 on the tomato, 黄瓜's on the cucumber.
    PlayLayer* tomato = openPlant(kPlantOptionVegetable1, 2);
    ASSERT_NE(tomato, nullptr);
    ASSERT_TRUE(growToHarvest(tomato));
    writeName(tomato);
    PlayLayer* cucumber = openPlant(kPlantOptionVegetable1, 0);
    ASSERT_NE(cucumber, nullptr);
    ASSERT_TRUE(growToHarvest(cucumber));
    tapNode(cucumber->wordSprite1);
    world().advance(2);
    writeName(cucumber);
    const GardenProgress written = GardenProgress::load(world().storage());
    ASSERT_EQ(written.written(), (std::set<std::string>{"西", "红", "柿", "黄", "瓜"}));

    // The book by touch: the plants grown in their pictures, the characters as stickers.
    ASSERT_NE(openHome(), nullptr);
    world().clearLog();
    tapPlate();
    GardenBook* opened = book();
    ASSERT_NE(opened, nullptr);
    EXPECT_TRUE(world().logged("garden: opened 2 plants 5 characters"));
    world().advance(0.5);
    ASSERT_TRUE(opened->isFullyBuilt());
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(opened->isPlantShownGrown(plantOf(kPlantOptionVegetable1, k)), k == 0 || k == 2);
    }
    EXPECT_FALSE(opened->isPlantShownGrown(plantOf(kPlantOptionFruit1, 0)));
    EXPECT_NE(opened->stickerNode(slotOf(kPlantOptionVegetable1, 2, 1)), nullptr) << "红 of 西红柿";
    EXPECT_NE(opened->stickerNode(slotOf(kPlantOptionVegetable1, 1, 1)), nullptr) << "瓜 of 冬瓜 too";
    EXPECT_EQ(opened->stickerNode(slotOf(kPlantOptionVegetable1, 1, 0)), nullptr) << "冬 not written";

    // A sticker touched is said and opens the board on it; Back closes the board, then the book.
    world().clearSounds();
    tapNode(opened->stickerNode(slotOf(kPlantOptionVegetable1, 2, 2)));
    EXPECT_EQ(effects(), (std::vector<std::string>{"w_3_3.mp3"}));
    ASSERT_NE(opened->practiceBoard(), nullptr);
    EXPECT_EQ(opened->practiceBoard()->getCharacter(), "柿");
    world().back();
    world().frame();
    EXPECT_EQ(opened->practiceBoard(), nullptr);
    ASSERT_EQ(book(), opened);
    world().back();
    world().frame();
    EXPECT_EQ(book(), nullptr);
    ASSERT_NE(world().layerAs<HomeLayer>(), nullptr) << "Back closed the book, not the app";
    EXPECT_TRUE(world().hostCallsNamed("showTost").empty());

    // The book by the remote: Menu opens it on the first plant; Down to its stickers, OK hears one.
    world().remoteKey(kControlKeyMenu);
    world().frame();
    opened = book();
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->focusedPlant(), &plantOf(kPlantOptionVegetable1, 0));
    world().clearSounds();
    keys({kDown, kRight, kOk});
    EXPECT_EQ(opened->focusedSlot(), &slotOf(kPlantOptionVegetable1, 0, 1));
    EXPECT_EQ(effects(), (std::vector<std::string>{"w_1_2.mp3"}));
    EXPECT_EQ(opened->practiceBoard(), nullptr) << "the board is for a finger";

    // The listening game from the header: a round of ten, two missed.
    keys({kUp, kUp, kRight, kRight});
    ASSERT_EQ(opened->focusedKind(), GardenBook::ItemKind::Listen);
    world().clearLog();
    world().remoteKey(kOk);
    ListenGame* game = opened->listenGame();
    ASSERT_NE(game, nullptr);
    world().advance(1);
    const std::string firstAsked = game->asked();
    playRound(game, {0, 6});
    ASSERT_TRUE(game->isRoundOver());
    const auto asked = loggedStarting("listen: asked ");
    const int questions = game->round().questionCount();
    EXPECT_EQ(int(asked.size()), questions);
    EXPECT_EQ(asked.front(), "listen: asked " + firstAsked);
    EXPECT_EQ(countLogged("listen: " + firstAsked + " wrong"), 1);
    EXPECT_EQ(loggedStarting("listen: round "),
              (std::vector<std::string>{"listen: round " + std::to_string(questions - 2) + " of " +
                                        std::to_string(questions)}));
    const auto states = game->round().states();
    ASSERT_EQ(states.at(firstAsked), (ReviewState{0, today_ + 1})) << "missed: back tomorrow";

    // Done (right of "again"): back in the book; Back closes it and the home screen has the remote.
    keys({kRight, kOk});
    EXPECT_EQ(opened->listenGame(), nullptr);
    world().back();
    world().frame();
    EXPECT_EQ(book(), nullptr);
    HomeLayer* home = world().layerAs<HomeLayer>();
    ASSERT_NE(home, nullptr);
    keys({kRight});
    EXPECT_EQ(home->getFocusItem()->getTag(), HomeLayer::kFirstFocusTag + 2);

    // After a restart: the book as it was left, and the review as the round left it.
    restart();
    const GardenProgress kept = GardenProgress::load(world().storage());
    for (const auto& [character, state] : states) EXPECT_EQ(kept.review(character), state) << character;
    EXPECT_EQ(kept.days().at(today_), 2 + 5 + questions) << "two plants, five characters, the answers";
    ASSERT_NE(openHome(), nullptr);
    world().clearLog();
    tapPlate();
    ASSERT_NE(book(), nullptr);
    EXPECT_TRUE(world().logged("garden: opened 2 plants 5 characters"));

    // The next day the character missed is asked first.
    DataCenter::shareInstance()->dayOverride = today_ + 1;
    ASSERT_TRUE(book()->openListenGame());
    EXPECT_EQ(book()->listenGame()->asked(), firstAsked);
}

// A progress file as a child would have left it, written before the home screen opens.
class GardenBookScreenTest : public GardenBookTest {
  protected:
    void remember(const std::vector<std::pair<PlantOption, int>>& grown,
                  const std::vector<std::string>& written, const std::map<int, int>& days = {}) {
        GardenProgress progress;
        for (const auto& [series, index] : grown) progress.markGrown(series, index);
        for (const std::string& character : written) progress.markWritten(character);
        for (const auto& [day, things] : days) progress.countDay(day, things);
        ASSERT_TRUE(progress.save(world().storage()));
    }
    GardenBook* openBook() {
        if (!openHome()) return nullptr;
        tapPlate();
        world().advance(0.2);
        return book();
    }
};

TEST_F(GardenBookScreenTest, TheBookTakesEveryTouchAndTheRemoteAndGivesThemBack) {
    remember({{kPlantOptionVegetable1, 0}}, {"黄"});
    GardenBook* opened = openBook();
    ASSERT_NE(opened, nullptr);
    HomeLayer* home = world().layerAs<HomeLayer>();
    const int homeFocus = home->getFocusItem()->getTag();
    EXPECT_FALSE(home->getFocusItem()->isVisible()) << "one hand at a time";

    // Under the book: the fruits and vegetables buttons and the language toggle; keys go to the book.
    world().clearLog();
    for (engine::Vec2 at : {engine::Vec2{420, 340}, engine::Vec2{660, 350}, engine::Vec2{1130, 690}})
        world().tap(at.x, at.y);
    keys({kRight, kOk});
    world().advance(4);
    EXPECT_EQ(world().layerAs<HomeLayer>(), home) << "no category opened";
    EXPECT_EQ(DataCenter::shareInstance()->language, 1);
    EXPECT_EQ(home->getFocusItem()->getTag(), homeFocus);
    EXPECT_EQ(opened->focusedPlant(), &plantOf(kPlantOptionVegetable1, 1));

    // The close button; then the home's own hand moves again, and Menu opens the book once more.
    tapNode(opened->buttonNode(GardenBook::ItemKind::Close));
    EXPECT_EQ(book(), nullptr);
    EXPECT_TRUE(home->getFocusItem()->isVisible());
    keys({kRight});
    EXPECT_NE(home->getFocusItem()->getTag(), homeFocus);
    keys({kControlKeyMenu});
    ASSERT_NE(book(), nullptr);
    keys({kControlKeyMenu});
    EXPECT_EQ(book(), nullptr) << "Menu in the book closes it";
}

// The hand walks every line, down to the last series and back up to the header, along a line to
// its end; the window scrolls so that what the hand is on is always in it.
TEST_F(GardenBookScreenTest, TheRemoteWalksThePlantsAndStickersAndTheWindowFollows) {
    remember({}, {"黄", "瓜", "香", "菜"});
    GardenBook* opened = openBook();
    ASSERT_NE(opened, nullptr);
    auto handInWindow = [&] {
        const engine::Vec2 hand = designCentre(opened->focusHand());
        return opened->focusHand()->isVisible() && hand.y > 0 && hand.y < 620;
    };
    std::vector<const PlantEntry*> plantsVisited;
    for (int step = 0; step < 40; ++step) {
        SCOPED_TRACE(step);
        keys({kDown});
        ASSERT_TRUE(handInWindow());
        if (opened->focusedKind() == GardenBook::ItemKind::Plant)
            plantsVisited.push_back(opened->focusedPlant());
    }
    // Down through the series: a plant line, its stickers when any are written, the next series.
    ASSERT_FALSE(plantsVisited.empty());
    EXPECT_EQ(plantsVisited.back()->series, kPlantOptionQuelite);
    ASSERT_EQ(opened->focusedKind(), GardenBook::ItemKind::Sticker)
        << "the last line: the seasonings' stickers";
    EXPECT_EQ(opened->focusedSlot()->plant->series, kPlantOptionQuelite);
    keys({kUp});
    EXPECT_EQ(opened->focusedKind(), GardenBook::ItemKind::Plant);
    for (int step = 0; step < 10; ++step) keys({kRight});
    EXPECT_EQ(opened->focusedPlant()->index, plantCountOfSeries(kPlantOptionQuelite) - 1);
    EXPECT_TRUE(handInWindow());
    for (int step = 0; step < 40; ++step) keys({kUp});
    const GardenBook::ItemKind top = opened->focusedKind();
    EXPECT_TRUE(top != GardenBook::ItemKind::Plant && top != GardenBook::ItemKind::Sticker)
        << "the header, above";
}

TEST_F(GardenBookScreenTest, ADragScrollsThePageAndIsNoTap) {
    remember({{kPlantOptionVegetable1, 0}}, {"黄", "瓜"});
    GardenBook* opened = openBook();
    ASSERT_NE(opened, nullptr);
    engine::Node* sticker = opened->stickerNode(slotOf(kPlantOptionVegetable1, 0, 0));
    ASSERT_NE(sticker, nullptr);
    const engine::Vec2 from = designCentre(sticker);
    const float before = opened->scrollView()->getContentOffset().y;
    world().clearSounds();
    traceOn(world(), {from, {from.x, from.y + 60}, {from.x, from.y + 160}});
    world().advance(0.5);
    EXPECT_GT(opened->scrollView()->getContentOffset().y, before + 100);
    EXPECT_TRUE(effects().empty()) << "the sticker the drag began on is not said";
    EXPECT_EQ(opened->practiceBoard(), nullptr);
}

TEST_F(GardenBookScreenTest, TheParentsPageCountsBySeriesAndDrawsTheLastDaysPlayed) {
    std::map<int, int> days;
    for (int k = 0; k < 9; ++k) days[today_ - 20 + 2 * k] = 1 + k;  // nine days played, the last most
    remember({{kPlantOptionVegetable1, 0}, {kPlantOptionVegetable1, 2}, {kPlantOptionFruit1, 0}},
             {"黄", "瓜", "苹"}, days);
    GardenBook* opened = openBook();
    ASSERT_NE(opened, nullptr);
    tapNode(opened->buttonNode(GardenBook::ItemKind::ParentTab));
    ASSERT_EQ(opened->page(), GardenBook::Page::Parent);
    EXPECT_FALSE(opened->scrollView()->isVisible());
    // The last seven days, oldest on the left, each as tall as what was done.
    const auto& bars = opened->dayBars();
    ASSERT_EQ(bars.size(), 7u);
    for (std::size_t k = 0; k < bars.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_NEAR(bars[k]->getContentSize().height,
                    bars.back()->getContentSize().height * float(3 + k) / 9.0f, 0.5f);
        if (k > 0) {
            EXPECT_GT(bars[k]->getPosition().x, bars[k - 1]->getPosition().x);
        }
    }
    // The rows read what was grown and written per series.
    std::vector<std::string> texts;
    std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
        if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->getString());
        for (engine::Node* child : node->getChildren()) collect(child);
    };
    collect(opened);
    // Vegetables 1: 2 of 8 grown, 黄 and 瓜 of its 17 characters; fruits 1: 1 of 8, 苹 and 哈密瓜's 瓜.
    const std::map<std::string, int> expected = {
        {"2 / 8", 1}, {"1 / 8", 1}, {"2 / 17", 2}, {"一共种成 3 种植物，写会 3 个字（共 93 个）", 1}};
    for (const auto& [text, times] : expected)
        EXPECT_EQ(std::count(texts.begin(), texts.end(), text), times) << text;

    // The plants' tab brings the plants back; the parent's page goes.
    tapNode(opened->buttonNode(GardenBook::ItemKind::PlantsTab));
    EXPECT_TRUE(opened->scrollView()->isVisible());
    EXPECT_TRUE(opened->dayBars().empty());
}

// The game needs four characters it can say: one whose voice pack is not on the device does not
// count, and the book says what is missing.
TEST_F(GardenBookScreenTest, TheListeningGameWaitsForFourCharactersItCanSay) {
    remember({}, {"黄", "瓜", "西", "梨"});  // 梨's voice comes with fruit2's pack, not here
    GardenBook* opened = openBook();
    ASSERT_NE(opened, nullptr);
    world().clearLog();
    tapNode(opened->buttonNode(GardenBook::ItemKind::Listen));
    EXPECT_EQ(opened->listenGame(), nullptr);
    EXPECT_TRUE(world().logged("listen: 3 characters can be said, 4 are needed"));
    world().back();
    world().frame();

    ASSERT_TRUE(unpackPlantPacks(FLORIMO_CONTENT_DIR, "fruit2", 4, "pear_", world().storage()));
    opened = openBook();
    ASSERT_NE(opened, nullptr);
    tapNode(opened->buttonNode(GardenBook::ItemKind::Listen));
    ListenGame* game = opened->listenGame();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->choices().size(), 3u) << "new characters: three choices";

    // The remote: the hand over the cards, OK picks; the speaker says it again; Back closes the game.
    world().advance(1);
    world().clearSounds();
    keys({kUp, kOk});
    EXPECT_EQ(effects().size(), 1u);
    EXPECT_TRUE(game->isWaitingForAnswer());
    keys({kDown});
    const std::string asked = game->asked();
    const int right = game->choiceOf(asked);
    for (int k = 0; k < right; ++k) keys({kRight});
    world().clearLog();
    keys({kOk});
    EXPECT_EQ(countLogged("listen: " + asked + " right"), 1);
    world().back();
    world().frame();
    EXPECT_EQ(opened->listenGame(), nullptr);
    EXPECT_EQ(book(), opened) << "Back closed the game, the book stays";
}

// A miss: the touched card greys, the right one glows and is said again, then the next question.
TEST_F(GardenBookScreenTest, AMissMakesTheRightOneGlowAndSaysItAgain) {
    remember({}, {"黄", "瓜", "西", "红"});
    GardenBook* opened = openBook();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(opened->openListenGame());
    ListenGame* game = opened->listenGame();
    world().advance(1);
    const std::string asked = game->asked();
    const int right = game->choiceOf(asked);
    world().clearSounds();
    tapNode(game->choiceNode(std::size_t((right + 1) % int(game->choices().size()))));
    EXPECT_TRUE(game->isGlowing());
    EXPECT_FALSE(game->isWaitingForAnswer()) << "no second guess";
    world().advance(ListenGame::kSayAgain + 0.1);
    const auto said = effects();
    ASSERT_EQ(said.size(), 2u);
    EXPECT_EQ(said[0], "stroke_wrong.mp3");
    EXPECT_EQ(said[1].rfind("w_", 0), 0u) << said[1];
    world().advance(ListenGame::kWrongPause);
    EXPECT_FALSE(game->isGlowing());
    EXPECT_TRUE(game->isWaitingForAnswer());
    EXPECT_EQ(game->round().asked(), 1);
}

// In English the book names the plants in English; the characters stay themselves.
TEST_F(GardenBookScreenTest, BothLanguages) {
    remember({{kPlantOptionVegetable1, 2}}, {"西"});
    for (int language : {1, 0}) {
        SCOPED_TRACE(language);
        DataCenter::shareInstance()->language = language;
        GardenBook* opened = openBook();
        ASSERT_NE(opened, nullptr);
        std::vector<std::string> texts;
        std::function<void(engine::Node*)> collect = [&](engine::Node* node) {
            if (auto* label = dynamic_cast<engine::Label*>(node)) texts.push_back(label->getString());
            for (engine::Node* child : node->getChildren()) collect(child);
        };
        collect(opened);
        const std::vector<std::string> expected =
            language ? std::vector<std::string>{"我的花园", "西红柿", "西", "听一听"}
                     : std::vector<std::string>{"My garden", "Tomato", "西", "Listen"};
        for (const std::string& text : expected)
            EXPECT_NE(std::find(texts.begin(), texts.end(), text), texts.end()) << text;
        world().back();
        world().frame();
    }
}

}  // namespace
}  // namespace florimo_test
