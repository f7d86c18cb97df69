// A child's finger on the practice board: traces through a stroke's median, a little wavy and a few
// units off, delivered one move a frame.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/touch.h"
#include "practice/PracticeBoard.h"
#include "practice/StrokeCharacter.h"
#include "practice/StrokeMatcher.h"
#include "support/game_fixture.h"

namespace florimo_test {

// Stroke `k` of `data` as a small hand draws it, in design units; backwards when asked.
inline std::vector<engine::Vec2> strokeTrace(const StrokeCharacter& data, std::size_t k,
                                             bool backwards = false) {
    StrokeLine median = resampleLine(data.medians[k], 12);
    if (backwards) std::reverse(median.begin(), median.end());
    std::vector<engine::Vec2> out;
    for (std::size_t i = 0; i < median.size(); ++i) {
        const float wave = 12.0f * std::sin(float(i) * 0.6f);
        out.push_back(PracticeBoard::designPoint({median[i].x + 20 + wave, median[i].y - 15 - wave}));
    }
    return out;
}

// A finger through design points: began, one move a frame, ended.
inline void traceOn(GameWorld& world, const std::vector<engine::Vec2>& points) {
    engine::RefPtr<engine::Touch> touch = world.makeTouch(points.front().x, points.front().y);
    engine::TouchDispatcher* touches = engine::Director::shared()->getTouchDispatcher();
    const engine::Size win = engine::Director::shared()->getWinSize();
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Began);
    world.frame();
    for (const engine::Vec2& p : points) {
        touch->setLocationInView({p.x * world.ratioX(), win.height - p.y * world.ratioY()});
        touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Moved);
        world.frame();
    }
    touches->dispatch(touch.get(), engine::TouchDispatcher::Phase::Ended);
    world.frame();
}

// The stroke data of the character the board shows; empty when it cannot be read.
inline StrokeCharacter strokeDataAt(const std::string& framePrefix) {
    StrokeCharacter data;
    std::string error;
    auto text = engine::FileUtils::shared()->readText(strokeDataPath(framePrefix));
    if (!text || !parseStrokeData(*text, data, error)) return {};
    return data;
}

// Writes every character left on `board`, stroke by stroke, waiting out each one's reading.
inline void writeAllOn(GameWorld& world, PracticeBoard* board, const std::vector<std::string>& prefixes) {
    while (board && !board->isFinished() && board->getCharacterIndex() >= 0) {
        const StrokeCharacter data = strokeDataAt(prefixes[std::size_t(board->getCharacterIndex())]);
        if (data.getStrokeCount() == 0) return;
        for (std::size_t k = board->getStrokeIndex(); k < data.getStrokeCount(); ++k)
            traceOn(world, strokeTrace(data, k));
        world.advance(3.5);
    }
}

}  // namespace florimo_test
