// Whether a finger's trace is the stroke a character expects next. Pure geometry on the stroke
// data's medians, in the data's own 1024-unit box (y up): forgiving for a small child's hand
// (wobble, size, a little off place, any speed), strict against another stroke of the character,
// a stroke drawn backwards, a scribble or a dot.
#pragma once

#include <cstddef>
#include <vector>

struct StrokePoint {
    float x = 0;
    float y = 0;
};
using StrokeLine = std::vector<StrokePoint>;

// Limits in data units (the box is 1024 wide) and ratios.
struct MatchTolerance {
    float endDistance = 260;      // a trace's start and end from the stroke's start and end
    float meanDistance = 150;     // the average gap between trace and median, point for point
    float minLengthRatio = 0.4f;  // trace length against median length
    float maxLengthRatio = 2.0f;
    float minLength = 40;            // below this a trace is a dot, whatever the stroke
    float minDirection = 0.5f;       // the average cosine between the pieces of trace and median
    float maxBacktrack = 0.2f;       // the share of short pieces that run against the median (a scribble)
    float otherStrokeRatio = 0.75f;  // another stroke this much closer takes the trace away
};

enum MatchReason : int {
    kMatchReasonMatched,
    kMatchReasonTooShort,
    kMatchReasonTooLong,
    kMatchReasonScribble,
    kMatchReasonOffPlace,
    kMatchReasonWrongDirection,
    kMatchReasonWrongShape,
    kMatchReasonOtherStroke,
};

struct MatchVerdict {
    bool matched = false;
    MatchReason reason = kMatchReasonTooShort;
    float meanDistance = 0;  // to the expected stroke
};

// Matches `trace` against stroke `expected` of `medians` (every stroke of the character, in
// order). An empty median or an `expected` out of range never matches.
MatchVerdict matchStroke(const StrokeLine& trace, const std::vector<StrokeLine>& medians,
                         std::size_t expected, const MatchTolerance& tolerance = {});

const char* matchReasonName(MatchReason reason);
float lineLength(const StrokeLine& line);
// `count` points (at least 2) evenly spaced along the line; a line of one point repeats it.
StrokeLine resampleLine(const StrokeLine& line, int count);
