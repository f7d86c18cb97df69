// Software drawing copies opaque pictures instead of blending them, prepares mirrored, scaled and
// tinted pictures once, and fills translucent rectangles from a solid picture. Each shortcut must
// give what blending gives: an opaque pixel exactly, a translucent or transparent one blended over
// what is below, a frame of a sheet copied only where all its pixels are opaque. Both software
// renderers are checked: the memory surface and a window on SDL's dummy display.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

#include "engine/image.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/texture.h"
#include "support/pixels.h"
#include "support/renderer_kinds.h"
#include "support/scoped_environment.h"

namespace engine {
namespace {

constexpr Color4B kBlue{0, 0, 255, 255};
constexpr Color4B kRed{255, 0, 0, 255};

// Every pixel its own colour, all opaque, so a copy from the wrong place or a lost pixel shows.
Image opaquePicture(int w, int h) {
    Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(std::size_t(w) * std::size_t(h) * 4);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            setPixel(image, x, y, {uint8_t(x * 37 % 251), uint8_t(y * 53 + 7), 90, 255});
    return image;
}

// What blending the picture's pixel over `below` gives (straight alpha).
Color4B blended(Color4B over, Color4B below) {
    auto mix = [&](uint8_t s, uint8_t d) { return uint8_t((s * over.a + d * (255 - over.a) + 127) / 255); };
    return {mix(over.r, below.r), mix(over.g, below.g), mix(over.b, below.b), 255};
}

void expectNear(Color4B got, Color4B want, int tolerance, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, tolerance) << where;
    EXPECT_NEAR(got.g, want.g, tolerance) << where;
    EXPECT_NEAR(got.b, want.b, tolerance) << where;
}

DrawQuad quadOf(Texture2D* texture, const Rect& source, const Rect& destination) {
    DrawQuad quad;
    quad.texture = texture;
    quad.source = source;
    quad.destination = destination;
    return quad;
}

Rect whole(const Texture2D& texture) {
    return Rect(0, 0, float(texture.getPixelsWide()), float(texture.getPixelsHigh()));
}

class SoftwareDrawing : public florimo_test::RendererKindTest<200> {
  protected:
    SoftwareDrawing() : RendererKindTest(kBlue) {}
};

TEST_P(SoftwareDrawing, AnOpaquePictureGivesWhatBlendingGives) {
    const Image picture = opaquePicture(70, 9);
    RefPtr<Texture2D> opaque(Texture2D::create(picture));
    // The same pixels but one a shade translucent: this one is blended everywhere.
    Image almost = picture;
    setPixel(almost, 0, 0, {0, 0, 0, 254});
    RefPtr<Texture2D> translucent(Texture2D::create(almost));
    ASSERT_TRUE(opaque->isOpaque());
    ASSERT_FALSE(translucent->isOpaque());

    const Rect at(20, 30, 70, 9);
    const Image copied = frame([&](Renderer& r) { r.drawQuad(quadOf(opaque.get(), whole(*opaque), at)); });
    const Image blendedFrame =
        frame([&](Renderer& r) { r.drawQuad(quadOf(translucent.get(), whole(*translucent), at)); });
    for (int y = 0; y < 9; ++y) {
        for (int x = 0; x < 70; ++x) {
            const int fx = 20 + x, fy = 30 + 8 - y;
            ASSERT_EQ(pixelAt(copied, fx, fy), pictureAt(picture, x, y)) << x << "," << y;
            if (x || y) {
                ASSERT_EQ(pixelAt(blendedFrame, fx, fy), pictureAt(picture, x, y)) << x << "," << y;
            }
        }
    }
    EXPECT_EQ(pixelAt(copied, 19, 30), kBlue);
    EXPECT_EQ(pixelAt(copied, 90, 30), kBlue);
}

// Mirrored or scaled, an opaque picture still gives what its blended twin gives (the same pixels,
// one of them a shade translucent). The memory surface scales by picking pixels: exactly the
// picture's own; the window filters, and only the twin comparison holds.
TEST_P(SoftwareDrawing, MirroredAndScaledOpaquePicturesGiveWhatBlendingGives) {
    const Image picture = opaquePicture(12, 5);
    Image almost = picture;
    setPixel(almost, 0, 0, {0, 0, 0, 254});
    RefPtr<Texture2D> opaque(Texture2D::create(picture));
    RefPtr<Texture2D> twin(Texture2D::create(almost));
    struct Case {
        const char* what;
        bool flipX, flipY;
        int scale;
    };
    const Case cases[] = {
        {"mirrored", true, false, 1},
        {"upside down", false, true, 1},
        {"twice the size", false, false, 2},
        {"mirrored at twice the size", true, false, 2},
    };
    for (const Case& c : cases) {
        auto draw = [&](Texture2D* texture) {
            DrawQuad quad = quadOf(texture, whole(*texture), Rect(10, 10, 12.f * c.scale, 5.f * c.scale));
            quad.flipX = c.flipX;
            quad.flipY = c.flipY;
            return frame([&](Renderer& r) { r.drawQuad(quad); });
        };
        const Image shot = draw(opaque.get());
        const Image blendedTwin = draw(twin.get());
        for (int y = 0; y < 5 * c.scale; ++y) {
            for (int x = 0; x < 12 * c.scale; ++x) {
                int px = x / c.scale, py = y / c.scale;  // picture pixel shown at (x, y) from the top left
                if (c.flipX) px = 11 - px;
                if (c.flipY) py = 4 - py;
                const Color4B got = pixelAt(shot, 10 + x, 10 + 5 * c.scale - 1 - y);
                if (px > 1 || py > 1) {
                    ASSERT_EQ(got, pixelAt(blendedTwin, 10 + x, 10 + 5 * c.scale - 1 - y))
                        << c.what << " at " << x << "," << y;
                }
                if (GetParam() == florimo_test::RendererKind::MemorySurface) {
                    ASSERT_EQ(got, pictureAt(picture, px, py)) << c.what << " at " << x << "," << y;
                }
            }
        }
    }
}

TEST_P(SoftwareDrawing, TranslucentAndTransparentPixelsStillBlend) {
    // Bands of 4 columns: transparent (with a colour that must never show), half, opaque green.
    Image bands = opaquePicture(12, 4);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 12; ++x) {
            setPixel(bands, x, y,
                     x < 4   ? Color4B{255, 0, 0, 0}
                     : x < 8 ? Color4B{255, 255, 255, 128}
                             : Color4B{0, 255, 0, 255});
        }
    }
    RefPtr<Texture2D> texture(Texture2D::create(bands));
    ASSERT_FALSE(texture->isOpaque());
    struct Case {
        const char* what;
        bool flipX;
        int scale;
        Color3B tint;
    };
    const Case cases[] = {
        {"as it is", false, 1, {255, 255, 255}},
        {"mirrored", true, 1, {255, 255, 255}},
        {"scaled", false, 3, {255, 255, 255}},
        {"tinted", false, 1, {255, 255, 0}},
    };
    for (const Case& c : cases) {
        DrawQuad quad = quadOf(texture.get(), whole(*texture), Rect(40, 40, 12.f * c.scale, 4.f * c.scale));
        quad.flipX = c.flipX;
        quad.color = c.tint;
        const Image shot = frame([&](Renderer& r) { r.drawQuad(quad); });
        auto bandCentre = [&](int band) {  // band 0, 1, 2 of the picture, where it lands
            const int shown = c.flipX ? 2 - band : band;
            return pixelAt(shot, 40 + (shown * 4 + 2) * c.scale, 40 + 2 * c.scale);
        };
        EXPECT_EQ(bandCentre(0), kBlue) << c.what;
        const Color4B tintedHalf = blended({c.tint.r, c.tint.g, c.tint.b, 128}, kBlue);
        expectNear(bandCentre(1), tintedHalf, 2, c.what);
        EXPECT_EQ(bandCentre(2), (Color4B{0, c.tint.g, 0, 255})) << c.what;
    }
}

