// The practice board's stroke matcher and board on the real content kit.
//   acceptance table  (printed first) from the stroke data of every character the 66 plants use,
//                     labelled traces: the right stroke with a child's wobble (jitter, scale
//                     +-15 %, offset, slight rotation, uneven speed), every other stroke of the
//                     same character, the right stroke reversed, and scribbles; and a careful
//                     hand's smooth +-30-unit waver lifted at 85 % of the stroke, for strokes
//                     under 150 units and for the longer ones apart, with the other strokes and
//                     the reversed ones on the short strokes alone; the share each class is
//                     accepted (goal: right >= 99 %, wavering >= 95 % short and long alike, the
//                     others <= 2 % each)
//   BM_Match          one match of a right trace against a 16-stroke character
//   BM_TraceFrames    the lavender's board, a stroke traced at 60 frames a second: the worst and
//                     mean frame from the touch to the judged release
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "bench_world.h"
#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Entity/WordSprite.h"
#include "engine/director.h"
#include "engine/touch.h"
#include "practice/PracticeBoard.h"
#include "practice/StrokeCharacter.h"
#include "practice/StrokeMatcher.h"

namespace {

using Clock = std::chrono::steady_clock;
using bench::millis;

// The time step handed to the game, while the next constant is the wall-clock pace. Setup frames
// use only the step and run as fast as they can; the traced frames use both.
constexpr float kFrame = 1.0f / 60;
constexpr auto kFrameBudget = std::chrono::microseconds(16667);
// The right stroke is tried more often than the others because its goal leaves at most one miss in
// a hundred. Each character gives 40 such tries for every stroke it has.
constexpr int kRightTriesPerStroke = 40;
constexpr int kScribblesPerStroke = 4;

// Every character's stroke data in the kit (packaged and staged for the packs), once each.
std::vector<StrokeCharacter> loadCharacters() {
    namespace fs = std::filesystem;
    std::map<std::string, StrokeCharacter> byCharacter;
    const std::string kit = FLORIMO_CONTENT_DIR;
    for (const std::string& root : {kit + "/packaged/Images", kit + "/work/stage/Images"}) {
        std::error_code ec;
        if (!fs::exists(root, ec)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(root, ec)) {
            const std::string path = entry.path().string();
            if (!path.ends_with("strokes.txt")) continue;
            std::ifstream in(path);
            const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
            StrokeCharacter data;
            std::string error;
            if (parseStrokeData(text, data, error)) byCharacter[data.character] = std::move(data);
        }
    }
    std::vector<StrokeCharacter> out;
    for (auto& [c, data] : byCharacter) out.push_back(std::move(data));
    return out;
}

StrokePoint centreOf(const StrokeLine& line) {
    StrokePoint c;
    for (const StrokePoint& p : line) {
        c.x += p.x;
        c.y += p.y;
    }
    return {c.x / float(line.size()), c.y / float(line.size())};
}

// A small hand's version of a line: bigger or smaller, turned a little, moved, wavy, shaky, and
// sampled as a finger moving at an uneven speed is (points close together where it is slow).
StrokeLine wobble(const StrokeLine& line, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1, 1);
    const float scale = 1 + 0.15f * unit(rng);
    const float angle = 0.12f * unit(rng);  // about 7 degrees
    const StrokePoint offset{40 * unit(rng), 40 * unit(rng)};
    const float waveAmplitude = 15 * std::fabs(unit(rng));
    const float wavePhase = 3.1416f * unit(rng);
    const float waveLength = 250 + 150 * std::fabs(unit(rng));
    std::normal_distribution<float> shake(0, 4);

    const StrokePoint c = centreOf(line);
    const float length = std::max(lineLength(line), 1.0f);
    const int samples = std::max(8, int(length / 12));
    StrokeLine even = resampleLine(line, samples * 4);
    StrokeLine out;
    float at = 0;
    const float speedPhase = 3.1416f * unit(rng);
    for (std::size_t i = 0; i < even.size();) {
        const float t = float(i) / float(even.size() - 1);
        const StrokePoint p = even[i];
        const float dx = (p.x - c.x) * scale, dy = (p.y - c.y) * scale;
        const float wave = waveAmplitude * std::sin(at / waveLength * 6.2832f + wavePhase);
        // The wave runs across the line's general direction.
        const StrokePoint q{c.x + dx * std::cos(angle) - dy * std::sin(angle) + offset.x + wave * 0.7f,
                            c.y + dx * std::sin(angle) + dy * std::cos(angle) + offset.y + wave * 0.7f};
        out.push_back({q.x + shake(rng), q.y + shake(rng)});
        // Uneven speed: 1 to 7 of the fine points a frame.
        const int step = 1 + int(3 * (1 + std::sin(t * 5 + speedPhase)));
        at += float(step) * length / float(even.size());
        if (i + 1 == even.size()) break;
        i = std::min(i + std::size_t(step), even.size() - 1);
    }
    return out;
}

