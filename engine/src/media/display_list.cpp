#include "engine/display_list.h"

#include <algorithm>
#include <cmath>

#include "engine/texture.h"

namespace engine {
namespace {

// More edits than this between two frames: the screen is drawn whole (a new scene).
constexpr int kMaxEdits = 256;
// Changed areas covering more of the screen than this share are drawn as a whole frame.
constexpr double kWholeShare = 0.6;
// Areas a frame redraws at most; each costs a pass over the commands that meet it.
constexpr std::size_t kMaxAreas = 12;
// Two areas are drawn as one when their box adds at most this many pixels to the pair.
constexpr long long kMergeSlack = 48 * 48;

// Far beyond any screen, so that conversions to int stay defined for any float (NaN included).
int clampedFloor(float v) {
    return int(std::floor(std::fmin(std::fmax(v, -1e7f), 1e7f)));
}
int clampedCeil(float v) {
    return int(std::ceil(std::fmin(std::fmax(v, -1e7f), 1e7f)));
}

// Every whole pixel a rectangle can touch, one pixel of margin for rounding and filtering.
PixelRect covering(const Rect& r, int margin) {
    const int x0 = clampedFloor(r.minX()) - margin, x1 = clampedCeil(r.maxX()) + margin;
    const int y0 = clampedFloor(r.minY()) - margin, y1 = clampedCeil(r.maxY()) + margin;
    return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

bool sameQuad(const DrawQuad& a, const DrawQuad& b) {
    return a.source == b.source && a.rotated == b.rotated && a.destination == b.destination &&
           a.flipX == b.flipX && a.flipY == b.flipY && a.color == b.color && a.opacity == b.opacity;
}

// Myers' difference of two sequences, as the elements of each that have no partner in the other;
// false when there are more than `maxEdits` of them.
template <typename Same>
bool unmatched(int n, int m, Same same, int maxEdits, std::vector<char>& oldKept,
               std::vector<char>& newKept) {
    oldKept.assign(std::size_t(n), 0);
    newKept.assign(std::size_t(m), 0);
    const int cap = std::min(maxEdits, n + m);
    const int offset = cap + 1;
    std::vector<int> v(std::size_t(2 * cap + 3), 0);
    std::vector<std::vector<int>> trace;
    for (int d = 0; d <= cap; ++d) {
        trace.push_back(v);
        for (int k = -d; k <= d; k += 2) {
            int x = (k == -d || (k != d && v[offset + k - 1] < v[offset + k + 1])) ? v[offset + k + 1]
                                                                                   : v[offset + k - 1] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) ++x, ++y;
            v[offset + k] = x;
            if (x < n || y < m) continue;
            // Walk back, marking the diagonal runs: those are the pairs.
            int bx = n, by = m;
            for (int back = d; back >= 0; --back) {
                const std::vector<int>& before = trace[std::size_t(back)];
                const int bk = bx - by;
                int px = 0, py = 0;
                if (back > 0) {
                    const bool down =
                        bk == -back || (bk != back && before[offset + bk - 1] < before[offset + bk + 1]);
                    const int pk = down ? bk + 1 : bk - 1;
                    px = before[offset + pk];
                    py = px - pk;
                    // The step itself leaves (px, py) by one insertion or one deletion.
                    const int sx = down ? px : px + 1, sy = down ? py + 1 : py;
                    for (; bx > sx && by > sy; --bx, --by) oldKept[bx - 1] = newKept[by - 1] = 1;
                } else {
                    for (; bx > 0 && by > 0; --bx, --by) oldKept[bx - 1] = newKept[by - 1] = 1;
                }
                bx = px;
                by = py;
            }
            return true;
        }
    }
    return false;
}

}  // namespace

PixelRect intersection(const PixelRect& a, const PixelRect& b) {
    const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const int x1 = std::min(a.right(), b.right()), y1 = std::min(a.top(), b.top());
    if (x1 <= x0 || y1 <= y0) return {};
    return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect boundingUnion(const PixelRect& a, const PixelRect& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    const int x0 = std::min(a.x, b.x), y0 = std::min(a.y, b.y);
    return {x0, y0, std::max(a.right(), b.right()) - x0, std::max(a.top(), b.top()) - y0};
}

bool overlapping(const PixelRect& a, const PixelRect& b) {
    return !intersection(a, b).empty();
}

void DisplayList::reset(Size pixelSize, bool headless) {
    size_ = pixelSize;
    headless_ = headless;
    commands_.clear();
    clips_.clear();
    clipBounds_.clear();
    current_ = -1;
}

void DisplayList::add(DisplayCommand command, const Rect& drawn) {
    PixelRect bounds = intersection(covering(drawn, 1), {0, 0, int(size_.width), int(size_.height)});
    if (current_ >= 0) bounds = intersection(bounds, clipBounds_[std::size_t(current_)]);
    if (bounds.empty()) return;  // draws nothing
    command.bounds = bounds;
    command.clip = current_;
    commands_.push_back(command);
}

void DisplayList::drawQuad(const DrawQuad& quad) {
    if (!quad.texture || quad.opacity == 0) return;
    DisplayCommand command;
    command.kind = DisplayCommand::Kind::Quad;
    command.quad = quad;
    command.textureSerial = quad.texture->serial();
    command.textureVersion = quad.texture->version();
    add(command, quad.destination);
}

void DisplayList::fillRect(const Rect& rect, const Color4B& color) {
    if (color.a == 0) return;
    DisplayCommand command;
    command.kind = DisplayCommand::Kind::Fill;
    command.fill = rect;
    command.fillColor = color;
    add(command, rect);
}

void DisplayList::pushClip(const Rect& rect) {
    PixelRect bounds = covering(rect, 0);
    if (current_ >= 0) bounds = intersection(bounds, clipBounds_[std::size_t(current_)]);
    clips_.push_back({rect, current_});
    clipBounds_.push_back(bounds);
    current_ = int(clips_.size()) - 1;
}

void DisplayList::popClip() {
    if (current_ >= 0) current_ = clips_[std::size_t(current_)].parent;
}

bool DisplayList::sameClip(int mine, const DisplayList& other, int theirs) const {
    for (;;) {
        if (mine < 0 || theirs < 0) return mine == theirs;
        const Clip& a = clips_[std::size_t(mine)];
        const Clip& b = other.clips_[std::size_t(theirs)];
        if (!(a.rect == b.rect)) return false;
        mine = a.parent;
        theirs = b.parent;
    }
}

bool DisplayList::sameCommand(const DisplayCommand& mine, const DisplayList& other,
                              const DisplayCommand& theirs) const {
    if (mine.kind != theirs.kind) return false;
    if (mine.kind == DisplayCommand::Kind::Quad) {
        if (mine.textureSerial != theirs.textureSerial || !sameQuad(mine.quad, theirs.quad)) return false;
    } else if (!(mine.fill == theirs.fill) || !(mine.fillColor == theirs.fillColor)) {
        return false;
    }
    return sameClip(mine.clip, other, theirs.clip);
}

PixelRect DisplayList::changedPixels(const DisplayCommand& now, const DisplayCommand& before) {
    if (now.kind != DisplayCommand::Kind::Quad || now.textureVersion == before.textureVersion) return {};
    const DrawQuad& q = now.quad;
    // A pixel of margin in the picture: a filtered scale mixes in the pixels beside a changed one.
    PixelRect changed = q.texture->changedSince(before.textureVersion);
    if (changed.empty()) return {};
    changed = {changed.x - 1, changed.y - 1, changed.w + 2, changed.h + 2};
    const Rect& src = q.source;
    if (q.rotated || src.size.width <= 0 || src.size.height <= 0) return now.bounds;
    // The changed part of the frame, as shares of it from its left and its top.
    const float x0 = std::fmax((float(changed.x) - src.minX()) / src.size.width, 0.0f);
    const float x1 = std::fmin((float(changed.right()) - src.minX()) / src.size.width, 1.0f);
    const float y0 = std::fmax((float(changed.y) - src.minY()) / src.size.height, 0.0f);
    const float y1 = std::fmin((float(changed.top()) - src.minY()) / src.size.height, 1.0f);
    if (!(x1 > x0) || !(y1 > y0)) return {};
    const Rect& dest = q.destination;
    const float left = q.flipX ? 1 - x1 : x0, right = q.flipX ? 1 - x0 : x1;
    // The picture's top is the destination's top (window pixels have y upwards).
    const float top = q.flipY ? 1 - y1 : y0, bottom = q.flipY ? 1 - y0 : y1;
    const Rect drawn(dest.minX() + left * dest.size.width, dest.maxY() - bottom * dest.size.height,
                     (right - left) * dest.size.width, (bottom - top) * dest.size.height);
    return intersection(covering(drawn, 1), now.bounds);
}

void DisplayList::pushClips(Renderer& target, int clip) const {
    if (clip < 0) return;
    pushClips(target, clips_[std::size_t(clip)].parent);
    target.pushClip(clips_[std::size_t(clip)].rect);
}

void DisplayList::replay(Renderer& target, const PixelRect* area) const {
    if (area) target.pushClip(area->toRect());
    for (const DisplayCommand& command : commands_) {
        if (area && !overlapping(command.bounds, *area)) continue;
        pushClips(target, command.clip);
        if (command.kind == DisplayCommand::Kind::Quad) {
            target.drawQuad(command.quad);
        } else {
            target.fillRect(command.fill, command.fillColor);
        }
        for (int c = command.clip; c >= 0; c = clips_[std::size_t(c)].parent) target.popClip();
    }
    if (area) target.popClip();
}

DisplayList& DamageTracker::begin(Size pixelSize, bool headless) {
    current_ ^= 1;
    lists_[current_].reset(pixelSize, headless);
    return lists_[current_];
}

std::vector<PixelRect> DamageTracker::finish(bool& whole) {
    const DisplayList& now = lists_[current_];
    const DisplayList& before = lists_[current_ ^ 1];
    whole = !valid_ || !(now.pixelSize() == before.pixelSize());
    valid_ = true;
    if (whole) return {};
    const std::vector<DisplayCommand>& a = before.commands();
    const std::vector<DisplayCommand>& b = now.commands();
    // The common head and tail first: most frames change a few commands in the middle.
    std::size_t head = 0, tail = 0;
    while (head < a.size() && head < b.size() && now.sameCommand(b[head], before, a[head])) ++head;
    while (tail < a.size() - head && tail < b.size() - head &&
           now.sameCommand(b[b.size() - 1 - tail], before, a[a.size() - 1 - tail]))
        ++tail;
    const int n = int(a.size() - head - tail), m = int(b.size() - head - tail);
    std::vector<char> oldKept, newKept;
    auto same = [&](int i, int j) {
        return now.sameCommand(b[head + std::size_t(j)], before, a[head + std::size_t(i)]);
    };
    if (!unmatched(n, m, same, kMaxEdits, oldKept, newKept)) {
        whole = true;
        return {};
    }
    std::vector<PixelRect> changed;
    for (int i = 0; i < n; ++i)
        if (!oldKept[std::size_t(i)]) changed.push_back(a[head + std::size_t(i)].bounds);
    for (int j = 0; j < m; ++j)
        if (!newKept[std::size_t(j)]) changed.push_back(b[head + std::size_t(j)].bounds);
    // Kept commands pair up in order; a pair whose picture was painted on redraws what changed.
    auto paintedOn = [&](std::size_t i, std::size_t j) {
        if (const PixelRect r = DisplayList::changedPixels(b[j], a[i]); !r.empty()) changed.push_back(r);
    };
    for (std::size_t k = 0; k < head; ++k) paintedOn(k, k);
    for (std::size_t k = 0; k < tail; ++k) paintedOn(a.size() - 1 - k, b.size() - 1 - k);
    for (int i = 0, j = 0;; ++i, ++j) {
        while (i < n && !oldKept[std::size_t(i)]) ++i;
        while (j < m && !newKept[std::size_t(j)]) ++j;
        if (i >= n || j >= m) break;
        paintedOn(head + std::size_t(i), head + std::size_t(j));
    }
    std::vector<PixelRect> areas = coverRects(std::move(changed), kMaxAreas);
    long long total = 0;
    for (const PixelRect& r : areas) total += r.area();
    const double screen = double(now.pixelSize().width) * double(now.pixelSize().height);
    if (double(total) > kWholeShare * screen) {
        whole = true;
        return {};
    }
    return areas;
}

std::vector<PixelRect> coverRects(std::vector<PixelRect> rects, std::size_t limit) {
    std::erase_if(rects, [](const PixelRect& r) { return r.empty(); });
    auto cost = [](const PixelRect& a, const PixelRect& b) {
        return boundingUnion(a, b).area() - a.area() - b.area();
    };
    for (;;) {
        // Overlapping and cheaply joined pairs go together; then the cheapest pair while too many.
        bool merged = false;
        for (std::size_t i = 0; i < rects.size() && !merged; ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (overlapping(rects[i], rects[j]) || cost(rects[i], rects[j]) <= kMergeSlack) {
                    rects[i] = boundingUnion(rects[i], rects[j]);
                    rects.erase(rects.begin() + std::ptrdiff_t(j));
                    merged = true;
                    break;
                }
            }
        }
        if (merged) continue;
        if (rects.size() <= limit) return rects;
        std::size_t bestI = 0, bestJ = 1;
        long long best = cost(rects[0], rects[1]);
        for (std::size_t i = 0; i < rects.size(); ++i) {
            for (std::size_t j = i + 1; j < rects.size(); ++j) {
                if (const long long c = cost(rects[i], rects[j]); c < best) {
                    best = c;
                    bestI = i;
                    bestJ = j;
                }
            }
        }
        rects[bestI] = boundingUnion(rects[bestI], rects[bestJ]);
        rects.erase(rects.begin() + std::ptrdiff_t(bestJ));
    }
}

}  // namespace engine
