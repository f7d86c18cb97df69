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
    // What a hand's waver adds to a trace, in data units, whatever the stroke's length: on a short
    // stroke it is most of the way.
    float lengthSlack = 80;
    float minLength = 40;  // below this a trace is a dot, whatever the stroke
    // The average cosine between the pieces of trace and median; a piece is a quarter of the
    // stroke, but no shorter than a waver can turn round (a short stroke is one piece).
    float minDirection = 0.5f;
    float minDirectionPiece = 150;
    // The share of the trace's way along the stroke that runs back against it (a scribble), once
    // the little a wavering hand runs back is forgiven.
    float maxBacktrack = 0.2f;
    float backtrackSlack = 60;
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
