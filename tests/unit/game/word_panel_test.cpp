// The word panel: characters that read and write themselves when touched, their pinyin, the
// English name, where each stands for names of one to three characters, and what a character
// whose pictures are missing still does.
#include <string>
#include <vector>

#include "commonClasses/Entity/WordSprite.h"
#include "engine/director.h"
#include "engine/label.h"
#include "engine/touch.h"
#include "support/learning_fixture.h"

namespace florimo_test {
namespace {

// Two ways of touching are used here. touchCharacter goes through began and ended and takes two
// frames, while remoteTouch asks the sprite directly and lets no time pass, which matters where
// something must happen before the next frame.
class WordPanelTest : public LearningTest {
  protected:
    // A touch made by the remote control: id -1, engine coordinates of the design point.
    bool remoteTouch(WordSprite* sprite, engine::Vec2 design) {
        // Design units are scaled to engine coordinates by the two ratios. The result tells
        // whether the sprite claimed the touch; no ended phase follows.
        engine::RefPtr<engine::Touch> touch(
            engine::Touch::create(-1, {design.x * world().ratioX(), design.y * world().ratioY()}));
        return sprite->touchBegan(touch.get());
    }
    // The frame shown at `times` seconds after now, one sample each.
    std::vector<int> framesAt(const WordSprite* sprite, const std::vector<double>& times) {
        // The times must rise, since only the difference is advanced: {0.375, 0.625} moves the
        // clock by 0.375 and then by 0.25. Afterwards the clock stands at the last time given.
        std::vector<int> shown;
        double now = 0;
        for (double t : times) {
            world().advance(t - now);
            now = t;
            shown.push_back(shownFrame(sprite));
        }
        return shown;
    }
};

TEST_F(WordPanelTest, NamesOfOneTwoAndThreeCharactersStandWhereTheirCountPutsThem) {
    struct Row {
        PlantOption option;
        int plant;
        std::vector<engine::Vec2> characters;  // top-left corners
        std::vector<engine::Vec2> pinyin;      // reference points of the labels (their line)
        std::vector<std::string> syllables;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {kPlantOptionFruit2, 4, {{271, 628.33f}}, {{270, 672}}, {"lí"}},
        {kPlantOptionCrops1, 0, {{182.33f, 628.33f}, {358.33f, 628.33f}}, {{182.33f, 672}, {358.33f, 672}}, {"yù", "mǐ"}},
        {kPlantOptionVegetable2, 1, {{131.33f, 628.33f}, {271, 628.33f}, {408.67f, 628.33f}},
         {{130.67f, 672}, {270, 671}, {408, 671}}, {"dēng", "lóng", "jiāo"}},
    };
    // clang-format on
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(AppPreference::getOptionName(row.option)) + " plant " +
                     std::to_string(row.plant + 1));
        [&] {  // an ASSERT ends this row only: the next rows still run
            openWithCharacters(row.option, row.plant);
            const int count = int(row.characters.size());
            EXPECT_EQ(play()->characterCount, count);
            // All three places are looked at for every name, so one left over from the longer name
            // of another plant would be noticed.
            for (int k = 1; k <= 3; ++k) {
                WordSprite* sprite = character(k);
                if (k > count) {
                    EXPECT_EQ(sprite, nullptr);
                    EXPECT_EQ(play()->pinyinLabel(k - 1), nullptr);
                    continue;
                }
                ASSERT_NE(sprite, nullptr);
                // The anchor is the upper-left corner, which is why the positions can be compared
                // with the corners in the table.
                EXPECT_EQ(sprite->getAnchorPoint(), (engine::Vec2{0, 1}));
                EXPECT_EQ(sprite->getPosition(), row.characters[k - 1]);
                EXPECT_EQ(shownFrame(sprite), 1);
                // Both numbers count from 1: the second character of plant 0 has w_1_2.mp3.
                EXPECT_EQ(sprite->getSoundName(),
                          "w_" + std::to_string(row.plant + 1) + "_" + std::to_string(k) + ".mp3");

                // Characters are asked for from 1 and pinyin labels from 0, hence k - 1.
                auto* label = dynamic_cast<engine::MenuItemLabel*>(play()->pinyinLabel(k - 1));
                ASSERT_NE(label, nullptr);
                EXPECT_EQ(label->getLabel()->getString(), row.syllables[k - 1]);
                // Centred over its own character, whatever its width, on its reference point's line.
                const engine::Rect box = sprite->boundingBox();
                const engine::Vec2 ref = row.pinyin[k - 1];
                EXPECT_FLOAT_EQ(label->getPosition().x, box.midX()) << row.syllables[k - 1];
                // The label is placed by its middle, so half its height is taken off to put its
                // top edge on the reference line.
                EXPECT_FLOAT_EQ(label->getPosition().y, ref.y - label->getContentSize().height / 2);
            }
        }();
    }
}

