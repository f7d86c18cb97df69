// What the scene graph draws through. Coordinates are window pixels with the origin at the bottom
// left (the engine's orientation); backends turn them around. No backend header leaks from here.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/image.h"

namespace engine {

class Texture2D;

struct DrawQuad {
    Texture2D* texture = nullptr;
    Rect source;           // texture pixels, origin top left (the stored, possibly rotated rectangle)
    bool rotated = false;  // stored 90 degrees clockwise in the texture
    Rect destination;      // window pixels, origin bottom left, after scale (may be mirrored)
    bool flipX = false, flipY = false;
    Color3B color{255, 255, 255};
    uint8_t opacity = 255;
};

// Whole window pixels, origin bottom left.
struct PixelRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool empty() const { return w <= 0 || h <= 0; }
    int right() const { return x + w; }
    int top() const { return y + h; }
    long long area() const { return empty() ? 0 : (long long)w * h; }
    Rect toRect() const { return Rect(float(x), float(y), float(w), float(h)); }
    bool operator==(const PixelRect&) const = default;
};
PixelRect intersection(const PixelRect& a, const PixelRect& b);   // empty when apart
PixelRect boundingUnion(const PixelRect& a, const PixelRect& b);  // the box around both
bool overlapping(const PixelRect& a, const PixelRect& b);         // share at least one pixel

class Renderer {
  public:
    virtual ~Renderer() = default;
    virtual Size pixelSize() const = 0;
    virtual bool isHeadless() const = 0;
    virtual void beginFrame(const Color4B& clear) = 0;
    virtual void drawQuad(const DrawQuad& quad) = 0;
    virtual void fillRect(const Rect& rect, const Color4B& color) = 0;
    virtual void pushClip(const Rect& rect) = 0;  // intersected with the current clip
    virtual void popClip() = 0;
    virtual void endFrame() = 0;  // presents (window) or keeps (memory surface)
    // A renderer that keeps a frame's pixels until they are drawn over can redraw a part: the frame
    // then clears and redraws only `areas` (disjoint, inside the screen) and presents only those.
    virtual bool keepsFrame() const { return false; }
    virtual void beginPartialFrame(const Color4B& clear, const std::vector<PixelRect>& areas) {
        (void)areas;
        beginFrame(clear);
    }
    virtual bool readPixels(Image& out) = 0;  // the last finished frame
    // `count` rows of the last finished frame from row `first` (top to bottom) as RGBA, width * 4
    // bytes each: a screenshot read a band at a time. This one reads the whole frame.
    virtual bool readPixelRows(int first, int count, uint8_t* rgba);
    // A renderer drawing into memory: that picture as it stands (4 bytes a pixel, blue, green, red,
    // unused; rows top to bottom, `pitch` bytes apart) and how many frames it has finished, so a
    // platform that shows it itself (the web page's canvas) copies it only when it changed.
    virtual const uint8_t* memoryPicture(int& pitch, unsigned long& frames) const {
        (void)pitch;
        (void)frames;
        return nullptr;
    }
    virtual void releaseTexture(Texture2D* texture) {}
    // Hands a texture to the backend now rather than at its first drawing (a screen that knows it
    // will soon show a large picture does it while idle).
    virtual void prepareTexture(Texture2D* texture) {}

    // A window's full-screen state (the desktop's size). The picture keeps its pixel size whatever
    // the window does and is shown as large as the window holds it with its shape kept, centred,
    // black bars on the other sides; false where there is no window or the state cannot change.
    virtual bool setFullscreen(bool on) { return false; }
    virtual bool isFullscreen() const { return false; }
    // A point in window coordinates (as mouse events report them) on the picture's pixels; a point
    // on a bar lies outside the picture (below 0 or beyond pixelSize()).
    virtual Vec2 windowToPixels(const Vec2& point) const { return point; }
};

struct WindowSpec {
    std::string title;
    // The window's class (X11) and application id (Wayland): what a desktop matches with the
    // launcher entry (its file name and StartupWMClass). Empty: SDL's own.
    std::string appId;
    int width = 0, height = 0;
    bool fullscreen = false;      // the picture then takes the desktop's size instead of width x height
    const Image* icon = nullptr;  // the window's icon; none when null
};

// A resizable window with an accelerated renderer (software if none); null when there is no
// display. Without a window manager to take it full screen, full screen is a borderless window
// over the whole display.
std::unique_ptr<Renderer> createWindowRenderer(const WindowSpec& spec);
std::unique_ptr<Renderer> createWindowRenderer(const std::string& title, int width, int height,
                                               bool fullscreen = false);
// SDL's software renderer drawing into a memory surface.
std::unique_ptr<Renderer> createHeadlessRenderer(int width, int height);

}  // namespace engine
