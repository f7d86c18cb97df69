/*
 * Turns the text of a stroke data file into a StrokeCharacter, one line at a time. parseStrokeData
 * splits off a line's first word and hands the rest to that word's branch; a stroke goes through
 * flattenOutline, which cuts its curves into points with quadratic and cubic. Numbers of outlines
 * and medians alike pass through readNumber, so one bad word refuses the whole text.
 */
#include "practice/StrokeCharacter.h"

#include <cmath>
#include <cstdlib>
#include <sstream>

namespace {

// Far beyond the box: anything larger is damage, not data.
constexpr float kMaxCoordinate = 10000;
// Points added for each curve, its end included but not its start: a path of one M and one Q gives
// 1 + 8 = 9 points.
constexpr int kQuadraticPieces = 8;
constexpr int kCubicPieces = 10;
// A character has at most a few dozen strokes; more is damage.
constexpr std::size_t kMaxStrokes = 64;

// Accepts a word only if strtod reads it to its very end, so "12x" fails, as do nan, inf and
// values beyond 10000 either way. `out` is written only on success.
bool readNumber(std::istringstream& in, float& out) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    const double v = std::strtod(word.c_str(), &end);
    if (!end || *end != '\0' || !std::isfinite(v) || std::fabs(v) > kMaxCoordinate) return false;
    out = float(v);
    return true;
}

bool readPoint(std::istringstream& in, StrokePoint& out) {
    return readNumber(in, out.x) && readNumber(in, out.y);
}

// The curve's point at u, from a (0) to b (1), pulled towards c: x values of 0, 10 and 40 for a, c
// and b give 0 + 5 + 10 = 15 at u = 0.5.
StrokePoint quadratic(const StrokePoint& a, const StrokePoint& c, const StrokePoint& b, float u) {
    const float v = 1 - u;
    return {v * v * a.x + 2 * v * u * c.x + u * u * b.x, v * v * a.y + 2 * v * u * c.y + u * u * b.y};
}

StrokePoint cubic(const StrokePoint& a, const StrokePoint& c1, const StrokePoint& c2, const StrokePoint& b,
                  float u) {
    const float v = 1 - u;
    return {v * v * v * a.x + 3 * v * v * u * c1.x + 3 * v * u * u * c2.x + u * u * u * b.x,
            v * v * v * a.y + 3 * v * v * u * c1.y + 3 * v * u * u * c2.y + u * u * u * b.y};
}

}  // namespace

StrokeLine flattenOutline(const std::string& path) {
    std::istringstream in(path);
    StrokeLine out;
    StrokePoint current;
    std::string command;
    while (in >> command) {
        // Closing adds no point, so the first one is not repeated at the end.
        if (command == "Z") continue;
        if (command == "M" || command == "L") {
            if (!readPoint(in, current)) return {};
            out.push_back(current);
        } else if (command == "Q") {
            StrokePoint c, b;
            // A curve starts from `current`, so a path may not begin with one.
            if (out.empty() || !readPoint(in, c) || !readPoint(in, b)) return {};
            for (int k = 1; k <= kQuadraticPieces; ++k)
                out.push_back(quadratic(current, c, b, float(k) / kQuadraticPieces));
            current = b;
        } else if (command == "C") {
            StrokePoint c1, c2, b;
            if (out.empty() || !readPoint(in, c1) || !readPoint(in, c2) || !readPoint(in, b)) return {};
            for (int k = 1; k <= kCubicPieces; ++k)
                out.push_back(cubic(current, c1, c2, b, float(k) / kCubicPieces));
            current = b;
        } else {
            return {};
        }
    }
    return out.size() >= 3 ? out : StrokeLine{};
}

bool parseStrokeData(const std::string& text, StrokeCharacter& out, std::string& error) {
    out = StrokeCharacter{};
    std::istringstream lines(text);
    std::string line;
    int number = 0;
    // Also drops what earlier lines filled in, so a caller never gets half a character.
    auto fail = [&](const std::string& what) {
        error = "line " + std::to_string(number) + ": " + what;
        out = StrokeCharacter{};
        return false;
    };
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::istringstream in(line);
        std::string word;
        if (!(in >> word) || word[0] == '#') continue;
        std::string rest;
        std::getline(in, rest);
        if (word == "character") {
            std::istringstream r(rest);
            if (!(r >> out.character)) return fail("no character");
        } else if (word == "stroke") {
            // Strokes and medians must alternate, which keeps outline i and median i the same
            // stroke: the counts are equal before a stroke, and there is one outline more before a
            // median.
            if (out.outlines.size() != out.medians.size()) return fail("a stroke without its median");
            if (out.outlines.size() >= kMaxStrokes) return fail("too many strokes");
            StrokeLine outline = flattenOutline(rest);
            if (outline.empty()) return fail("a bad outline");
            out.outlines.push_back(std::move(outline));
        } else if (word == "median") {
            if (out.outlines.size() != out.medians.size() + 1) return fail("a median without its stroke");
            std::istringstream r(rest);
            std::vector<float> numbers;
            for (std::string w; r >> w;) {
                std::istringstream one(w);
                float v = 0;
                if (!readNumber(one, v)) return fail("a bad median number '" + w + "'");
                numbers.push_back(v);
            }
            if (numbers.size() % 2 != 0) return fail("a median with half a point");
            if (numbers.size() < 4) return fail("a median of fewer than two points");
            StrokeLine median;
            for (std::size_t i = 0; i < numbers.size(); i += 2)
                median.push_back({numbers[i], numbers[i + 1]});
            out.medians.push_back(std::move(median));
        } else {
            return fail("unknown word '" + word + "'");
        }
    }
    // These wait for the last line because the character may be named after the strokes, and a
    // final stroke without its median shows only here.
    if (out.character.empty()) return fail("no character");
    if (out.medians.empty() || out.outlines.size() != out.medians.size()) return fail("no complete stroke");
    return true;
}

std::string strokeDataPath(const std::string& framePrefix) {
    return framePrefix + "strokes.txt";
}