TEST_F(WordPanelTest, TheEnglishNameIsPulledLeftWhenWide) {
    for (auto [option, plant] : {std::pair{kPlantOptionCrops1, 0}, std::pair{kPlantOptionFlower2, 3}}) {
        openWithCharacters(option, plant);
        engine::MenuItem* english = play()->englishLabel;
        ASSERT_NE(english, nullptr);
        const float w = english->getContentSize().width;
        SCOPED_TRACE(w);
        // A name 120 wide stands at 870.33. One 240 wide moves right by only two thirds of its
        // width, to 910.33 instead of 990.33. The limit itself, 166.67, still counts as narrow.
        const float x = w <= 166.67f ? 750.33f + w : 750.33f + 2 * w / 3;
        EXPECT_FLOAT_EQ(english->getPosition().x, x);
        EXPECT_FLOAT_EQ(english->getPosition().y, 66.67f - english->getContentSize().height / 2);
    }
    // The screen now holds the last plant of the loop, so this makes sure that the branch for wide
    // names was really taken.
    EXPECT_GT(play()->englishLabel->getContentSize().width, 166.67f) << "Chrysanthemum is the wide one";
}

TEST_F(WordPanelTest, ATouchedCharacterReadsAndWritesItsFramesAQuarterSecondEachThenRests) {
    openWithCharacters(kPlantOptionCrops1, 0);  // 玉米: 6 and 7 frames
    world().advance(0.1);                       // past the entry reading's start
    WordSprite* mi = character(2);
    world().clearSounds();
    world().clearHostCalls();
    touchCharacter(2);  // began, a frame, ended, a frame
    EXPECT_TRUE(sent("Chinese_Miaohong"));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"w_1_2.mp3"});
    EXPECT_EQ(cachedFrames(mi), 7) << "every frame is loaded when the writing starts";
    // touchCharacter has used two frames since the writing began. The sample times count from the
    // touch, so this much is taken off them.
    const double tapped = 2.0 / 60;
    std::vector<double> times;
    // Each sample falls in the middle of a frame's quarter second, away from the change: frame 1
    // at 0.125 s, frame 7 at 1.625 s after the touch.
    for (int k = 1; k <= 7; ++k) times.push_back((k - 1) * 0.25 + 0.125 - tapped);
    EXPECT_EQ(framesAt(mi, times), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    // 1.875 s after the touch, past the 7 x 0.25 = 1.75 s that the writing takes.
    world().advance(0.25);
    EXPECT_EQ(shownFrame(mi), 1);
    EXPECT_FALSE(mi->isWriting());
    EXPECT_EQ(world().sounds().back().op, "stopEffect") << "the reading is cut off with the writing";
    EXPECT_EQ(cachedFrames(mi), 1) << "at rest only the still picture stays";
    EXPECT_EQ(cachedFrames(character(1)), 1);
}