// A careful hand that wavers: the stroke with a smooth wave of up to 30 units in each direction
// (half a wave to a wave and a half along it, across and along the stroke alike, so a short stroke
// may run back a little), lifted when 85 % of it is drawn.
StrokeLine smoothWaverShort(const StrokeLine& line, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(0, 1);
    const float wavesX = 0.5f + unit(rng), wavesY = 0.5f + unit(rng);
    const float phaseX = 6.2832f * unit(rng), phaseY = 6.2832f * unit(rng);
    const float length = lineLength(line);
    const int samples = std::max(12, int(length / 8));
    const StrokeLine even = resampleLine(line, samples);
    const int drawn = std::max(2, int(std::lround(0.85f * float(samples - 1))) + 1);
    StrokeLine out;
    for (int i = 0; i < drawn; ++i) {
        const float t = float(i) / float(samples - 1);
        out.push_back({even[std::size_t(i)].x + 30 * std::sin(6.2832f * wavesX * t + phaseX),
                       even[std::size_t(i)].y + 30 * std::sin(6.2832f * wavesY * t + phaseY)});
    }
    return out;
}

StrokeLine scribble(const StrokeLine& near, std::mt19937& rng) {
    std::uniform_real_distribution<float> unit(-1, 1);
    const StrokePoint c = centreOf(near);
    const float reach = std::max(lineLength(near) / 2, 80.0f);
    StrokeLine corners;
    const int count = 5 + int(rng() % 6);
    for (int k = 0; k < count; ++k) corners.push_back({c.x + reach * unit(rng), c.y + reach * unit(rng)});
    return wobble(corners, rng);
}

// Counts for one class of trace. An untried class shows 0 % instead of dividing by zero, as
// happens to the other-stroke row if every character has a single stroke.
struct Tally {
    int tries = 0;
    int accepted = 0;
    double percent() const { return tries ? 100.0 * accepted / tries : 0; }
};

void acceptanceTable() {
    const std::vector<StrokeCharacter> characters = loadCharacters();
    if (characters.empty()) {
        std::printf("practice: no stroke data in %s\n", FLORIMO_CONTENT_DIR);
        return;
    }
    std::mt19937 rng(2026);
    Tally right, other, reversed, scribbles;
    // Strokes under this length (data units) are the short ones: dots, short dashes, hooks.
    constexpr float kShortStroke = 150;
    Tally waverShort, waverLong, otherShort, reversedShort;
    std::map<std::string, int> rightMisses, waverMisses;
    std::size_t strokes = 0;
    for (const StrokeCharacter& c : characters) {
        strokes += c.getStrokeCount();
        for (std::size_t k = 0; k < c.getStrokeCount(); ++k) {
            for (int t = 0; t < kRightTriesPerStroke; ++t) {
                const auto verdict = matchStroke(wobble(c.medians[k], rng), c.medians, k);
                ++right.tries;
                right.accepted += verdict.matched;
                if (!verdict.matched) ++rightMisses[matchReasonName(verdict.reason)];
            }
            const bool isShort = lineLength(c.medians[k]) < kShortStroke;
            for (int t = 0; t < kRightTriesPerStroke; ++t) {
                Tally& waver = isShort ? waverShort : waverLong;
                const auto verdict = matchStroke(smoothWaverShort(c.medians[k], rng), c.medians, k);
                ++waver.tries;
                waver.accepted += verdict.matched;
                if (!verdict.matched) ++waverMisses[matchReasonName(verdict.reason)];
            }
            for (std::size_t j = 0; j < c.getStrokeCount(); ++j) {
                if (j == k) continue;
                const bool matched = matchStroke(wobble(c.medians[j], rng), c.medians, k).matched;
                ++other.tries;
                other.accepted += matched;
                if (isShort) {
                    ++otherShort.tries;
                    otherShort.accepted += matched;
                }
            }
            StrokeLine back = c.medians[k];
            std::reverse(back.begin(), back.end());
            for (int t = 0; t < 4; ++t) {
                const bool matched = matchStroke(wobble(back, rng), c.medians, k).matched;
                ++reversed.tries;
                reversed.accepted += matched;
                if (isShort) {
                    ++reversedShort.tries;
                    reversedShort.accepted += matched;
                }
            }
            for (int t = 0; t < kScribblesPerStroke; ++t) {
                ++scribbles.tries;
                scribbles.accepted += matchStroke(scribble(c.medians[k], rng), c.medians, k).matched;
            }
        }
    }
    std::printf("practice: %zu characters, %zu strokes\n", characters.size(), strokes);
    std::printf("%-40s %8s %9s %8s\n", "trace", "tries", "accepted", "goal");
    auto row = [](const char* name, const Tally& t, const char* goal) {
        std::printf("%-40s %8d %8.2f%% %8s\n", name, t.tries, t.percent(), goal);
    };
    row("right stroke, a child's wobble", right, ">= 99%");
    row("another stroke of the character", other, "<= 2%");
    row("the right stroke reversed", reversed, "<= 2%");
    row("scribble", scribbles, "<= 2%");
    row("short stroke, smooth +-30 waver, 85 %", waverShort, ">= 95%");
    row("long stroke, smooth +-30 waver, 85 %", waverLong, ">= 95%");
    row("another stroke, on a short one", otherShort, "<= 2%");
    row("a short stroke reversed", reversedShort, "<= 2%");
    std::printf("right strokes missed by reason:");
    for (const auto& [reason, n] : rightMisses) std::printf(" %s %d;", reason.c_str(), n);
    std::printf("\nwavering strokes missed by reason:");
    for (const auto& [reason, n] : waverMisses) std::printf(" %s %d;", reason.c_str(), n);
    std::printf("\n\n");
}

