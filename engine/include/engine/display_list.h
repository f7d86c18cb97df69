// A frame kept as the list of what it draws, and what changed between two such lists: the pixels a
// frame must draw again are those of the commands that appeared, went or changed, so no change to
// a node can be missed, whatever set it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/geometry.h"
#include "engine/renderer.h"

namespace engine {

// One drawing call with the clip it was made under.
struct DisplayCommand {
    enum class Kind : uint8_t { Quad, Fill };
    Kind kind = Kind::Quad;
    DrawQuad quad;                // Quad: texture valid only during the frame that recorded it
    uint64_t textureSerial = 0;   // Quad: what the texture stands for across frames
    uint64_t textureVersion = 0;  // Quad: its pixels' version (updatable textures change in place)
    Rect fill;                    // Fill
    Color4B fillColor;
    int clip = -1;     // index of the innermost clip in force, -1 none
    PixelRect bounds;  // every pixel it can change (within the clip and the screen)
};

// Records a frame's drawing instead of doing it; replays it, whole or a part, into a renderer.
class DisplayList final : public Renderer {
  public:
    struct Clip {
        Rect rect;
        int parent = -1;
    };

    void reset(Size pixelSize, bool headless);
    const std::vector<DisplayCommand>& commands() const { return commands_; }
    // Two commands of two lists draw the same picture in the same place: the same pixels, unless
    // the picture changed in place (their texture versions differ; see changedPixels).
    bool sameCommand(const DisplayCommand& mine, const DisplayList& other,
                     const DisplayCommand& theirs) const;
    // Where a command of this frame draws pixels that its texture changed since `before`'s version
    // of the same picture: empty when none did.
    static PixelRect changedPixels(const DisplayCommand& now, const DisplayCommand& before);
    // Draws every command whose bounds meet `area` (the whole list when null), in order.
    void replay(Renderer& target, const PixelRect* area) const;

    Size pixelSize() const override { return size_; }
    bool isHeadless() const override { return headless_; }
    void beginFrame(const Color4B&) override {}
    void drawQuad(const DrawQuad& quad) override;
    void fillRect(const Rect& rect, const Color4B& color) override;
    void pushClip(const Rect& rect) override;
    void popClip() override;
    void endFrame() override {}
    bool readPixels(Image&) override { return false; }

  private:
    void add(DisplayCommand command, const Rect& drawn);
    bool sameClip(int mine, const DisplayList& other, int theirs) const;
    void pushClips(Renderer& target, int clip) const;

    Size size_;
    bool headless_ = true;
    std::vector<DisplayCommand> commands_;
    std::vector<Clip> clips_;
    std::vector<PixelRect> clipBounds_;  // per clip: the pixels it can let through
    int current_ = -1;
};

// Keeps the last frame's list and says which areas of the next must be drawn again.
class DamageTracker final {
  public:
    // The list to record the next frame into.
    DisplayList& begin(Size pixelSize, bool headless);
    // The areas of the recorded frame whose pixels can differ from the frame before: disjoint,
    // inside the screen, few; empty when nothing changed. `whole` is set instead when the whole
    // screen must be drawn (the first frame, a new screen size, too much changed).
    std::vector<PixelRect> finish(bool& whole);
    // The next frame is drawn whole.
    void invalidate() { valid_ = false; }

  private:
    DisplayList lists_[2];
    int current_ = 0;
    bool valid_ = false;
};

// Few disjoint rectangles covering `rects`: overlapping ones merged, near ones too when merging
// adds little, at most `limit` (the closest pairs merged first).
std::vector<PixelRect> coverRects(std::vector<PixelRect> rects, std::size_t limit);

}  // namespace engine
