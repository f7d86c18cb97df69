// The practice board's matcher on traces a child's finger makes over 十, 米 and 小 (medians copied
// from the shipped stroke data; traces in the data's 1024-unit box, as the board hands them over).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "practice/StrokeCanvas.h"
#include "practice/StrokeCharacter.h"
#include "practice/StrokeMatcher.h"

namespace {

const std::vector<StrokeLine> kShi = {
    {{109, 442}, {177, 422}, {373, 456}, {819, 505}, {869, 499}, {932, 476}},
    {{456, 811}, {484, 803}, {522, 767}, {512, 593}, {507, -33}},
};
const std::vector<StrokeLine> kMi = {
    {{269, 663}, {356, 604}, {378, 564}},
    {{694, 751}, {715, 729}, {723, 708}, {693, 674}, {590, 584}},
    {{164, 435}, {224, 422}, {485, 455}, {755, 498}, {823, 485}},
    {{453, 829}, {481, 807}, {507, 770}, {498, 277}, {483, -45}},
    {{471, 425}, {363, 275}, {293, 202}, {223, 142}, {122, 79}},
    {{524, 431}, {540, 391}, {581, 339}, {693, 216}, {751, 166}, {796, 138}, {954, 117}},
};
const std::vector<StrokeLine> kXiao = {
    {{484, 773}, {501, 765}, {533, 730}, {525, 545}, {532, 191}, {528, 90}, {510, 54}, {459, 68}, {358, 112}},
    {{280, 476}, {254, 405}, {170, 274}},
    {{709, 494}, {800, 425}, {848, 380}, {866, 353}, {879, 311}},
};

// 洋: three short dots (about 120 units each) beside longer strokes.
const std::vector<StrokeLine> kYang = {
    {{235, 775}, {304, 738}, {333, 701}},
    {{144, 587}, {211, 551}, {238, 520}},
    {{191, 110}, {177, 153}, {177, 190}, {317, 459}},
    {{459, 782}, {518, 721}, {534, 694}},
    {{725, 853}, {746, 831}, {753, 814}, {699, 752}, {617, 680}},
    {{417, 586}, {448, 579}, {492, 580}, {722, 623}, {787, 628}},
    {{424, 433}, {483, 428}, {694, 466}, {738, 468}, {767, 462}},
    {{326, 277}, {346, 270}, {382, 269}, {631, 307}, {845, 329}, {926, 310}},
    {{544, 561}, {563, 555}, {595, 531}, {587, -69}},
};

struct TraceCase {
    const char* name;
    const std::vector<StrokeLine>* character;
    std::size_t expected;
    StrokeLine trace;
    bool matched;
    MatchReason reason;
};

void PrintTo(const TraceCase& c, std::ostream* out) {
    *out << c.name;
}

std::string caseName(const testing::TestParamInfo<TraceCase>& info) {
    return info.param.name;
}

class StrokeMatcherTest : public testing::TestWithParam<TraceCase> {};

TEST_P(StrokeMatcherTest, JudgesTheTrace) {
    const TraceCase& c = GetParam();
    const MatchVerdict verdict = matchStroke(c.trace, *c.character, c.expected);
    EXPECT_EQ(verdict.matched, c.matched)
        << matchReasonName(verdict.reason) << ", mean distance " << verdict.meanDistance;
    EXPECT_STREQ(matchReasonName(verdict.reason), matchReasonName(c.reason));
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Traces, StrokeMatcherTest, testing::Values(
    // Right strokes, as a small hand draws them: wavy, short, long, a little off, at any speed.
    TraceCase{"shi_across_wavy", &kShi, 0,
              {{150, 470}, {240, 440}, {330, 480}, {450, 470}, {560, 500}, {700, 480}, {850, 520}, {900, 490}},
              true, kMatchReasonMatched},
    TraceCase{"shi_down_short_and_low", &kShi, 1,
              {{470, 700}, {490, 680}, {505, 560}, {500, 350}, {495, 120}},
              true, kMatchReasonMatched},
    TraceCase{"shi_down_slanted_slow_start", &kShi, 1,
              {{430, 790}, {432, 788}, {434, 785}, {436, 782}, {470, 600}, {520, 300}, {560, 20}},
              true, kMatchReasonMatched},
    TraceCase{"mi_dot_small", &kMi, 0, {{280, 650}, {330, 610}, {360, 580}}, true, kMatchReasonMatched},
    TraceCase{"mi_sweep_right_bigger", &kMi, 5,
              {{510, 460}, {560, 380}, {640, 290}, {760, 180}, {880, 120}, {990, 100}},
              true, kMatchReasonMatched},
    TraceCase{"xiao_hook_down_and_back", &kXiao, 0,
              {{470, 760}, {520, 700}, {515, 400}, {520, 120}, {490, 60}, {400, 90}},
              true, kMatchReasonMatched},
    // Wrong strokes: the next one of the character, an earlier one, or the other side.
    TraceCase{"shi_down_when_across_is_next", &kShi, 0,
              {{460, 800}, {500, 760}, {510, 400}, {505, 0}}, false, kMatchReasonWrongDirection},
    TraceCase{"mi_across_when_down_is_next", &kMi, 3,
              {{170, 440}, {400, 450}, {600, 480}, {820, 490}}, false, kMatchReasonWrongDirection},
    TraceCase{"mi_left_dot_when_right_dot_is_next", &kMi, 1,
              {{270, 660}, {350, 600}, {380, 560}}, false, kMatchReasonWrongDirection},
    TraceCase{"xiao_right_dot_when_left_is_next", &kXiao, 1,
              {{710, 490}, {800, 420}, {870, 330}}, false, kMatchReasonWrongDirection},
    // Reversed strokes.
    TraceCase{"shi_across_backwards", &kShi, 0,
              {{920, 480}, {700, 500}, {400, 460}, {120, 440}}, false, kMatchReasonWrongDirection},
    TraceCase{"mi_dot_backwards", &kMi, 0, {{378, 564}, {340, 610}, {270, 660}}, false, kMatchReasonWrongDirection},
    // Scribbles over the right place.
    TraceCase{"shi_scribble_over_across", &kShi, 0,
              {{150, 440}, {300, 520}, {250, 400}, {450, 530}, {400, 410}, {650, 540}, {600, 420}, {900, 510}},
              false, kMatchReasonScribble},
    TraceCase{"mi_circles_on_dot", &kMi, 0,
              {{300, 620}, {360, 660}, {380, 600}, {320, 580}, {290, 630}, {350, 670}, {390, 610}, {330, 570}},
              false, kMatchReasonTooLong},
    // Dots, taps and single points.
    TraceCase{"shi_tap", &kShi, 0, {{500, 470}, {503, 472}}, false, kMatchReasonTooShort},
    TraceCase{"mi_one_point", &kMi, 2, {{300, 440}}, false, kMatchReasonTooShort},
    TraceCase{"mi_no_points", &kMi, 2, {}, false, kMatchReasonTooShort},
    TraceCase{"shi_a_quarter_of_the_stroke", &kShi, 1, {{480, 800}, {515, 760}, {512, 600}}, false,
              kMatchReasonTooShort},
    // Far from the stroke, in the right direction.
    TraceCase{"shi_across_far_below", &kShi, 0, {{120, 100}, {400, 120}, {700, 140}, {920, 130}}, false,
              kMatchReasonOffPlace}),
    caseName);
// clang-format on

// A careful hand wavers a smooth 30 units either way, across and along, and lifts the finger when
// 85 % of the stroke is drawn: as forgiving on a short dot as on a long stroke, while the dot
// drawn backwards or the dot beside it still misses.
TEST(StrokeMatcher, ShortStrokesForgiveAWaveringHandAsLongOnesDo) {
    auto waver = [](const StrokeLine& line, float wavesX, float wavesY, float phase) {
        const int samples = 40;
        const StrokeLine even = resampleLine(line, samples);
        StrokeLine out;
        for (int i = 0; i <= 33; ++i) {  // 85 % of the way
            const float t = float(i) / float(samples - 1);
            out.push_back({even[std::size_t(i)].x + 30 * std::sin(6.2832f * wavesX * t + phase),
                           even[std::size_t(i)].y + 30 * std::sin(6.2832f * wavesY * t + 2 * phase)});
        }
        return out;
    };
    struct Stroke {
        const std::vector<StrokeLine>* character;
        std::size_t k;
        std::size_t beside;  // a neighbour drawn instead
    };
    // The three dots of 洋 and, for comparison, its long strokes and 十's.
    const Stroke strokes[] = {{&kYang, 0, 1}, {&kYang, 1, 0}, {&kYang, 3, 0}, {&kYang, 5, 6},
                              {&kYang, 7, 6}, {&kShi, 0, 1},  {&kShi, 1, 0}};
    for (const Stroke& stroke : strokes) {
        const std::vector<StrokeLine>& c = *stroke.character;
        SCOPED_TRACE(testing::Message() << "stroke " << stroke.k << " of " << c.size() << " strokes, "
                                        << lineLength(c[stroke.k]) << " units");
        for (float wavesX : {0.5f, 1.0f, 1.5f})
            for (float wavesY : {0.5f, 1.0f, 1.5f})
                for (float phase : {0.0f, 1.57f, 3.14f, 4.71f}) {
                    SCOPED_TRACE(testing::Message()
                                 << wavesX << " x " << wavesY << " waves, phase " << phase);
                    const MatchVerdict right =
                        matchStroke(waver(c[stroke.k], wavesX, wavesY, phase), c, stroke.k);
                    EXPECT_TRUE(right.matched) << matchReasonName(right.reason);
                    StrokeLine back = c[stroke.k];
                    std::reverse(back.begin(), back.end());
                    EXPECT_FALSE(matchStroke(waver(back, wavesX, wavesY, phase), c, stroke.k).matched)
                        << "backwards";
                    EXPECT_FALSE(
                        matchStroke(waver(c[stroke.beside], wavesX, wavesY, phase), c, stroke.k).matched)
                        << "the stroke beside it";
                }
    }
}

TEST(StrokeMatcher, NeverMatchesWithoutAStroke) {
    const StrokeLine trace = {{150, 470}, {500, 480}, {900, 490}};
    EXPECT_FALSE(matchStroke(trace, kShi, 2).matched);
    EXPECT_FALSE(matchStroke(trace, {}, 0).matched);
    EXPECT_FALSE(matchStroke(trace, {{{100, 100}}}, 0).matched);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(matchStroke({{nan, 470}, {900, 490}}, kShi, 0).matched);
}

TEST(StrokeMatcher, ResamplesEvenlyAlongTheLine) {
    const StrokeLine line = {{0, 0}, {0, 0}, {100, 0}, {100, 100}};
    const StrokeLine five = resampleLine(line, 5);
    ASSERT_EQ(five.size(), 5u);
    const StrokeLine expected = {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {100, 100}};
    for (std::size_t i = 0; i < five.size(); ++i) {
        EXPECT_NEAR(five[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(five[i].y, expected[i].y, 1e-3) << i;
    }
    EXPECT_EQ(resampleLine({{3, 4}}, 3).size(), 3u);
}

}  // namespace

namespace {

TEST(StrokeData, ReadsTheKitsLinesAndFlattensTheOutlines) {
    StrokeCharacter data;
    std::string error;
    ASSERT_TRUE(
        parseStrokeData("# 十\ncharacter 十\n"
                        "stroke M 100 400 L 900 400 L 900 480 Q 500 500 100 480 Z\n"
                        "median 109 442 932 476\n"
                        "stroke M 480 800 C 520 800 540 600 540 -30 L 470 -30 Z\r\n"
                        "median 456 811 507 -33\n",
                        data, error))
        << error;
    EXPECT_EQ(data.character, "十");
    ASSERT_EQ(data.getStrokeCount(), 2u);
    EXPECT_EQ(data.outlines[0].size(), 3u + 8u);        // M, L, L and a quadratic in 8 pieces
    EXPECT_EQ(data.outlines[1].size(), 1u + 10u + 1u);  // M, a cubic in 10 pieces, L
    EXPECT_FLOAT_EQ(data.outlines[1].back().y, -30);
    EXPECT_FLOAT_EQ(data.medians[1][1].y, -33);
}

TEST(StrokeData, BadFilesAreRefusedWithTheirLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"", "line 0: no character"},
        {"character 十\n", "line 1: no complete stroke"},
        {"character 十\nmedian 1 2 3 4\n", "line 2: a median without its stroke"},
        {"character 十\nstroke M 1 2 L 3 4 L 5 6 Z\nstroke M 1 2 L 3 4 L 5 6 Z\n",
         "line 3: a stroke without"},
        {"character 十\nstroke M 1 2 L 3 4 L 5 6 Z\nmedian 1 2 3\n", "line 3: a median with half a point"},
        {"character 十\nstroke M 1 2 L 3 4 L 5 6 Z\nmedian 1 2\n", "line 3: a median of fewer than two"},
        {"character 十\nstroke M 1 2 L 3 4 L 5 6 Z\nmedian 1 2 3 nan\n", "line 3: a bad median number 'nan'"},
        {"character 十\nstroke M 1 2 L 3 4 L 5 6 Z\nmedian 1 2 3 1e9\n", "line 3: a bad median number"},
        {"character 十\nstroke M 1 2 X 3 4 L 5 6 Z\n", "line 2: a bad outline"},
        {"character 十\nstroke Q 1 2 3 4 5 6\n", "line 2: a bad outline"},
        {"character 十\nstroke M 1 2 L 3\n", "line 2: a bad outline"},
        {"character\n", "line 1: no character"},
        {"character 十\nbrush 1\n", "line 2: unknown word 'brush'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        StrokeCharacter data;
        std::string error;
        EXPECT_FALSE(parseStrokeData(c.text, data, error));
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << error;
        EXPECT_EQ(data.getStrokeCount(), 0u);
    }
}

}  // namespace

namespace {

// The alpha of pixel (x, y) of a canvas, rows from the top.
int alphaAt(const StrokeCanvas& canvas, int x, int y) {
    return canvas.getPixels()[(std::size_t(y) * std::size_t(canvas.getSide()) + std::size_t(x)) * 4 + 3];
}

TEST(StrokeCanvas, LaysTheDataBoxOntoTheSquareWithYUpAndSoftEdges) {
    StrokeCanvas canvas(128);  // 8 data units a pixel
    // The lower left quarter of the box: data x 0..512, y -124..388.
    canvas.fillPolygon({{0, -124}, {512, -124}, {512, 388}, {0, 388}}, {200, 40, 40, 255});
    EXPECT_EQ(alphaAt(canvas, 10, 100), 255);  // lower left, inside
    EXPECT_EQ(alphaAt(canvas, 10, 10), 0);     // upper left, outside
    EXPECT_EQ(alphaAt(canvas, 100, 100), 0);   // lower right, outside
    // An edge through the middle of a pixel covers half of it.
    StrokeCanvas edge(128);
    edge.fillPolygon({{0, -124}, {516, -124}, {516, 900}, {0, 900}}, {0, 0, 0, 255});
    EXPECT_NEAR(alphaAt(edge, 64, 50), 128, 2);
    EXPECT_EQ(alphaAt(edge, 63, 50), 255);

    // A line is as wide as asked, with a round end past its last point.
    StrokeCanvas line(128);
    line.strokeLine({{100, 388}, {900, 388}}, 80, {0, 0, 0, 255});
    EXPECT_EQ(alphaAt(line, 64, 64), 255);
    EXPECT_EQ(alphaAt(line, 64, 64 - 6), 0);  // 5 pixels is the half width
    EXPECT_EQ(alphaAt(line, 64, 64 + 6), 0);
    EXPECT_GT(alphaAt(line, 113, 64), 0);  // the cap beyond x 900 (pixel 112.5)
    // Points far outside and not-a-number are drawn nowhere and harm nothing.
    line.fillPolygon({{-1e6f, -1e6f}, {1e6f, -1e6f}, {0, std::numeric_limits<float>::quiet_NaN()}}, {});
    line.strokeLine({{5000, 5000}}, 100, {});
}

}  // namespace