void BM_Match(benchmark::State& state) {
    const std::vector<StrokeCharacter> characters = loadCharacters();
    const auto longest = std::max_element(
        characters.begin(), characters.end(),
        [](const auto& a, const auto& b) { return a.getStrokeCount() < b.getStrokeCount(); });
    if (longest == characters.end()) {
        state.SkipWithError("no stroke data in the kit");
        return;
    }
    std::mt19937 rng(7);
    const std::size_t k = longest->getStrokeCount() / 2;
    const StrokeLine trace = wobble(longest->medians[k], rng);
    for (auto _ : state) benchmark::DoNotOptimize(matchStroke(trace, longest->medians, k));
    state.counters["strokes"] = double(longest->getStrokeCount());
    state.counters["trace_points"] = double(trace.size());
}

void BM_TraceFrames(benchmark::State& state) {
    bench::BenchWorld world("flower2", "lavender", /*deterministic=*/false, "florimo-practice-bench");
    if (!world.error().empty()) {
        state.SkipWithError(world.error().c_str());
        return;
    }
    engine::Director* director = engine::Director::shared();
    const float sx = float(bench::BenchWorld::kWidth) / 1280, sy = float(bench::BenchWorld::kHeight) / 720;
    auto view = [&](const engine::Vec2& design) {
        return engine::Vec2(design.x * sx, float(bench::BenchWorld::kHeight) - design.y * sy);
    };
    double worst = 0, sum = 0;
    int frames = 0;
    for (auto _ : state) {
        AppPreference::shareInstance()->currentOption = kPlantOptionFlower2;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(4));
        for (int i = 0; i < 90; ++i) director->drawFrame(kFrame);
        PlayLayer* play = bench::BenchWorld::playLayer();
        if (!play || !play->penSprite) {
            state.SkipWithError("no play screen");
            return;
        }
        play->openPracticeBoard();
        PracticeBoard* board = play->getPracticeBoard();
        for (int i = 0; i < 10; ++i) director->drawFrame(kFrame);
        if (!board) {
            state.SkipWithError("no board");
            return;
        }
        // 薰's first stroke, one point a frame, then the release.
        std::string error;
        StrokeCharacter data;
        std::ifstream in(strokeDataPath(play->wordSprite1->getFramePrefix()));
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (!parseStrokeData(text, data, error)) {
            state.SkipWithError("no stroke data");
            return;
        }
        const StrokeLine line = resampleLine(data.medians[0], 30);
        engine::TouchDispatcher* touches = director->getTouchDispatcher();
        engine::RefPtr<engine::Touch> touch(
            engine::Touch::create(1, view(PracticeBoard::designPoint(line[0]))));
        const auto start = Clock::now();
        for (std::size_t i = 0; i <= line.size(); ++i) {
            const auto frameStart = Clock::now();
            if (i == 0) {
                touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
            } else {
                touch->setLocationInView(view(PracticeBoard::designPoint(line[i - 1])));
                touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Moved);
                if (i == line.size()) touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
            }
            director->drawFrame(kFrame);
            const double took = millis(Clock::now() - frameStart);
            worst = std::max(worst, took);
            sum += took;
            ++frames;
            std::this_thread::sleep_until(frameStart + kFrameBudget);
        }
        state.SetIterationTime(std::chrono::duration<double>(Clock::now() - start).count());
        if (board->getStrokeIndex() != 1) state.SkipWithError("the stroke was not matched");
        board->close();
    }
    state.counters["worst_frame_ms"] = worst;
    state.counters["mean_frame_ms"] = frames ? sum / frames : 0;
}

}  // namespace

BENCHMARK(BM_Match)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_TraceFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

// Its own main, so that the table is printed before the library reads its flags; it appears even
// when a filter leaves out both benchmarks.
int main(int argc, char** argv) {
    acceptanceTable();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
