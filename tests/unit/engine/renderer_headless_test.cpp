// The SDL software renderer drawing into memory: orientation, clipping, texture lifetimes, and the
// window renderer's answer when there is no display.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/image.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "support/log_capture.h"
#include "support/pixels.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

constexpr Color4B kBlack{0, 0, 0, 255};
constexpr Color4B kRed{255, 0, 0, 255};

// Draws one complete frame over opaque black and reads it back. The pixels are read after
// endFrame, so each check sees a finished picture.
Image drawFrame(Renderer& renderer, const std::function<void(Renderer&)>& draw) {
    renderer.beginFrame(kBlack);
    draw(renderer);
    renderer.endFrame();
    Image frame;
    EXPECT_TRUE(renderer.readPixels(frame));
    return frame;
}

TEST(RendererHeadless, NeedsNoVideoSubsystemAndReportsItsSize) {
    auto renderer = createHeadlessRenderer(64, 48);
    ASSERT_NE(renderer, nullptr);
    EXPECT_TRUE(renderer->isHeadless());
    EXPECT_EQ(renderer->pixelSize(), Size(64, 48));
    Image frame = drawFrame(*renderer, [](Renderer& r) { r.fillRect(Rect(0, 0, 64, 48), kRed); });
    EXPECT_EQ(frame.width, 64);
    EXPECT_EQ(frame.height, 48);
    EXPECT_EQ(pixelAt(frame, 10, 10), kRed);
    // Creating the renderer and drawing with it must not have started SDL's video subsystem, so
    // this is checked last.
    EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);
}

TEST(RendererHeadless, RectanglesArePlacedFromTheBottomLeft) {
    auto renderer = createHeadlessRenderer(100, 100);
    Image frame = drawFrame(*renderer, [](Renderer& r) { r.fillRect(Rect(10, 20, 30, 40), kRed); });
    EXPECT_EQ(pixelAt(frame, 10, 20), kRed);
    // The rectangle covers columns 10 to 39 and rows 20 to 59, counted from the bottom. This is
    // its last pixel on both axes; the three checks that follow lie one pixel outside.
    EXPECT_EQ(pixelAt(frame, 39, 59), kRed);
    EXPECT_EQ(pixelAt(frame, 10, 19), kBlack);
    EXPECT_EQ(pixelAt(frame, 10, 60), kBlack);
    EXPECT_EQ(pixelAt(frame, 40, 20), kBlack);
    // The first row of the picture read back is the top of the window.
    EXPECT_EQ(frame.rgba[0], 0);
}

TEST(RendererHeadless, TranslucentFillsBlendOverWhatIsBelow) {
    auto renderer = createHeadlessRenderer(10, 10);
    Image frame = drawFrame(*renderer, [](Renderer& r) {
        r.fillRect(Rect(0, 0, 10, 10), Color4B{0, 0, 255, 255});
        r.fillRect(Rect(0, 0, 10, 10), Color4B{255, 0, 0, 128});
    });
    Color4B c = pixelAt(frame, 5, 5);
    // Red gives 255 * 128 / 255 = 128, and the blue below keeps 255 * 127 / 255 = 127. The
    // tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(c.r, 128, 2);
    EXPECT_NEAR(c.b, 127, 2);
    EXPECT_EQ(c.a, 255);
}

TEST(RendererHeadless, ClipsNestAndAnEmptyClipDrawsNothing) {
    auto renderer = createHeadlessRenderer(100, 100);
    Image frame = drawFrame(*renderer, [](Renderer& r) {
        r.pushClip(Rect(0, 0, 50, 50));
        r.pushClip(Rect(25, 25, 50, 50));  // intersected: (25, 25, 25, 25)
        r.fillRect(Rect(0, 0, 100, 100), kRed);
        r.pushClip(Rect(80, 80, 10, 10));  // outside the current clip: nothing is visible
        r.fillRect(Rect(0, 0, 100, 100), Color4B{0, 255, 0, 255});
        // Each pop restores the clip in force before the matching push: first the 25 by 25
        // intersection, then the 50 by 50 outer clip, then none.
        r.popClip();
        r.popClip();
        r.fillRect(Rect(0, 0, 10, 10), Color4B{0, 0, 255, 255});  // inside the outer clip
        r.popClip();
        r.fillRect(Rect(90, 90, 10, 10), Color4B{0, 0, 255, 255});  // no clip any more
    });
    EXPECT_EQ(pixelAt(frame, 30, 30), kRed);
    EXPECT_EQ(pixelAt(frame, 49, 49), kRed);
    // Inside the outer clip but left of the intersection, so red here would mean that the inner
    // clip replaced the outer one instead of narrowing it.
    EXPECT_EQ(pixelAt(frame, 24, 30), kBlack);
    EXPECT_EQ(pixelAt(frame, 50, 30), kBlack);
    // Lies in the third rectangle pushed. Green here would mean that an empty intersection was
    // taken for no clip, or that the clip outside it was ignored.
    EXPECT_EQ(pixelAt(frame, 85, 85), kBlack);
    EXPECT_EQ(pixelAt(frame, 5, 5), (Color4B{0, 0, 255, 255}));
    EXPECT_EQ(pixelAt(frame, 95, 95), (Color4B{0, 0, 255, 255}));
}

