#include "practice/StrokeMatcher.h"

#include <algorithm>
#include <cmath>

namespace {

// Enough points that a bent stroke keeps its corner; few enough to stay far below a frame.
constexpr int kSamples = 24;
// Direction is compared piece by piece over a few long pieces, so that jitter does not count.
constexpr int kDirectionPieces = 4;
// A piece of trace this far from the median's way goes back over it.
constexpr float kBacktrackCosine = -0.2f;

float distance(const StrokePoint& a, const StrokePoint& b) {
    return std::hypot(a.x - b.x, a.y - b.y);
}

// The average gap between two lines of the same number of points, point for point.
float meanGap(const StrokeLine& a, const StrokeLine& b) {
    float sum = 0;
    for (std::size_t i = 0; i < a.size(); ++i) sum += distance(a[i], b[i]);
    return sum / float(a.size());
}

// The average cosine between corresponding pieces; a piece of no length counts as a miss.
float directionAgreement(const StrokeLine& trace, const StrokeLine& median, float minPiece) {
    const int pieces = std::clamp(int(lineLength(median) / std::max(minPiece, 1.0f)), 1, kDirectionPieces);
    const StrokeLine t = resampleLine(trace, pieces + 1);
    const StrokeLine m = resampleLine(median, pieces + 1);
    float sum = 0;
    for (int i = 0; i < pieces; ++i) {
        const float tx = t[i + 1].x - t[i].x, ty = t[i + 1].y - t[i].y;
        const float mx = m[i + 1].x - m[i].x, my = m[i + 1].y - m[i].y;
        const float lengths = std::hypot(tx, ty) * std::hypot(mx, my);
        if (lengths > 0) sum += (tx * mx + ty * my) / lengths;
    }
    return sum / float(pieces);
}

// How much of the trace's way runs back against the stroke, once `slack` units of it (what a
// wavering hand does) are forgiven: a share of its whole way. Two lines of the same number of
// points, compared piece by piece.
float backtracking(const StrokeLine& t, const StrokeLine& m, float slack) {
    float back = 0, total = 0;
    for (std::size_t i = 1; i < t.size(); ++i) {
        const float tx = t[i].x - t[i - 1].x, ty = t[i].y - t[i - 1].y;
        const float mx = m[i].x - m[i - 1].x, my = m[i].y - m[i - 1].y;
        const float piece = std::hypot(tx, ty), lengths = piece * std::hypot(mx, my);
        total += piece;
        if (lengths > 0 && (tx * mx + ty * my) / lengths < kBacktrackCosine) back += piece;
    }
    return total > 0 ? std::max(0.0f, back - slack) / total : 0;
}

bool usable(const StrokeLine& line) {
    return !line.empty() && std::all_of(line.begin(), line.end(), [](const StrokePoint& p) {
        return std::isfinite(p.x) && std::isfinite(p.y);
    });
}

}  // namespace

float lineLength(const StrokeLine& line) {
    float total = 0;
    for (std::size_t i = 1; i < line.size(); ++i) total += distance(line[i - 1], line[i]);
    return total;
}

StrokeLine resampleLine(const StrokeLine& line, int count) {
    count = std::max(count, 2);
    StrokeLine out;
    out.reserve(std::size_t(count));
    if (line.empty()) return StrokeLine(std::size_t(count));
    const float total = lineLength(line);
    if (line.size() == 1 || total <= 0) return StrokeLine(std::size_t(count), line.front());
    const float step = total / float(count - 1);
    out.push_back(line.front());
    std::size_t segment = 1;
    float walked = 0;  // along the line up to the start of `segment`
    for (int k = 1; k < count - 1; ++k) {
        const float at = step * float(k);
        while (segment + 1 < line.size() && walked + distance(line[segment - 1], line[segment]) < at) {
            walked += distance(line[segment - 1], line[segment]);
            ++segment;
        }
        const StrokePoint& a = line[segment - 1];
        const StrokePoint& b = line[segment];
        const float piece = distance(a, b);
        const float f = piece > 0 ? std::clamp((at - walked) / piece, 0.0f, 1.0f) : 0.0f;
        out.push_back({a.x + (b.x - a.x) * f, a.y + (b.y - a.y) * f});
    }
    out.push_back(line.back());
    return out;
}

MatchVerdict matchStroke(const StrokeLine& trace, const std::vector<StrokeLine>& medians,
                         std::size_t expected, const MatchTolerance& tolerance) {
    MatchVerdict verdict;
    if (expected >= medians.size() || !usable(medians[expected]) || !usable(trace)) return verdict;
    const StrokeLine& median = medians[expected];
    const float traceLength = lineLength(trace);
    const float medianLength = lineLength(median);
    if (trace.size() < 2 || traceLength < tolerance.minLength ||
        traceLength < medianLength * tolerance.minLengthRatio)
        return verdict;  // a dot, a tap, or far too little of the stroke

    const StrokeLine t = resampleLine(trace, kSamples);
    const StrokeLine m = resampleLine(median, kSamples);
    verdict.meanDistance = meanGap(t, m);
    if (traceLength >
        std::max(medianLength, tolerance.minLength) * tolerance.maxLengthRatio + tolerance.lengthSlack) {
        verdict.reason = kMatchReasonTooLong;  // a scribble, or a stroke and more
        return verdict;
    }
    if (directionAgreement(trace, median, tolerance.minDirectionPiece) < tolerance.minDirection) {
        verdict.reason = kMatchReasonWrongDirection;
        return verdict;
    }
    if (backtracking(t, m, tolerance.backtrackSlack) > tolerance.maxBacktrack) {
        verdict.reason = kMatchReasonScribble;
        return verdict;
    }
    if (distance(t.front(), m.front()) > tolerance.endDistance ||
        distance(t.back(), m.back()) > tolerance.endDistance) {
        verdict.reason = kMatchReasonOffPlace;
        return verdict;
    }
    if (verdict.meanDistance > tolerance.meanDistance) {
        verdict.reason = kMatchReasonWrongShape;
        return verdict;
    }
    for (std::size_t j = 0; j < medians.size(); ++j) {
        if (j == expected || !usable(medians[j])) continue;
        if (meanGap(t, resampleLine(medians[j], kSamples)) <
            verdict.meanDistance * tolerance.otherStrokeRatio) {
            verdict.reason = kMatchReasonOtherStroke;
            return verdict;
        }
    }
    verdict.matched = true;
    verdict.reason = kMatchReasonMatched;
    return verdict;
}

const char* matchReasonName(MatchReason reason) {
    switch (reason) {
        case kMatchReasonMatched:
            return "matched";
        case kMatchReasonTooShort:
            return "too short";
        case kMatchReasonTooLong:
            return "too long";
        case kMatchReasonScribble:
            return "scribble";
        case kMatchReasonOffPlace:
            return "off place";
        case kMatchReasonWrongDirection:
            return "wrong direction";
        case kMatchReasonWrongShape:
            return "wrong shape";
        case kMatchReasonOtherStroke:
            return "another stroke";
    }
    return "?";
}
