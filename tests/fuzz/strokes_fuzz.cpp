// The practice board's readers on any text: the stroke data (every stroke it accepts matched
// against a trace and drawn) and the garden's progress file (what it accepts written out again
// reads the same).
#include <algorithm>
#include <cstdlib>

#include "fuzz_support.h"
#include "menu/GardenProgress.h"
#include "practice/StrokeCanvas.h"
#include "practice/StrokeCharacter.h"
#include "practice/StrokeMatcher.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string text = florimo_fuzz::asText(data, size);
    StrokeCharacter character;
    std::string error;
    if (parseStrokeData(text, character, error)) {
        if (character.getStrokeCount() == 0 || character.outlines.size() != character.getStrokeCount())
            std::abort();
        StrokeCanvas canvas(32);
        for (std::size_t k = 0; k < character.getStrokeCount(); ++k) {
            canvas.fillPolygon(character.outlines[k], {200, 40, 40, 255});
            StrokeLine trace = character.medians[k];
            std::reverse(trace.begin(), trace.end());
            canvas.strokeLine(trace, 40, {0, 0, 0, 255});
            matchStroke(character.medians[k], character.medians, k);
            matchStroke(trace, character.medians, k);
        }
    } else if (error.rfind("line ", 0) != 0) {
        std::abort();  // errors name the line
    }
    GardenProgress progress;
    if (progress.parse(text)) {
        GardenProgress again;
        if (!again.parse(progress.text()) || again.text() != progress.text()) std::abort();
    }
    return 0;
}