// The source is given in texture pixels and covers the whole texture; a destination of another
// size would scale it. The quad holds a plain pointer, so the caller must keep the texture alive
// while drawing.
DrawQuad wholeTexture(Texture2D* texture, const Rect& destination) {
    DrawQuad quad;
    quad.texture = texture;
    quad.source = Rect(0, 0, float(texture->getPixelsWide()), float(texture->getPixelsHigh()));
    quad.destination = destination;
    return quad;
}

TEST(RendererHeadless, UploadReleasesPixelsAndTheTextureOutlivesItsRenderer) {
    RefPtr<Texture2D> texture(Texture2D::create(solidImage(4, 4, kRed)));
    {
        auto renderer = createHeadlessRenderer(8, 8);
        Image frame = drawFrame(
            *renderer, [&](Renderer& r) { r.drawQuad(wholeTexture(texture.get(), Rect(0, 0, 4, 4))); });
        EXPECT_EQ(pixelAt(frame, 1, 1), kRed);
        // The first draw uploads the picture to the renderer and drops the copy in memory, so from
        // then on the texture depends on its backend handle.
        EXPECT_TRUE(texture->pixels().empty());
        EXPECT_NE(texture->backendHandle(), nullptr);
    }
    // The SDL texture went with its renderer; dropping ours now must not touch it (ASan watches).
    texture.reset();
    // Drops any reference the pool still holds, so that the texture is destroyed within this test,
    // after its renderer.
    AutoreleasePool::shared().drain();
}

// A texture handed over before it is drawn: uploaded at once, drawn the same afterwards.
TEST(RendererHeadless, APreparedTextureIsUploadedBeforeItsFirstDrawing) {
    RefPtr<Texture2D> texture(Texture2D::create(solidImage(4, 4, kRed)));
    auto renderer = createHeadlessRenderer(8, 8);
    renderer->prepareTexture(texture.get());
    EXPECT_TRUE(texture->pixels().empty());
    EXPECT_NE(texture->backendHandle(), nullptr);
    renderer->prepareTexture(nullptr);  // nothing to hand over: nothing happens
    Image frame =
        drawFrame(*renderer, [&](Renderer& r) { r.drawQuad(wholeTexture(texture.get(), Rect(0, 0, 4, 4))); });
    EXPECT_EQ(pixelAt(frame, 1, 1), kRed);
}

TEST(RendererHeadless, ATextureDrawnByAClosedRendererIsReadFromItsFileAgain) {
    const florimo_test::TempDir folder("florimo-renderer");
    const fs::path file = folder.path() + "renderer.png";
    ASSERT_TRUE(encodePngFile(file.string(), solidImage(4, 4, kRed)));
    Image decoded;
    ASSERT_TRUE(decodePngFile(file.string(), decoded));
    // The file name passed here is what lets the texture get its pixels back once a renderer has
    // taken them.
    RefPtr<Texture2D> texture(Texture2D::create(std::move(decoded), file.string()));
    RefPtr<Texture2D> generated(Texture2D::create(solidImage(4, 4, kRed)));  // no file behind it
    {
        // Drawing both textures empties their pixels, and closing this renderer at the end of the
        // block takes the uploaded copies away. Neither can then be drawn again from memory.
        auto first = createHeadlessRenderer(8, 8);
        drawFrame(*first, [&](Renderer& r) {
            r.drawQuad(wholeTexture(texture.get(), Rect(0, 0, 4, 4)));
            r.drawQuad(wholeTexture(generated.get(), Rect(4, 4, 4, 4)));
        });
    }
    // Starts only after the first renderer is gone, so the message has to come from the second
    // one's attempt to draw.
    LogCapture logs;
    auto second = createHeadlessRenderer(8, 8);
    Image frame = drawFrame(*second, [&](Renderer& r) {
        r.drawQuad(wholeTexture(texture.get(), Rect(0, 0, 4, 4)));
        r.drawQuad(wholeTexture(generated.get(), Rect(4, 4, 4, 4)));
    });
    EXPECT_EQ(pixelAt(frame, 1, 1), kRed);
    // The generated texture has nothing to reload from: its quad is left out, the background
    // stays, and the rest of the frame is still drawn.
    EXPECT_EQ(pixelAt(frame, 5, 5), kBlack);
    EXPECT_TRUE(logs.contains("has no pixels"));
}