TEST_P(SoftwareDrawing, AnOpaquePictureAtPartialOpacityBlends) {
    Image white = opaquePicture(16, 16);
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) setPixel(white, x, y, {255, 255, 255, 255});
    RefPtr<Texture2D> texture(Texture2D::create(white));
    for (uint8_t opacity : {uint8_t(128), uint8_t(254)}) {
        DrawQuad quad = quadOf(texture.get(), whole(*texture), Rect(50, 50, 16, 16));
        quad.opacity = opacity;
        const Image plain = frame([&](Renderer& r) { r.drawQuad(quad); });
        quad.destination = Rect(50, 50, 32, 32);
        const Image scaled = frame([&](Renderer& r) { r.drawQuad(quad); });
        const Color4B want = blended({255, 255, 255, opacity}, kBlue);
        expectNear(pixelAt(plain, 58, 58), want, 2, "opacity " + std::to_string(opacity));
        expectNear(pixelAt(scaled, 70, 70), want, 2, "scaled, opacity " + std::to_string(opacity));
        EXPECT_LT(pixelAt(plain, 58, 58).r, 255);
    }
}

// A sheet whose frames lie side by side: opaque everywhere but one transparent pixel (red, which
// must never show) at column 70 of row 2. Its frames are copied only where every pixel is opaque.
TEST_P(SoftwareDrawing, SheetFramesAreCopiedOnlyWhereAllTheirPixelsAreOpaque) {
    Image sheet = opaquePicture(150, 4);
    setPixel(sheet, 70, 2, {255, 0, 0, 0});
    RefPtr<Texture2D> texture(Texture2D::create(sheet));
    struct Case {
        int x, w;  // the frame's columns in the sheet
    };
    // Frames beside the transparent pixel, over it, and across the 64-column steps of a row.
    const Case cases[] = {{0, 70},  {10, 61}, {71, 79}, {64, 6}, {60, 8},
                          {60, 13}, {70, 1},  {0, 150}, {127, 3}};
    for (const Case& c : cases) {
        const Rect source(float(c.x), 0, float(c.w), 4);
        const Image shot = frame(
            [&](Renderer& r) { r.drawQuad(quadOf(texture.get(), source, Rect(20, 100, float(c.w), 4))); });
        for (int y = 0; y < 4; ++y) {
            for (int x = 0; x < c.w; ++x) {
                const Color4B own = pictureAt(sheet, c.x + x, y);
                ASSERT_EQ(pixelAt(shot, 20 + x, 103 - y), own.a == 255 ? own : kBlue)
                    << "frame at " << c.x << " width " << c.w << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST_P(SoftwareDrawing, TranslucentFillsBlendInsideTheClipAndCoverWhatOpaqueOnesCover) {
    const Color4B veil{255, 255, 0, 100};
    const Color4B want = blended(veil, kBlue);
    struct Case {
        const char* what;
        Rect rect;
    };
    const Case cases[] = {
        {"large", Rect(10.6f, 20.3f, 150.5f, 120.7f)},
        {"small", Rect(10.6f, 20.3f, 9.5f, 6.7f)},
        {"partly off the screen", Rect(-30.2f, 150.5f, 100, 100)},
    };
    for (const Case& c : cases) {
        const Image opaque = frame([&](Renderer& r) { r.fillRect(c.rect, kRed); });
        const Image translucent = frame([&](Renderer& r) { r.fillRect(c.rect, veil); });
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool covered = pixelAt(opaque, x, y) == kRed;
                const Color4B got = pixelAt(translucent, x, y);
                if (!covered) {
                    ASSERT_EQ(got, kBlue) << c.what << " at " << x << "," << y;
                } else {
                    ASSERT_NEAR(got.r, want.r, 1) << c.what << " at " << x << "," << y;
                    ASSERT_NEAR(got.b, want.b, 1) << c.what << " at " << x << "," << y;
                }
            }
        }
    }
    const Image clipped = frame([&](Renderer& r) {
        r.pushClip(Rect(50, 50, 40, 40));
        r.fillRect(Rect(0, 0, 200, 200), veil);
        r.popClip();
    });
    expectNear(pixelAt(clipped, 60, 60), want, 1, "inside the clip");
    EXPECT_EQ(pixelAt(clipped, 49, 60), kBlue);
    EXPECT_EQ(pixelAt(clipped, 60, 90), kBlue);
}

TEST_P(SoftwareDrawing, EveryWayOfDrawingAPictureStaysInsideTheClip) {
    Image round = opaquePicture(40, 40);
    setPixel(round, 0, 0, {0, 0, 0, 0});
    RefPtr<Texture2D> opaque(Texture2D::create(opaquePicture(40, 40)));
    RefPtr<Texture2D> translucent(Texture2D::create(round));
    struct Case {
        const char* what;
        Texture2D* texture;
        float scale;
        bool flipX;
        uint8_t opacity;
    };
    const Case cases[] = {
        {"opaque", opaque.get(), 1, false, 255},          {"translucent", translucent.get(), 1, false, 255},
        {"scaled", translucent.get(), 1.5f, false, 255},  {"mirrored", opaque.get(), 1, true, 255},
        {"at half opacity", opaque.get(), 1, false, 128},
    };
    for (const Case& c : cases) {
        DrawQuad quad = quadOf(c.texture, whole(*c.texture), Rect(30, 30, 40 * c.scale, 40 * c.scale));
        quad.flipX = c.flipX;
        quad.opacity = c.opacity;
        const Image shot = frame([&](Renderer& r) {
            r.pushClip(Rect(40, 40, 10, 10));
            r.drawQuad(quad);
            r.popClip();
        });
        EXPECT_NE(pixelAt(shot, 45, 45), kBlue) << c.what;
        for (const auto& [x, y] : {std::pair{39, 45}, {50, 45}, {45, 39}, {45, 50}, {31, 31}, {60, 60}}) {
            EXPECT_EQ(pixelAt(shot, x, y), kBlue) << c.what << " at " << x << "," << y;
        }
    }
}

// The clear waits for the first drawing (a whole-screen opaque one makes it needless): whatever
// comes first, the last frame never shows through and the first drawing is not wiped.
TEST_P(SoftwareDrawing, EachFrameStartsFromTheClearColourWhateverComesFirst) {
    RefPtr<Texture2D> opaque(Texture2D::create(opaquePicture(20, 10)));
    struct Case {
        const char* what;
        std::function<void(Renderer&)> first;
        bool drawsAtTheCentre;  // of (40, 40, 20, 10)
    };
    const Case cases[] = {
        {"nothing", [](Renderer&) {}, false},
        {"a turned frame",
         [&](Renderer& r) {
             DrawQuad quad = quadOf(opaque.get(), Rect(0, 0, 10, 20), Rect(40, 40, 20, 10));
             quad.rotated = true;
             r.drawQuad(quad);
         },
         true},
        {"an opaque picture",
         [&](Renderer& r) { r.drawQuad(quadOf(opaque.get(), whole(*opaque), Rect(40, 40, 20, 10))); }, true},
        {"a faint fill over the screen",
         [](Renderer& r) {
             r.fillRect(Rect(0, 0, 200, 200), Color4B{0, 0, 0, 1});
         },
         false},
        {"a clipped opaque fill over the screen",
         [](Renderer& r) {
             r.pushClip(Rect(40, 40, 20, 10));
             r.fillRect(Rect(0, 0, 200, 200), Color4B{0, 255, 0, 255});
             r.popClip();
         },
         true},
    };
    for (const Case& c : cases) {
        frame([](Renderer& r) { r.fillRect(Rect(0, 0, 200, 200), kRed); });
        const Image shot = frame(c.first);
        expectNear(pixelAt(shot, 10, 10), kBlue, 1, c.what);
        const Color4B centre = pixelAt(shot, 50, 45);
        EXPECT_NE(centre, kRed) << c.what;
        if (c.drawsAtTheCentre) {
            EXPECT_NE(centre, kBlue) << c.what;
        }
    }
    const Image covered = frame([](Renderer& r) {
        r.fillRect(Rect(-1, -1, 202, 202), Color4B{0, 255, 0, 255});
    });
    EXPECT_EQ(pixelAt(covered, 0, 0), (Color4B{0, 255, 0, 255}));
    EXPECT_EQ(pixelAt(covered, 199, 199), (Color4B{0, 255, 0, 255}));
}

// Prepared pictures live in the renderer; closing it first must free them once (ASan, LSan).
TEST_P(SoftwareDrawing, PreparedPicturesGoWithTheirRenderer) {
    RefPtr<Texture2D> texture(Texture2D::create(opaquePicture(20, 10)));
    DrawQuad quad = quadOf(texture.get(), whole(*texture), Rect(0, 0, 40, 20));
    quad.flipX = true;
    quad.opacity = 200;
    frame([&](Renderer& r) {
        r.drawQuad(quad);
        r.drawQuad(quadOf(texture.get(), Rect(0, 0, 5, 5), Rect(100, 100, 5, 5)));
        r.fillRect(Rect(0, 0, 150, 150), Color4B{0, 0, 0, 90});
    });
    renderer_.reset();
}

INSTANTIATE_TEST_SUITE_P(Renderers, SoftwareDrawing,
                         ::testing::Values(florimo_test::RendererKind::MemorySurface,
                                           florimo_test::RendererKind::DummyWindow),
                         florimo_test::rendererKindName);

}  // namespace
}  // namespace engine
