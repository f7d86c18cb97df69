// One character's stroke data as the content kit ships it beside the character's writing frames
// ("<frame prefix>strokes.txt"): the character, then per stroke in writing order its outline (a
// path of M, L, Q, C and Z commands) and its median (the line a pen follows), all in the data's
// 1024-unit box with y up, baseline at 0 (the box runs from -124 to 900).
//
//   character 米
//   stroke M 292 617 Q 319 592 347 561 ... Z
//   median 269 663 356 604 378 564
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "practice/StrokeMatcher.h"

struct StrokeCharacter {
    std::string character;             // UTF-8
    std::vector<StrokeLine> outlines;  // flattened, one closed polygon a stroke
    std::vector<StrokeLine> medians;
    std::size_t getStrokeCount() const { return medians.size(); }
};

// Data units below the baseline in the 1024-unit box.
inline constexpr float kStrokeBoxDescent = 124;
inline constexpr float kStrokeBoxSide = 1024;

// The kit's largest stroke data is 5 kB; it is parsed on the main thread when the board opens, so a
// larger file is refused unread.
inline constexpr uint64_t kMaxStrokeDataBytes = 256 * 1024;
// False with the line and what is wrong in `error`; `out` is then empty.
bool parseStrokeData(const std::string& text, StrokeCharacter& out, std::string& error);
// An outline path flattened into a polygon (curves cut into short lines); empty when malformed.
StrokeLine flattenOutline(const std::string& path);
// The path of the stroke data file beside a character's frames ("<prefix>1.png" and on).
std::string strokeDataPath(const std::string& framePrefix);
