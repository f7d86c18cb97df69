// Draws stroke outlines and ink lines into RGBA pixels for the practice board: polygons filled
// with smooth edges, thick round-capped lines. Pure, so the board's pictures are made the same way
// everywhere and can be checked pixel by pixel.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/renderer.h"
#include "practice/StrokeMatcher.h"

struct StrokeColour {
    uint8_t r = 0, g = 0, b = 0, a = 255;
};

// A square picture laid over the stroke data's box: data (x, y) falls on pixel
// (x * side / 1024, (900 - y) * side / 1024), rows top to bottom, straight alpha.
class StrokeCanvas {
  public:
    explicit StrokeCanvas(int side);
    int getSide() const { return side_; }
    const std::vector<uint8_t>& getPixels() const { return rgba_; }

    void fillPolygon(const StrokeLine& dataPoints, const StrokeColour& colour);
    // A line of `width` data units with round ends and joints.
    void strokeLine(const StrokeLine& dataPoints, float width, const StrokeColour& colour);
    void clear();
    // The box around the pixels drawn or cleared since the last call (origin top left), empty when
    // none: what a picture of the canvas must take over.
    engine::PixelRect takeChanged();

  private:
    void blend(int x, int y, const StrokeColour& colour, float coverage);
    StrokePoint toPixels(const StrokePoint& data) const;
    int side_;
    std::vector<uint8_t> rgba_;
    engine::PixelRect changed_;
};