TEST_F(WordPanelTest, TouchingAgainRestartsTheWritingAndTouchingAnotherStopsIt) {
    openWithCharacters(kPlantOptionCrops1, 0);
    WordSprite* yu = character(1);
    WordSprite* mi = character(2);
    touchCharacter(2);
    world().advance(1.0);
    // About 1.03 s since the touch. Four turns of 0.25 s are over, so the fifth frame shows.
    ASSERT_EQ(shownFrame(mi), 5);
    touchCharacter(2);
    // One frame of slack is allowed; with frame 5 on show before, anything up to 2 still proves
    // the restart.
    EXPECT_LE(shownFrame(mi), 1 + 1) << "from frame 1 again";
    // About 1.63 s after the second touch, within the last turn. Counted from the first touch it
    // would be more than 2.6 s, and the writing would long be over.
    world().advance(1.6);
    EXPECT_TRUE(mi->isWriting()) << "a full writing again from the second touch";
    EXPECT_EQ(shownFrame(mi), 7);

    world().clearSounds();
    touchCharacter(1);
    // The panel resets the other character as a whole: the writing stops, the still picture
    // returns and the loaded frames are released, without waiting for its time to run out.
    EXPECT_FALSE(mi->isWriting());
    EXPECT_EQ(shownFrame(mi), 1);
    EXPECT_EQ(cachedFrames(mi), 1);
    EXPECT_TRUE(yu->isWriting());
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"w_1_1.mp3"});
}

TEST_F(WordPanelTest, FramesThatArriveAfterTheWritingWasStoppedAreLetGo) {
    openWithCharacters(kPlantOptionCrops1, 0);
    world().advance(0.1);
    WordSprite* mi = character(2);
    EXPECT_TRUE(remoteTouch(mi, mi->boundingBox().origin));  // its frames 2 to 7 are being decoded
    // No frame passes between the two touches, so the first writing is stopped while its pictures
    // are still on the way. When they arrive they must not be kept.
    EXPECT_TRUE(remoteTouch(character(1), character(1)->boundingBox().origin));  // stops it at once
    world().advance(0.1);
    EXPECT_EQ(cachedFrames(mi), 1);
    // This one is still writing at 0.1 s, so its six frames stay loaded; the release concerns only
    // the character that was stopped.
    EXPECT_EQ(cachedFrames(character(1)), 6);
}

TEST_F(WordPanelTest, ASingleFrameCharacterWritesForAQuarterSecond) {
    openWithCharacters(kPlantOptionCrops1, 0);
    WordSprite* one = WordSprite::nodeWithFontPrefix(characterPrefix(kPlantOptionCrops1, 0, 0).c_str(), 1,
                                                     "w_1_1.mp3", kPlantOptionCrops1);
    play()->addChild(one);
    one->drawAnim();
    // 0.2 s and then 0.3 s lie on either side of the quarter second. With no second frame to
    // change to, the time alone has to end the writing.
    world().advance(0.2);
    EXPECT_TRUE(one->isWriting());
    world().advance(0.1);
    EXPECT_FALSE(one->isWriting());
    EXPECT_EQ(shownFrame(one), 1);
}

TEST_F(WordPanelTest, ACharacterWithoutItsFirstPictureStandsAndIgnoresTouchesAndResets) {
    // The pairs name the pictures to leave out, character from 0 and frame from 1. Here the first
    // character loses all six of its own.
    writeCharacterFrames(kPlantOptionCrops1, 0, {{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 5}, {0, 6}});
    openPlant(kPlantOptionCrops1, 0);
    world().advance(0.1);
    WordSprite* yu = character(1);
    ASSERT_NE(yu, nullptr) << "the panel still places it";
    EXPECT_FALSE(yu->hasPicture());
    EXPECT_EQ(yu->getPosition(), (engine::Vec2{182.33f, 628.33f}));
    EXPECT_TRUE(world().logged("cannot be shown"));
    world().clearSounds();
    // The corner of the box counts as a hit for a character with a picture, so the refusal comes
    // from the missing picture and not from the point.
    EXPECT_FALSE(remoteTouch(yu, yu->boundingBox().origin));
    touchCharacter(1);
    yu->resetFont();
    touchCharacter(2);  // resets the empty one through the panel too
    // Longer than the 1.75 s that the seven frames of the second character take, so it is back on
    // its still picture when it is checked.
    world().advance(2.0);
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"w_1_2.mp3"});
    EXPECT_EQ(shownFrame(character(2)), 1);
}