TEST(RendererHeadless, ReleasingATextureBeforeItsRendererFreesItOnce) {
    auto renderer = createHeadlessRenderer(8, 8);
    RefPtr<Texture2D> texture(Texture2D::create(solidImage(2, 2, kRed)));
    drawFrame(*renderer, [&](Renderer& r) { r.drawQuad(wholeTexture(texture.get(), Rect(0, 0, 2, 2))); });
    // Clears the backend handle, so neither the texture's destruction nor the renderer's, which
    // follow in that order, has this SDL texture left to free.
    renderer->releaseTexture(texture.get());
    EXPECT_EQ(texture->backendHandle(), nullptr);
    texture.reset();
    AutoreleasePool::shared().drain();
    renderer.reset();
}

using florimo_test::ScopedEnvironment;

TEST(RendererWindow, NoDisplayGivesNullAndALogLine) {
    struct Case {
        const char* what;
        const char* driver;
    };
    const Case cases[] = {
        {"an unknown driver", "no-such-driver"},
        {"no driver named and no display: SDL would fall back to drawing nowhere", nullptr},
    };
    for (const Case& c : cases) {
        // The display variables are removed for both cases, since a DISPLAY inherited from the
        // machine running the tests could let SDL open a real window.
        ScopedEnvironment env{
            {"SDL_VIDEODRIVER", c.driver}, {"DISPLAY", nullptr}, {"WAYLAND_DISPLAY", nullptr}};
        LogCapture logs;
        auto renderer = createWindowRenderer("Florimo", 320, 200);
        EXPECT_EQ(renderer, nullptr) << c.what;
        EXPECT_TRUE(logs.contains("Renderer: no display")) << c.what;
    }
}

// The dummy driver is accepted when named outright, while the test above refuses a silent fallback
// to drawing nowhere. The result counts as a window renderer, so isHeadless is false even though
// nothing appears on a screen.
TEST(RendererWindow, DummyDisplayDrawsAndReadsBackTheLastFrame) {
    ScopedEnvironment env{{"SDL_VIDEODRIVER", "dummy"}};
    auto renderer = createWindowRenderer("Florimo", 40, 30);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->isHeadless());
    EXPECT_EQ(renderer->pixelSize(), Size(40, 30));
    // Fills the left half, columns 0 to 19 of 40, so column 5 is red and column 30 keeps the black
    // background.
    Image frame = drawFrame(*renderer, [](Renderer& r) { r.fillRect(Rect(0, 0, 20, 30), kRed); });
    EXPECT_EQ(pixelAt(frame, 5, 5), kRed);
    EXPECT_EQ(pixelAt(frame, 30, 5), kBlack);
    std::vector<InputEvent> events;
    pollInputEvents(events);  // the window's events come apart from drawing; none is pending
}

// The window's own SDL window, found by its title (the renderer keeps it to itself).
SDL_Window* windowTitled(const char* title) {
    for (Uint32 id = 1; id < 64; ++id) {
        SDL_Window* window = SDL_GetWindowFromID(id);
        if (window && std::string(SDL_GetWindowTitle(window)) == title) return window;
    }
    return nullptr;
}

bool hasEvent(const std::vector<InputEvent>& events, InputEvent::Type type,
              InputEvent::Key key = InputEvent::Key::None) {
    for (const InputEvent& e : events)
        if (e.type == type && e.key == key) return true;
    return false;
}

// The colour of a pixel of the window's own surface (what the window shows).
Color4B shownAt(SDL_Window* window, int x, int y) {
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    if (!shown || x < 0 || y < 0 || x >= shown->w || y >= shown->h) return Color4B{1, 2, 3, 4};
    Uint32 pixel = 0;
    std::memcpy(&pixel, static_cast<const uint8_t*>(shown->pixels) + std::ptrdiff_t(y) * shown->pitch + x * 4,
                4);
    Color4B c{0, 0, 0, 255};
    SDL_GetRGB(pixel, shown->format, &c.r, &c.g, &c.b);
    return c;
}

