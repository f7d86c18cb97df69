/*
 * Paints polygons and thick lines given in stroke data units into a square RGBA picture with soft
 * edges. strokeLine() breaks a line into discs and bands for fillPolygon(), which works out how
 * much of each pixel is covered and hands it to blend(). Painting and clearing widen changed_,
 * which takeChanged() hands out and empties, so a caller can upload just the altered part.
 */
#include "practice/StrokeCanvas.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "practice/StrokeCharacter.h"

namespace {

// Sub-rows a pixel row is sampled at; horizontal edges are covered exactly.
constexpr int kSubRows = 4;
// A disc is thus a 12-sided shape with its corners on the circle; at radius 28 its flat sides lie
// about 27 from the centre.
constexpr int kCapSegments = 12;
constexpr float kPi = 3.14159265f;

}  // namespace

StrokeCanvas::StrokeCanvas(int side)
    : side_(std::clamp(side, 1, 4096)), rgba_(std::size_t(side_) * side_ * 4, 0) {}

void StrokeCanvas::clear() {
    std::fill(rgba_.begin(), rgba_.end(), uint8_t(0));
    changed_ = {0, 0, side_, side_};
}

// Reading resets the box, so it serves one consumer: a second call gets only what was painted in
// between.
engine::PixelRect StrokeCanvas::takeChanged() {
    return std::exchange(changed_, {});
}

// Flips the y axis, as data runs upwards and pixel rows downwards: the top of the box, y =
// kStrokeBoxSide - kStrokeBoxDescent, becomes row 0.
StrokePoint StrokeCanvas::toPixels(const StrokePoint& data) const {
    const float scale = float(side_) / kStrokeBoxSide;
    return {data.x * scale, (kStrokeBoxSide - kStrokeBoxDescent - data.y) * scale};
}

void StrokeCanvas::blend(int x, int y, const StrokeColour& colour, float coverage) {
    if (x < 0 || y < 0 || x >= side_ || y >= side_ || coverage <= 0) return;
    uint8_t* p = &rgba_[(std::size_t(y) * side_ + x) * 4];
    const float a = std::min(coverage, 1.0f) * float(colour.a) / 255.0f;
    const float under = float(p[3]) / 255.0f;
    // Colours are stored without alpha multiplied in, hence the division by out below. Half
    // coverage of an opaque colour on an empty pixel keeps the colour unchanged and stores alpha
    // 128.
    const float out = a + under * (1 - a);
    if (out <= 0) return;
    const uint8_t c[3] = {colour.r, colour.g, colour.b};
    for (int k = 0; k < 3; ++k) p[k] = uint8_t(std::lround((c[k] * a + p[k] * under * (1 - a)) / out));
    p[3] = uint8_t(std::lround(out * 255));
}

void StrokeCanvas::fillPolygon(const StrokeLine& dataPoints, const StrokeColour& colour) {
    if (dataPoints.size() < 3) return;
    StrokeLine poly;
    poly.reserve(dataPoints.size());
    float top = float(side_), bottom = 0;
    for (const StrokePoint& p : dataPoints) {
        const StrokePoint q = toPixels(p);
        if (!std::isfinite(q.x) || !std::isfinite(q.y)) return;
        poly.push_back(q);
        top = std::min(top, q.y);
        bottom = std::max(bottom, q.y);
    }
    const int firstRow = std::max(0, int(std::floor(top)));
    const int lastRow = std::min(side_ - 1, int(std::ceil(bottom)));
    // One spare entry: a span reaching the right edge ends at x1 = side_, which is then a valid
    // index.
    std::vector<float> coverage(std::size_t(side_) + 1);
    std::vector<float> crossings;
    for (int row = firstRow; row <= lastRow; ++row) {
        std::fill(coverage.begin(), coverage.end(), 0.0f);
        float minX = float(side_), maxX = 0;
        for (int sub = 0; sub < kSubRows; ++sub) {
            const float y = float(row) + (float(sub) + 0.5f) / kSubRows;
            crossings.clear();
            for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
                const StrokePoint& a = poly[j];
                const StrokePoint& b = poly[i];
                // Counts an edge only if its ends lie on different sides of the sample line. Level
                // edges drop out, so the division below is never by zero, and a corner shared by
                // two edges is not counted twice.
                if ((a.y <= y) == (b.y <= y)) continue;
                crossings.push_back(a.x + (y - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(crossings.begin(), crossings.end());
            // Crossings come in pairs of entry and exit, so areas enclosed twice by the outline
            // stay empty.
            for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
                const float x0 = std::clamp(crossings[k], 0.0f, float(side_));
                const float x1 = std::clamp(crossings[k + 1], 0.0f, float(side_));
                if (x1 <= x0) continue;
                minX = std::min(minX, x0);
                maxX = std::max(maxX, x1);
                // A span from 2.25 to 4.5 adds 0.75, 1 and 0.5 to pixels 2, 3 and 4, each divided
                // by the 4 sub-rows.
                const int c0 = int(x0), c1 = int(x1);
                if (c0 == c1) {
                    coverage[std::size_t(c0)] += (x1 - x0) / kSubRows;
                    continue;
                }
                coverage[std::size_t(c0)] += (float(c0 + 1) - x0) / kSubRows;
                for (int c = c0 + 1; c < c1; ++c) coverage[std::size_t(c)] += 1.0f / kSubRows;
                coverage[std::size_t(c1)] += (x1 - float(c1)) / kSubRows;
            }
        }
        // With no span in the row, minX is still side_ and maxX 0, so for a canvas wider than one
        // pixel nothing is blended or marked.
        const int x0 = std::max(0, int(minX)), x1 = std::min(side_ - 1, int(maxX));
        for (int x = x0; x <= x1; ++x) blend(x, row, colour, coverage[std::size_t(x)]);
        if (x1 >= x0) changed_ = engine::boundingUnion(changed_, {x0, row, x1 - x0 + 1, 1});
    }
}

void StrokeCanvas::strokeLine(const StrokeLine& dataPoints, float width, const StrokeColour& colour) {
    // Written as a negation so that a NaN width is turned away too.
    if (dataPoints.empty() || !(width > 0)) return;
    // Discs at the points and a band along each piece; where they overlap only the soft edge is
    // blended twice, which an opaque ink does not show.
    const float r = width / 2;
    auto disc = [&](const StrokePoint& c) {
        StrokeLine round;
        for (int k = 0; k < kCapSegments; ++k) {
            const float t = 2 * kPi * float(k) / kCapSegments;
            round.push_back({c.x + r * std::cos(t), c.y + r * std::sin(t)});
        }
        fillPolygon(round, colour);
    };
    disc(dataPoints.front());
    for (std::size_t i = 1; i < dataPoints.size(); ++i) {
        const StrokePoint& a = dataPoints[i - 1];
        const StrokePoint& b = dataPoints[i];
        const float dx = b.x - a.x, dy = b.y - a.y;
        const float length = std::hypot(dx, dy);
        // A repeated point has no direction to build a band from, and its disc is already there.
        if (length <= 0) continue;
        // A vector of length r at right angles to the piece: from (0, 0) to (10, 0) with width 4
        // it is (0, 2), and the band's corners run (0, 2), (10, 2), (10, -2), (0, -2).
        const float nx = -dy / length * r, ny = dx / length * r;
        fillPolygon({{a.x + nx, a.y + ny}, {b.x + nx, b.y + ny}, {b.x - nx, b.y - ny}, {a.x - nx, a.y - ny}},
                    colour);
        disc(b);
    }
}