TEST_F(WordPanelTest, AMissingLaterFrameIsSkippedAndTheWritingStillEnds) {
    writeCharacterFrames(kPlantOptionCrops1, 0, {{1, 3}});
    openPlant(kPlantOptionCrops1, 0);
    world().advance(0.1);
    WordSprite* mi = character(2);
    touchCharacter(2);
    EXPECT_TRUE(world().logged("mi2_3.png missing, skipped"));
    const double tapped = 2.0 / 60;
    // The samples fall in turns 2, 3 and 4. Turn 3 has no picture and goes on showing frame 2, and
    // frame 4 still comes at its usual time.
    EXPECT_EQ(framesAt(mi, {0.375 - tapped, 0.625 - tapped, 0.875 - tapped}), (std::vector<int>{2, 2, 4}))
        << "frame 2 stays for the missing one's turn";
    // Brings the clock to about 1.83 s after the touch, past the 1.75 s of seven full turns.
    world().advance(7 * 0.25 - 0.875 + tapped + 0.05);
    EXPECT_FALSE(mi->isWriting());
    EXPECT_EQ(shownFrame(mi), 1);
}

TEST_F(WordPanelTest, TouchesOnTheBoxEdgesCountAndOutsideNothingHappens) {
    openWithCharacters(kPlantOptionCrops1, 0);
    WordSprite* yu = character(1);
    const engine::Rect box = yu->boundingBox();
    struct Row {
        const char* where;
        engine::Vec2 point;
        bool claimed;
    };
    // The box includes its edges: the exact corners count, and one unit further out does not.
    const std::vector<Row> rows = {
        {"lower-left corner, as the remote touches", box.origin, true},
        {"upper-right corner", {box.maxX(), box.maxY()}, true},
        {"just right of it", {box.maxX() + 1, box.midY()}, false},
        {"just below it", {box.midX(), box.minY() - 1}, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.where);
        // Ends the writing begun by the row before, so that isWriting below speaks of this row's
        // touch. It comes before the clearing so that nothing it does to the sound is recorded.
        yu->resetFont();
        world().clearSounds();
        world().clearHostCalls();
        EXPECT_EQ(remoteTouch(yu, row.point), row.claimed);
        EXPECT_EQ(sent("Chinese_Miaohong"), row.claimed);
        EXPECT_EQ(effectsPlayed().size(), row.claimed ? 1u : 0u);
        EXPECT_EQ(yu->isWriting(), row.claimed);
    }
}

TEST_F(WordPanelTest, PinyinReadsTheChineseNameInBothLanguagesAndTheEnglishLabelTheEnglishName) {
    for (int language : {1, 0}) {
        SCOPED_TRACE(language);
        DataCenter::shareInstance()->language = language;
        openWithCharacters(kPlantOptionCrops1, 3);  // 小麦
        world().advance(2.5);
        world().clearSounds();
        world().clearHostCalls();
        // The label of the second syllable is tapped, yet the recording is that of the whole name,
        // w_4, and not a single character's, which would be w_4_2.
        tapNode(play()->pinyinLabel(1));
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"w_4.mp3"});
        EXPECT_TRUE(sent("Pinyin"));

        world().clearSounds();
        engine::MenuItem* english = play()->englishLabel;
        tapNode(english);
        EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"word_4_en.mp3"});
        EXPECT_TRUE(sent("English_read"));
        // The label has grown by about a tenth 0.1 s after the tap and must be back at its normal
        // size by 0.25 s.
        world().advance(0.1);
        EXPECT_NEAR(english->getScale(), 1.1f, 0.02f);
        world().advance(0.15);
        EXPECT_FLOAT_EQ(english->getScale(), 1.0f);
    }
}

TEST_F(WordPanelTest, APinyinTapSilencesACharacterWhoseWritingGoesOn) {
    openWithCharacters(kPlantOptionCrops1, 0);
    touchCharacter(2);
    world().advance(0.5);
    world().clearSounds();
    tapNode(play()->pinyinLabel(0));
    EXPECT_EQ(effectsPlayed(), std::vector<std::string>{"w_1.mp3"});
    EXPECT_TRUE(character(2)->isWriting());
    // 2 s since the touch in all, more than the 1.75 s of the writing, which the tap neither
    // stopped nor prolonged.
    world().advance(1.5);
    EXPECT_FALSE(character(2)->isWriting());
}

}  // namespace
}  // namespace florimo_test