// Resized or full screen, the window shows the same picture as large as it fits with its shape
// kept, bars on the other sides: its pixels, the frame read back and the mouse's place on them keep
// to the size the window was opened at, and a point on a bar lies outside the picture.
TEST(RendererWindow, AResizedOrFullScreenWindowKeepsThePicturesShapeAndMapsTheMouseBack) {
    ScopedEnvironment env{{"SDL_VIDEODRIVER", "dummy"}};
    auto renderer = createWindowRenderer("Florimo resize", 320, 180);
    ASSERT_NE(renderer, nullptr);
    SDL_Window* window = windowTitled("Florimo resize");
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(SDL_GetWindowFlags(window) & SDL_WINDOW_RESIZABLE);
    std::vector<InputEvent> events;
    pollInputEvents(events);

    // 640 x 540: the picture at twice its size, 640 x 360, with bars of 90 above and below.
    SDL_SetWindowSize(window, 640, 540);
    events.clear();
    pollInputEvents(events);
    EXPECT_TRUE(hasEvent(events, InputEvent::Type::WindowChanged));
    EXPECT_EQ(renderer->pixelSize(), Size(320, 180));
    struct Point {
        Vec2 window, picture;
    };
    const Point points[] = {
        {{100, 270}, {50, 90}}, {{0, 90}, {0, 0}}, {{640, 450}, {320, 180}}, {{320, 40}, {160, -25}}};
    for (const Point& p : points) EXPECT_EQ(renderer->windowToPixels(p.window), p.picture);
    Image frame = drawFrame(*renderer, [](Renderer& r) { r.fillRect(Rect(0, 0, 160, 180), kRed); });
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(frame.height, 180);
    EXPECT_EQ(pixelAt(frame, 100, 90), kRed);
    EXPECT_EQ(pixelAt(frame, 200, 90), kBlack);
    EXPECT_EQ(shownAt(window, 100, 45), kBlack);   // the bar above
    EXPECT_EQ(shownAt(window, 100, 270), kRed);    // the picture's left half
    EXPECT_EQ(shownAt(window, 500, 270), kBlack);  // its right half, cleared
    EXPECT_EQ(shownAt(window, 100, 500), kBlack);  // the bar below

    // A window wider than the picture's shape: bars left and right.
    SDL_SetWindowSize(window, 800, 180);
    pollInputEvents(events);
    EXPECT_EQ(renderer->windowToPixels(Vec2(240, 90)), Vec2(0, 90));
    drawFrame(*renderer, [](Renderer& r) { r.fillRect(Rect(0, 0, 320, 180), kRed); });
    EXPECT_EQ(shownAt(window, 200, 90), kBlack);
    EXPECT_EQ(shownAt(window, 400, 90), kRed);
    EXPECT_EQ(shownAt(window, 600, 90), kBlack);

    // F11 is the full-screen key; the window goes to the desktop's size and back.
    SDL_Event f11{};
    f11.type = SDL_KEYDOWN;
    f11.key.keysym.sym = SDLK_F11;
    SDL_PushEvent(&f11);
    events.clear();
    pollInputEvents(events);
    EXPECT_TRUE(hasEvent(events, InputEvent::Type::Key, InputEvent::Key::Fullscreen));
    // G is the remote's Menu key.
    SDL_Event g{};
    g.type = SDL_KEYDOWN;
    g.key.keysym.sym = SDLK_g;
    SDL_PushEvent(&g);
    events.clear();
    pollInputEvents(events);
    EXPECT_TRUE(hasEvent(events, InputEvent::Type::Key, InputEvent::Key::Menu));
    ASSERT_TRUE(renderer->setFullscreen(true));
    EXPECT_TRUE(renderer->isFullscreen());
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    const Vec2 corner = renderer->windowToPixels(Vec2(float(w), float(h)));
    EXPECT_GE(corner.x, 319.f);
    EXPECT_GE(corner.y, 179.f);
    EXPECT_TRUE(corner.x < 321.f || corner.y < 181.f) << "the whole picture, its shape kept";
    frame = drawFrame(*renderer, [](Renderer& r) { r.fillRect(Rect(0, 0, 160, 180), kRed); });
    EXPECT_EQ(frame.width, 320);
    EXPECT_EQ(pixelAt(frame, 100, 90), kRed);
    ASSERT_TRUE(renderer->setFullscreen(false));
    EXPECT_FALSE(renderer->isFullscreen());
}

// The headless surface has no window to resize or make full screen.
TEST(RendererHeadless, HasNoFullScreenAndMapsPointsAsTheyAre) {
    auto renderer = createHeadlessRenderer(64, 48);
    ASSERT_NE(renderer, nullptr);
    EXPECT_FALSE(renderer->setFullscreen(true));
    EXPECT_FALSE(renderer->isFullscreen());
    EXPECT_EQ(renderer->windowToPixels(Vec2(10, 20)), Vec2(10, 20));
}

}  // namespace
}  // namespace engine
