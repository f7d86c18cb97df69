// The SDL2 renderers: a window with an accelerated renderer when there is a GPU, SDL's software
// renderer drawing into the window's own surface when there is none, or into a memory surface
// headless. The accelerated one draws into an off-screen picture, so that readPixels always sees the
// last finished frame and a frame may redraw only a part of it; the software ones keep their
// surface, and a window's shows only the parts a frame redrew.
//
// SDL's software blending costs about 2 ns a pixel, so the software paths avoid its slow cases:
// pictures and frames whose pixels are all opaque are copied, not blended; pictures drawn scaled,
// tinted, translucent or mirrored are prepared once as they appear; translucent fills are blits of
// a solid picture (SDL's per-picture alpha blit is several times faster than its blended fill).
// Into the memory surface, every picture that is not simply copied is blitted from a prepared
// run-length encoded frame, which skips transparent runs and copies opaque ones whole, and opaque
// fills are written row by row.
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <compare>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "backends/sdl_quiet.h"
#include "backends/sdl_software.h"
#include "backends/sdl_x11.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {
namespace {

// Straight-alpha RGBA bytes, as Image holds them.
constexpr Uint32 kImageFormat = SDL_PIXELFORMAT_RGBA32;
// Textures are kept as ARGB8888: SDL's software blitters have fast paths for it onto XRGB8888 and
// none for RGBA byte order. Wholly opaque ones are kept in the format of what they are drawn into
// (XRGB8888 for the memory surface), so that drawing them is a plain copy of rows, not a conversion
// of every pixel.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;
// Prepared pictures unused for this many drawn frames are dropped, looked for every kStaleCheck
// frames: sizes that change every frame, as a swelling button's, leave many behind, and a picture
// that went is seldom drawn again at the same size soon after. Making one again costs less than a
// frame of it; keeping them two seconds held a few megabytes more at the peak.
constexpr unsigned long kStaleFrames = 30;
constexpr unsigned long kStaleCheck = 15;
// Rows of a band of a run-length encoded picture (see blitRuns).
constexpr int kBandRows = 32;
// Translucent fills smaller than this are blended directly; a solid picture is not worth it.
constexpr int kSolidFillMinArea = 64 * 64;
// Solid pictures kept for translucent fills: one a colour, as large as its largest fill so far up to
// a tile of this side, laid as often as the fill needs (a screen-sized one held megabytes a colour).
constexpr std::size_t kSolidFillColours = 4;
constexpr int kSolidTile = 256;

// Shared by a renderer and the textures it uploaded: a texture freed after its renderer must not
// touch the SDL texture, which went with the SDL renderer.
struct BackendState {
    // A frame of a picture prepared at its drawn size, colour, opacity and side, so that drawing it
    // takes SDL's fastest path: its own scaled, modulated or mirrored blits are several times slower.
    struct VariantKey {
        SDL_Texture* base;
        int x, y, w, h;     // the source rectangle
        int width, height;  // the drawn size
        int flip;
        Uint8 r, g, b, a;
        auto operator<=>(const VariantKey&) const = default;
    };
    struct Variant {
        SDL_Texture* texture = nullptr;  // for SDL's renderer
        // Or, into the memory surface, run-length encoded copies of bands of kBandRows rows, top
        // to bottom (one plain copy when every pixel is opaque).
        std::vector<SDL_Surface*> runs;
        unsigned long lastFrame = 0;
    };
    struct SolidFill {
        SDL_Texture* texture = nullptr;  // opaque pixels of one colour
        int w = 0, h = 0;
        Uint8 r = 0, g = 0, b = 0;
        unsigned long lastFrame = 0;
    };

    SDL_Renderer* renderer = nullptr;
    bool alive = true;
    std::map<VariantKey, Variant> variants;
    std::vector<SolidFill> solidFills;

    void forget(SDL_Texture* base) {
        std::erase_if(variants, [&](const auto& entry) {
            if (entry.first.base != base) return false;
            destroy(entry.second);
            return true;
        });
    }
    void destroy(const Variant& variant) const {
        if (variant.texture && alive) SDL_DestroyTexture(variant.texture);
        for (SDL_Surface* band : variant.runs) SDL_FreeSurface(band);
    }
    // Everything prepared, before the SDL renderer goes.
    void dropAll() {
        for (auto& [key, variant] : variants) destroy(variant);
        variants.clear();
        for (SolidFill& fill : solidFills) {
            if (alive) SDL_DestroyTexture(fill.texture);
        }
        solidFills.clear();
    }
};

struct TextureHandle {
    TextureHandle(const TextureHandle&) = delete;
    TextureHandle& operator=(const TextureHandle&) = delete;
    TextureHandle(SDL_Texture* sdl, std::shared_ptr<BackendState> state)
        : texture(sdl), owner(std::move(state)) {}
    ~TextureHandle() {
        if (texture && owner->alive) {
            owner->forget(texture);
            SDL_DestroyTexture(texture);
        }
    }

    SDL_Texture* texture = nullptr;  // null: the upload failed (logged once)
    std::shared_ptr<BackendState> owner;
    uint64_t version = 0;  // of the pixels uploaded (an updatable texture's change in place)
    bool opaque = false;   // every pixel has alpha 255
    OpaqueMask mask;       // software: which frames of a picture that is not are opaque
};

// Every pixel of a 32-bit surface with alpha has alpha 255.
bool allOpaque(const SDL_Surface* surface) {
    const Uint32 alpha = surface->format->Amask;
    if (alpha == 0) return true;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(surface->pixels) +
                                                          std::ptrdiff_t(y) * surface->pitch);
        for (int x = 0; x < surface->w; ++x)
            if ((row[x] & alpha) != alpha) return false;
    }
    return true;
}

SDL_Rect roundedRect(float x, float y, float w, float h) {
    int left = int(std::lround(x)), top = int(std::lround(y));
    int right = int(std::lround(x + w)), bottom = int(std::lround(y + h));
    return {left, top, std::max(0, right - left), std::max(0, bottom - top)};
}

std::string describe(const Texture2D& texture) {
    if (!texture.getKey().empty()) return texture.getKey();
    return "(made in memory, " + std::to_string(texture.getPixelsWide()) + "x" +
           std::to_string(texture.getPixelsHigh()) + ")";
}

// Full screen where no window manager does it: the window made borderless over the display.
struct BorderlessFullScreen {
    bool needed = false;  // no window manager takes windows full screen
    bool on = false;
    SDL_Rect windowed{SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, 0, 0};  // to go back to
};

class SdlRenderer final : public Renderer {
  public:
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Takes ownership of the SDL objects (window and surface may be null). A window with a surface
    // draws into that surface, the engine's picture at the size the window opened at, and shows it
    // in the window's own pixels: changed rectangles as they are, or whole and stretched once the
    // window's size differs.
    SdlRenderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer, bool ownsVideo,
                const BorderlessFullScreen& borderless = {})
        : window_(window),
          surface_(surface),
          windowSurface_(window && surface),
          ownsVideo_(ownsVideo),
          borderless_(borderless) {
        state_ = std::make_shared<BackendState>();
        state_->renderer = renderer;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        width_ = w;
        height_ = h;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        if (surface_) opaqueFormat_ = surface_->format->format;
        // The window draws into a target picture that is copied to the screen at the end of the
        // frame; the memory surface is such a picture already.
        if (window_ && !windowSurface_ && SDL_RenderTargetSupported(renderer)) {
            target_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (target_) {
                SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);   // replaces the screen, never blends
                SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);  // smooth in a resized window
            } else {
                log("Renderer: no off-screen target (%s); screenshots read the screen", SDL_GetError());
            }
        }
    }

    ~SdlRenderer() override {
        state_->dropAll();
        state_->alive = false;
        if (target_) SDL_DestroyTexture(target_);
        SDL_DestroyRenderer(state_->renderer);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Size pixelSize() const override { return {float(width_), float(height_)}; }
    bool isHeadless() const override { return window_ == nullptr; }
    // A window without an off-screen picture redraws whole: what the screen holds after a
    // present is not ours.
    bool keepsFrame() const override { return !window_ || windowSurface_ || target_; }

    void beginFrame(const Color4B& clear) override {
        SDL_Renderer* r = state_->renderer;
        if (target_) SDL_SetRenderTarget(r, target_);
        clips_.clear();
        clipEmpty_ = false;
        SDL_RenderSetClipRect(r, nullptr);
        // Cleared before the first drawing, unless that covers the whole screen opaquely anyway.
        clearColor_ = clear;
        clearPending_ = true;
        presentAreas_.clear();
    }

    void beginPartialFrame(const Color4B& clear, const std::vector<PixelRect>& areas) override {
        beginFrame(clear);
        if (!keepsFrame()) return;  // drawn whole: what the screen holds is not ours
        clearPending_ = false;
        SDL_Renderer* r = state_->renderer;
        const SDL_Rect screen{0, 0, width_, height_};
        if (surface_) SDL_RenderFlush(r);
        for (const PixelRect& area : areas) {
            const SDL_Rect wanted{area.x, height_ - area.y - area.h, area.w, area.h};
            SDL_Rect rect{0, 0, 0, 0};
            if (!SDL_IntersectRect(&wanted, &screen, &rect)) continue;
            presentAreas_.push_back(rect);
            // Opaque whatever the clear colour's alpha, as a whole frame's clear reads back.
            if (surface_) {
                fillRows(surface_, rect, SDL_MapRGB(surface_->format, clear.r, clear.g, clear.b));
            } else {
                SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
                SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
                SDL_RenderFillRect(r, &rect);
            }
        }
        partial_ = true;
    }

    void drawQuad(const DrawQuad& quad) override {
        if (clipEmpty_ || !quad.texture || quad.opacity == 0) return;
        const SDL_FRect dest = toSdl(quad.destination);
        if (!onScreen(dest)) return;  // a turned picture covers `dest` too
        TextureHandle* handle = handleFor(quad.texture);
        if (!handle || !handle->texture) return;
        const SDL_Rect source = roundedRect(quad.source.origin.x, quad.source.origin.y,
                                            quad.source.size.width, quad.source.size.height);
        if (quad.rotated) {
            flushClear();
            drawTurned(handle->texture, source, dest, quad);
            return;
        }
        int flip = SDL_FLIP_NONE;
        if (quad.flipX) flip |= SDL_FLIP_HORIZONTAL;
        if (quad.flipY) flip |= SDL_FLIP_VERTICAL;
        // Whole pixels with each edge rounded on its own: pictures that meet or overlap at
        // fractional positions (a strip of wood pieces) never leave a gap between them.
        const SDL_Rect target = roundedRect(dest.x, dest.y, dest.w, dest.h);
        const bool plain = flip == SDL_FLIP_NONE && target.w == source.w && target.h == source.h &&
                           quad.color == Color3B{255, 255, 255} && quad.opacity == 255;
        const bool copied = plain && copiesAsIs(*handle, source);
        if (copied && coversScreen(target)) clearPending_ = false;  // the copy replaces every pixel
        flushClear();
        // In software every other picture is drawn from its prepared variant; into the memory
        // surface plain ones too, as run-length encoded frames.
        if (software_ && !copied && (!plain || surface_) &&
            drawPrepared(*handle, source, target, flip, quad)) {
            return;
        }
        SDL_Texture* texture = handle->texture;
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(texture, quad.opacity);
        SDL_SetTextureBlendMode(texture, copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        if (flip == SDL_FLIP_NONE) {
            SDL_RenderCopy(state_->renderer, texture, &source, &target);
        } else {
            SDL_RenderCopyEx(state_->renderer, texture, &source, &target, 0, nullptr, SDL_RendererFlip(flip));
        }
    }

    void fillRect(const Rect& rect, const Color4B& color) override {
        if (clipEmpty_ || color.a == 0) return;
        SDL_FRect dest = toSdl(rect);
        if (color.a == 255 && coversScreen(fillArea(dest))) clearPending_ = false;
        flushClear();
        if (software_ && color.a < 255 && fillFromSolid(dest, color)) return;
        if (surface_ && color.a == 255) {
            fillSurface(dest, color);
            return;
        }
        SDL_SetRenderDrawColor(state_->renderer, color.r, color.g, color.b, color.a);
        // Opaque fills need no blending, and the software renderer's plain fill is many times faster.
        SDL_SetRenderDrawBlendMode(state_->renderer,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_RenderFillRectF(state_->renderer, &dest);
    }

    void pushClip(const Rect& rect) override {
        SDL_FRect f = toSdl(rect);
        SDL_Rect clip = roundedRect(f.x, f.y, f.w, f.h);
        SDL_Rect bounds = clips_.empty() ? SDL_Rect{0, 0, width_, height_} : clips_.back();
        SDL_Rect result{0, 0, 0, 0};
        if (!SDL_IntersectRect(&clip, &bounds, &result)) result = {0, 0, 0, 0};
        clips_.push_back(result);
        applyClip();
    }

    void popClip() override {
        if (!clips_.empty()) clips_.pop_back();
        applyClip();
    }

    void endFrame() override {
        SDL_Renderer* r = state_->renderer;
        flushClear();
        if (++frame_ % kStaleCheck == 0) dropStale();
        const bool partial = std::exchange(partial_, false);
        if (!window_) {
            SDL_RenderFlush(r);
            return;
        }
        if (windowSurface_) {
            SDL_RenderFlush(r);
            if (showInWindow(partial) != 0 && !presentFailed_) {
                log("Renderer: cannot show the window's surface: %s", SDL_GetError());
                presentFailed_ = true;
            }
            return;
        }
        if (target_) {
            SDL_SetRenderTarget(r, nullptr);
            SDL_RenderSetClipRect(r, nullptr);
            int w = 0, h = 0;
            SDL_GetRendererOutputSize(r, &w, &h);
            const SDL_Rect picture = fitted(w, h);
            if (picture.w != w || picture.h != h) {
                SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
                SDL_RenderClear(r);  // the bars
            }
            SDL_RenderCopy(r, target_, nullptr, &picture);
        }
        SDL_RenderPresent(r);
    }

    bool readPixels(Image& out) override {
        SDL_Renderer* r = state_->renderer;
        if (target_) SDL_SetRenderTarget(r, target_);
        flushClear();
        SDL_RenderSetClipRect(r, nullptr);
        Image image;
        image.width = width_;
        image.height = height_;
        image.rgba.resize(std::size_t(width_) * std::size_t(height_) * 4);
        bool ok = SDL_RenderReadPixels(r, nullptr, kImageFormat, image.rgba.data(), width_ * 4) == 0;
        applyClip();
        if (!ok) {
            log("Renderer: cannot read pixels: %s", SDL_GetError());
            return false;
        }
        // The frame is opaque whatever the clear colour's alpha.
        for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
        out = std::move(image);
        return true;
    }

    bool readPixelRows(int first, int count, uint8_t* rgba) override {
        if (first < 0 || count <= 0 || first + count > height_) return false;
        SDL_Renderer* r = state_->renderer;
        if (target_) SDL_SetRenderTarget(r, target_);
        flushClear();
        SDL_RenderSetClipRect(r, nullptr);
        const SDL_Rect rows{0, first, width_, count};
        const bool ok = SDL_RenderReadPixels(r, &rows, kImageFormat, rgba, width_ * 4) == 0;
        applyClip();
        if (!ok) {
            log("Renderer: cannot read pixels: %s", SDL_GetError());
            return false;
        }
        // The frame is opaque whatever the clear colour's alpha.
        const std::size_t bytes = std::size_t(width_) * std::size_t(count) * 4;
        for (std::size_t i = 3; i < bytes; i += 4) rgba[i] = 255;
        return true;
    }

    const uint8_t* memoryPicture(int& pitch, unsigned long& frames) const override {
        if (window_ || !surface_ || surface_->format->format != SDL_PIXELFORMAT_XRGB8888) return nullptr;
        pitch = surface_->pitch;
        frames = frame_;
        return static_cast<const uint8_t*>(surface_->pixels);
    }

    void prepareTexture(Texture2D* texture) override {
        if (texture) handleFor(texture);
    }

    void releaseTexture(Texture2D* texture) override {
        auto* handle = static_cast<TextureHandle*>(texture ? texture->backendHandle() : nullptr);
        if (handle && handle->owner == state_) texture->setBackendHandle(nullptr);
    }

    bool setFullscreen(bool on) override {
        if (!window_) return false;
        if (!borderless_.needed) {
            if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
                logWarning("Renderer: cannot %s full screen (%s)", on ? "go" : "leave", SDL_GetError());
                return false;
            }
            return true;
        }
        if (on == borderless_.on) return true;
        // No window manager takes the window full screen: it covers the display itself.
        if (on) {
            SDL_GetWindowPosition(window_, &borderless_.windowed.x, &borderless_.windowed.y);
            SDL_GetWindowSize(window_, &borderless_.windowed.w, &borderless_.windowed.h);
            SDL_Rect display{0, 0, 0, 0};
            if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display) != 0) {
                logWarning("Renderer: cannot go full screen (%s)", SDL_GetError());
                return false;
            }
            SDL_SetWindowBordered(window_, SDL_FALSE);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_RaiseWindow(window_);
        } else {
            SDL_SetWindowBordered(window_, SDL_TRUE);
            SDL_SetWindowSize(window_, borderless_.windowed.w, borderless_.windowed.h);
            SDL_SetWindowPosition(window_, borderless_.windowed.x, borderless_.windowed.y);
        }
        borderless_.on = on;
        return true;
    }

    bool isFullscreen() const override {
        if (!window_) return false;
        return borderless_.needed ? borderless_.on
                                  : (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    }

    // The off-screen target or the picture's surface is shown fitted into the window; without either
    // the picture is drawn into the window as it is.
    Vec2 windowToPixels(const Vec2& point) const override {
        int w = 0, h = 0;
        if (!window_ || (!target_ && !windowSurface_)) return point;
        SDL_GetWindowSize(window_, &w, &h);
        if (w <= 0 || h <= 0) return point;
        const SDL_Rect shown = fitted(w, h);
        return {(point.x - float(shown.x)) * float(width_) / float(shown.w),
                (point.y - float(shown.y)) * float(height_) / float(shown.h)};
    }

  private:
    // Where the picture goes in a window of w x h: as large as it fits with its shape kept, centred.
    SDL_Rect fitted(int w, int h) const {
        const double scale = std::min(double(w) / width_, double(h) / height_);
        const int fw = std::clamp(int(std::lround(width_ * scale)), 1, std::max(1, w));
        const int fh = std::clamp(int(std::lround(height_ * scale)), 1, std::max(1, h));
        return {(w - fw) / 2, (h - fh) / 2, fw, fh};
    }

    // Copies the picture into the window's pixels (made anew by SDL when the window's size changes):
    // a partial frame's rectangles when the sizes agree, else the whole picture fitted, with bars.
    int showInWindow(bool partial) {
        SDL_Surface* shown = SDL_GetWindowSurface(window_);
        if (!shown) return -1;
        if (shown->w != width_ || shown->h != height_) {
            SDL_Rect picture = fitted(shown->w, shown->h);
            if (SDL_FillRect(shown, nullptr, SDL_MapRGB(shown->format, 0, 0, 0)) != 0) return -1;
            if (SDL_BlitScaled(surface_, nullptr, shown, &picture) != 0) return -1;
            return SDL_UpdateWindowSurface(window_);
        }
        if (!partial) {
            if (SDL_BlitSurface(surface_, nullptr, shown, nullptr) != 0) return -1;
            return SDL_UpdateWindowSurface(window_);
        }
        for (SDL_Rect area : presentAreas_) {
            SDL_Rect at = area;
            if (SDL_BlitSurface(surface_, &area, shown, &at) != 0) return -1;
        }
        return SDL_UpdateWindowSurfaceRects(window_, presentAreas_.data(), int(presentAreas_.size()));
    }

    // Engine rectangles have their origin at the bottom left; SDL's at the top left.
    SDL_FRect toSdl(const Rect& r) const {
        return {r.origin.x, float(height_) - r.origin.y - r.size.height, r.size.width, r.size.height};
    }

    void applyClip() {
        SDL_Renderer* r = state_->renderer;
        clipEmpty_ = false;
        if (clips_.empty()) {
            SDL_RenderSetClipRect(r, nullptr);
            return;
        }
        const SDL_Rect& clip = clips_.back();
        // SDL treats an empty clip rectangle as no clipping at all, so an empty one draws nothing here.
        clipEmpty_ = clip.w <= 0 || clip.h <= 0;
        if (!clipEmpty_) SDL_RenderSetClipRect(r, &clip);
    }

    void flushClear() {
        if (!clearPending_) return;
        clearPending_ = false;
        SDL_SetRenderDrawColor(state_->renderer, clearColor_.r, clearColor_.g, clearColor_.b, clearColor_.a);
        SDL_RenderClear(state_->renderer);
    }

    // Drawn unclipped over every pixel of the screen.
    bool coversScreen(const SDL_Rect& area) const {
        return clips_.empty() && area.x <= 0 && area.y <= 0 && area.x + area.w >= width_ &&
               area.y + area.h >= height_;
    }

    // Quads wholly off the screen or outside the clip cost nothing (and leave no prepared variant).
    bool onScreen(const SDL_FRect& box) const {
        const SDL_Rect bounds = clips_.empty() ? SDL_Rect{0, 0, width_, height_} : clips_.back();
        return box.x < float(bounds.x + bounds.w) && box.x + box.w > float(bounds.x) &&
               box.y < float(bounds.y + bounds.h) && box.y + box.h > float(bounds.y);
    }

    // Blending a pixel of alpha 255 at full opacity gives the picture's own pixel, so a copy of an
    // opaque frame does the same, faster. Software only, and never scaled: filtering mixes in the
    // pixels around a frame's edges.
    bool copiesAsIs(const TextureHandle& handle, const SDL_Rect& source) const {
        return software_ && (handle.opaque || handle.mask.covers(source));
    }

    // Stored turned clockwise: drawn turned back about the destination's centre. Mirroring happens
    // before the turn, so left-right of the picture is top-bottom of the stored rectangle.
    void drawTurned(SDL_Texture* texture, const SDL_Rect& source, const SDL_FRect& dest,
                    const DrawQuad& quad) {
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(texture, quad.opacity);
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        int flip = SDL_FLIP_NONE;
        if (quad.flipX) flip |= SDL_FLIP_VERTICAL;
        if (quad.flipY) flip |= SDL_FLIP_HORIZONTAL;
        float cx = dest.x + dest.w / 2, cy = dest.y + dest.h / 2;
        SDL_FRect stored{cx - dest.h / 2, cy - dest.w / 2, dest.h, dest.w};
        SDL_RenderCopyExF(state_->renderer, texture, &source, &stored, -90, nullptr, SDL_RendererFlip(flip));
    }

    // A blit of a run-length encoded frame straight into the memory surface, after whatever SDL's
    // renderer still has queued, inside the current clip. The encoding is SDL's, made at the first
    // blit; it walks from the frame's corner, so each frame of a sheet is encoded on its own.
    // A clipped blit walks the runs of every row above the clip first; in bands, only the bands
    // that meet the clip are walked at all.
    bool blitRuns(const std::vector<SDL_Surface*>& bands, SDL_Rect target) {
        SDL_RenderFlush(state_->renderer);
        const SDL_Rect clip = clips_.empty() ? SDL_Rect{0, 0, width_, height_} : clips_.back();
        SDL_SetClipRect(surface_, &clip);
        for (SDL_Surface* band : bands) {
            SDL_Rect at{target.x, target.y, target.w, band->h};
            target.y += band->h;
            if (at.y >= clip.y + clip.h || at.y + at.h <= clip.y) continue;
            if (SDL_BlitSurface(band, nullptr, surface_, &at) == 0) continue;
            if (!blitFailed_) log("Renderer: cannot blit into the memory surface: %s", SDL_GetError());
            blitFailed_ = true;
            return false;
        }
        return true;
    }

    // Draws a picture through its prepared variant (its frame at the drawn size, colour, opacity
    // and side); false when it cannot be prepared, and the caller draws it the ordinary way.
    bool drawPrepared(const TextureHandle& handle, const SDL_Rect& source, const SDL_Rect& target, int flip,
                      const DrawQuad& quad) {
        if (target.w <= 0 || target.h <= 0 || target.w > width_ * 2 || target.h > height_ * 2) return false;
        BackendState::VariantKey key{handle.texture, source.x,     source.y,     source.w,
                                     source.h,       target.w,     target.h,     flip,
                                     quad.color.r,   quad.color.g, quad.color.b, quad.opacity};
        auto found = state_->variants.find(key);
        if (found == state_->variants.end()) {
            BackendState::Variant made = prepareVariant(handle, source, target.w, target.h, flip, quad);
            if (!made.texture && made.runs.empty()) return false;
            found = state_->variants.emplace(key, made).first;
        }
        BackendState::Variant& variant = found->second;
        variant.lastFrame = frame_;
        if (!variant.runs.empty()) return blitRuns(variant.runs, target);
        SDL_RenderCopy(state_->renderer, variant.texture, nullptr, &target);
        return true;
    }

    BackendState::Variant prepareVariant(const TextureHandle& handle, const SDL_Rect& source, int w, int h,
                                         int flip, const DrawQuad& quad) {
        SDL_Renderer* r = state_->renderer;
        SDL_Texture* canvas = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!canvas) return {};
        SDL_Texture* previous = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, canvas);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // Copied with its alpha (times the opacity), scaled and tinted once.
        SDL_SetTextureBlendMode(handle.texture, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(handle.texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(handle.texture, quad.opacity);
        SDL_RenderCopy(r, handle.texture, &source, nullptr);
        // Mirrored and encoded in memory; SDL's own mirrored copy goes through a rotation.
        SDL_Surface* pixels = nullptr;
        if (flip != SDL_FLIP_NONE || surface_) {
            pixels = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kTextureFormat);
            if (pixels &&
                SDL_RenderReadPixels(r, nullptr, kTextureFormat, pixels->pixels, pixels->pitch) != 0) {
                SDL_FreeSurface(pixels);
                pixels = nullptr;
            }
        }
        SDL_SetRenderTarget(r, previous);
        applyClip();

        BackendState::Variant variant;
        if (!pixels) {
            if (flip != SDL_FLIP_NONE || surface_) {
                SDL_DestroyTexture(canvas);
                return {};
            }
            variant.texture = canvas;
        } else {
            SDL_DestroyTexture(canvas);
            mirror(pixels, flip);
            if (surface_) {
                // An opaque frame is copied as it is. Encoded, a blit clipped to a small area
                // would walk the runs of every row above it first: most of a partial frame's time
                // for a scaled background.
                if (allOpaque(pixels)) {
                    SDL_SetSurfaceBlendMode(pixels, SDL_BLENDMODE_NONE);
                    variant.runs.push_back(pixels);
                    return variant;
                }
                variant.runs = encodedBands(pixels);
                SDL_FreeSurface(pixels);
                if (variant.runs.empty()) return {};
                return variant;
            }
            variant.texture = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_STATIC, w, h);
            if (variant.texture &&
                SDL_UpdateTexture(variant.texture, nullptr, pixels->pixels, pixels->pitch) != 0) {
                SDL_DestroyTexture(variant.texture);
                variant.texture = nullptr;
            }
            SDL_FreeSurface(pixels);
            if (!variant.texture) return {};
        }
        // Tinted in colour only or mirrored, an opaque frame stays opaque.
        const bool copied =
            quad.opacity == 255 && w == source.w && h == source.h && copiesAsIs(handle, source);
        SDL_SetTextureBlendMode(variant.texture, copied ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        return variant;
    }

    // `pixels` cut into bands of kBandRows rows, each run-length encoded at its first blit; none
    // when a band cannot be made.
    static std::vector<SDL_Surface*> encodedBands(const SDL_Surface* pixels) {
        std::vector<SDL_Surface*> bands;
        for (int top = 0; top < pixels->h; top += kBandRows) {
            const int rows = std::min(kBandRows, pixels->h - top);
            SDL_Surface* band =
                encodedBand(static_cast<const uint8_t*>(pixels->pixels) + std::ptrdiff_t(top) * pixels->pitch,
                            pixels->pitch, pixels->w, rows);
            if (!band) {
                for (SDL_Surface* made : bands) SDL_FreeSurface(made);
                return {};
            }
            bands.push_back(band);
        }
        return bands;
    }

    // One band of `rows` rows of kTextureFormat pixels, encoded at its first blit; null when it
    // cannot be made.
    static SDL_Surface* encodedBand(const uint8_t* rowsAt, int pitch, int w, int rows) {
        SDL_Surface* band = SDL_CreateRGBSurfaceWithFormat(0, w, rows, 32, kTextureFormat);
        if (!band) return nullptr;
        for (int y = 0; y < rows; ++y) {
            std::memcpy(static_cast<uint8_t*>(band->pixels) + std::ptrdiff_t(y) * band->pitch,
                        rowsAt + std::ptrdiff_t(y) * pitch, std::size_t(w) * 4);
        }
        SDL_SetSurfaceBlendMode(band, SDL_BLENDMODE_BLEND);
        SDL_SetSurfaceRLE(band, 1);
        return band;
    }

    // The pixels SDL's own fill covers: from the truncated corner, the truncated size.
    static SDL_Rect fillArea(const SDL_FRect& dest) {
        return {int(dest.x), int(dest.y), std::max(int(dest.w), 1), std::max(int(dest.h), 1)};
    }

    // An opaque fill written straight into the memory surface: SDL fills a part of a surface pixel
    // by pixel, several times slower than whole rows.
    void fillSurface(const SDL_FRect& dest, const Color4B& color) {
        SDL_RenderFlush(state_->renderer);
        const SDL_Rect area = fillArea(dest);
        const SDL_Rect bounds = clips_.empty() ? SDL_Rect{0, 0, width_, height_} : clips_.back();
        SDL_Rect visible{0, 0, 0, 0};
        if (!SDL_IntersectRect(&area, &bounds, &visible)) return;
        fillRows(surface_, visible, SDL_MapRGBA(surface_->format, color.r, color.g, color.b, color.a));
    }

    // A translucent fill as a blit of a solid picture at that alpha; false when it is small or no
    // picture can be had, and the caller fills the ordinary way.
    bool fillFromSolid(const SDL_FRect& dest, const Color4B& color) {
        const SDL_Rect area = fillArea(dest);
        const SDL_Rect screen{0, 0, width_, height_};
        SDL_Rect visible{0, 0, 0, 0};
        if (!SDL_IntersectRect(&area, &screen, &visible)) return true;
        if (visible.w * visible.h < kSolidFillMinArea) return false;
        // Every pixel is blended alike, so the tiles are laid from the corner of what the clip shows.
        SDL_Rect shown = visible;
        if (!clips_.empty() && !SDL_IntersectRect(&visible, &clips_.back(), &shown)) return true;
        const int tileW = std::min(shown.w, kSolidTile), tileH = std::min(shown.h, kSolidTile);
        SDL_Texture* solid = solidTexture(color, tileW, tileH);
        if (!solid) return false;
        SDL_SetTextureAlphaMod(solid, color.a);
        for (int y = shown.y; y < shown.y + shown.h; y += tileH) {
            for (int x = shown.x; x < shown.x + shown.w; x += tileW) {
                const SDL_Rect tile{x, y, std::min(tileW, shown.x + shown.w - x),
                                    std::min(tileH, shown.y + shown.h - y)};
                const SDL_Rect source{0, 0, tile.w, tile.h};
                SDL_RenderCopy(state_->renderer, solid, &source, &tile);
            }
        }
        return true;
    }

    // A picture of one colour at least w x h; a few colours are kept, the least recently used goes.
    SDL_Texture* solidTexture(const Color4B& color, int w, int h) {
        std::vector<BackendState::SolidFill>& fills = state_->solidFills;
        auto found = std::find_if(fills.begin(), fills.end(), [&](const BackendState::SolidFill& fill) {
            return fill.r == color.r && fill.g == color.g && fill.b == color.b;
        });
        if (found != fills.end()) {
            found->lastFrame = frame_;
            if (found->w >= w && found->h >= h) return found->texture;
            w = std::max(w, found->w);  // grown to hold this fill and the earlier ones
            h = std::max(h, found->h);
            SDL_DestroyTexture(found->texture);
            fills.erase(found);
        } else if (fills.size() >= kSolidFillColours) {
            auto oldest = std::min_element(fills.begin(), fills.end(), [](const auto& a, const auto& b) {
                return a.lastFrame < b.lastFrame;
            });
            // Evicted even when used this frame: whether a fill goes through its solid picture must
            // not depend on what else the frame drew, or a partial frame would blend differently.
            SDL_DestroyTexture(oldest->texture);
            fills.erase(oldest);
        }
        SDL_Texture* texture =
            SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_XRGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!texture) return nullptr;
        const Uint32 pixel = 0xff000000u | Uint32(color.r) << 16 | Uint32(color.g) << 8 | Uint32(color.b);
        std::vector<Uint32> pixels(std::size_t(w) * std::size_t(h), pixel);
        if (SDL_UpdateTexture(texture, nullptr, pixels.data(), w * 4) != 0) {
            SDL_DestroyTexture(texture);
            return nullptr;
        }
        // Blended by the picture's alpha: SDL's fast per-picture alpha blit.
        SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
        fills.push_back({texture, w, h, color.r, color.g, color.b, frame_});
        return texture;
    }

    void dropStale() {
        std::erase_if(state_->variants, [&](const auto& entry) {
            if (frame_ - entry.second.lastFrame < kStaleFrames) return false;
            state_->destroy(entry.second);
            return true;
        });
        std::erase_if(state_->solidFills, [&](const BackendState::SolidFill& fill) {
            if (frame_ - fill.lastFrame < kStaleFrames) return false;
            SDL_DestroyTexture(fill.texture);
            return true;
        });
    }

    TextureHandle* handleFor(Texture2D* texture) {
        auto* handle = static_cast<TextureHandle*>(texture->backendHandle());
        if (!handle || handle->owner != state_) return upload(texture);
        if (handle->version != texture->version()) refresh(*handle, *texture);
        return handle;
    }

    // An updatable texture painted on since it was uploaded: the changed part is uploaded again, and
    // of its prepared variants the plain copies made again in the bands the change meets; the others
    // go, to be prepared again when they are drawn.
    void refresh(TextureHandle& handle, const Texture2D& texture) {
        const PixelRect changed = texture.changedSince(handle.version);
        handle.version = texture.version();
        const Image& pixels = texture.pixels();
        if (changed.empty() || !handle.texture || pixels.empty()) return;
        const SDL_Rect area{changed.x, changed.y, changed.w, changed.h};
        if (!updateTexture(handle.texture, pixels, area, kTextureFormat)) {
            log("Renderer: cannot update texture %s: %s", describe(texture).c_str(), SDL_GetError());
        }
        if (software_) handle.mask.update(pixels, area);
        for (auto it = state_->variants.begin(); it != state_->variants.end();) {
            const BackendState::VariantKey& key = it->first;
            const SDL_Rect source{key.x, key.y, key.w, key.h};
            SDL_Rect met{0, 0, 0, 0};
            if (key.base != handle.texture || !SDL_IntersectRect(&source, &area, &met) ||
                repaintBands(it->second, key, pixels, met)) {
                ++it;
                continue;
            }
            state_->destroy(it->second);
            it = state_->variants.erase(it);
        }
    }

    // A variant that is the source's pixels as they are, in run-length encoded bands: the bands
    // holding rows of `met` (picture pixels) made again from `pixels`. False for any other variant.
    static bool repaintBands(BackendState::Variant& variant, const BackendState::VariantKey& key,
                             const Image& pixels, const SDL_Rect& met) {
        const bool asIs = key.flip == SDL_FLIP_NONE && key.width == key.w && key.height == key.h &&
                          key.r == 255 && key.g == 255 && key.b == 255 && key.a == 255;
        if (!asIs || variant.texture || variant.runs.empty()) return false;
        SDL_BlendMode mode = SDL_BLENDMODE_NONE;
        // A single opaque copy may no longer be opaque: prepared again.
        if (SDL_GetSurfaceBlendMode(variant.runs.front(), &mode) != 0 || mode == SDL_BLENDMODE_NONE)
            return false;
        const int first = (met.y - key.y) / kBandRows, last = (met.y + met.h - 1 - key.y) / kBandRows;
        for (int b = first; b <= last && b < int(variant.runs.size()); ++b) {
            const int top = b * kBandRows, rows = std::min(kBandRows, key.h - top);
            std::vector<uint8_t> converted(std::size_t(key.w) * std::size_t(rows) * 4);
            const uint8_t* from =
                pixels.rgba.data() +
                (std::size_t(key.y + top) * std::size_t(pixels.width) + std::size_t(key.x)) * 4;
            if (SDL_ConvertPixels(key.w, rows, kImageFormat, from, pixels.width * 4, kTextureFormat,
                                  converted.data(), key.w * 4) != 0)
                return false;
            SDL_Surface* band = encodedBand(converted.data(), key.w * 4, key.w, rows);
            if (!band) return false;
            SDL_FreeSurface(variant.runs[std::size_t(b)]);
            variant.runs[std::size_t(b)] = band;
        }
        return true;
    }

    // `area` of `pixels` into the same place of `texture`, converted to its `format` a few rows at a
    // time: a converted copy of a whole large picture would be a third copy of it at the peak. With
    // `giveBack` (the pixels' own buffer, not needed after) the rows copied go back to the system as
    // the copy goes on, so the picture is not held twice over either.
    static bool updateTexture(SDL_Texture* texture, const Image& pixels, const SDL_Rect& area, Uint32 format,
                              PixelBuffer* giveBack = nullptr) {
        constexpr std::size_t kBatchBytes = 256 * 1024;
        const std::size_t stride = std::size_t(pixels.width) * 4;
        const int rowsAtOnce = std::max(1, int(kBatchBytes / (std::size_t(area.w) * 4)));
        std::vector<uint8_t> converted(std::size_t(area.w) * 4 * std::size_t(std::min(rowsAtOnce, area.h)));
        for (int top = area.y; top < area.y + area.h; top += rowsAtOnce) {
            const SDL_Rect rows{area.x, top, area.w, std::min(rowsAtOnce, area.y + area.h - top)};
            const uint8_t* from = pixels.rgba.data() + std::size_t(top) * stride + std::size_t(area.x) * 4;
            if (SDL_ConvertPixels(rows.w, rows.h, kImageFormat, from, pixels.width * 4, format,
                                  converted.data(), rows.w * 4) != 0 ||
                SDL_UpdateTexture(texture, &rows, converted.data(), rows.w * 4) != 0)
                return false;
            if (giveBack) giveBack->discard(std::size_t(top) * stride, std::size_t(top + rows.h) * stride);
        }
        return true;
    }

    TextureHandle* upload(Texture2D* texture) {
        // The texture's pixels are taken over and given back as they are copied (an updatable one
        // keeps its own); a texture that outlived the renderer it was uploaded to is read from its
        // file again.
        Image taken = texture->takePixels();
        const Image* pixels = texture->isUpdatable() ? &texture->pixels() : &taken;
        if (pixels->empty() && !texture->getKey().empty() && decodePngFile(texture->getKey(), taken)) {
            pixels = &taken;
        }
        SDL_Texture* sdl = nullptr;
        OpaqueMask mask;
        if (pixels->empty()) {
            log("Renderer: texture %s has no pixels to draw", describe(*texture).c_str());
        } else {
            if (software_ && !texture->isOpaque()) mask = OpaqueMask(*pixels);  // before they go
            const Uint32 format = texture->isOpaque() ? opaqueFormat_ : kTextureFormat;
            sdl = SDL_CreateTexture(state_->renderer, format, SDL_TEXTUREACCESS_STATIC, pixels->width,
                                    pixels->height);
            PixelBuffer* giveBack = pixels == &taken ? &taken.rgba : nullptr;
            if (!sdl ||
                !updateTexture(sdl, *pixels, {0, 0, pixels->width, pixels->height}, format, giveBack)) {
                log("Renderer: cannot upload texture %s (%dx%d): %s", describe(*texture).c_str(),
                    pixels->width, pixels->height, SDL_GetError());
                if (sdl) SDL_DestroyTexture(sdl);
                sdl = nullptr;
            } else {
                SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
                if (window_ && !software_) SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
            }
        }
        auto* handle = new TextureHandle(sdl, state_);
        handle->version = texture->version();
        if (sdl) {
            handle->opaque = texture->isOpaque();
            handle->mask = std::move(mask);
        }
        texture->setBackendHandle(
            std::shared_ptr<void>(handle, [](void* p) { delete static_cast<TextureHandle*>(p); }));
        return handle;
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* target_ = nullptr;
    bool windowSurface_ = false;  // drawing into the window's own surface
    bool ownsVideo_ = false;
    BorderlessFullScreen borderless_;
    std::vector<SDL_Rect> presentAreas_;  // a partial frame's areas, screen orientation
    bool partial_ = false;
    bool presentFailed_ = false;
    std::shared_ptr<BackendState> state_;
    int width_ = 0, height_ = 0;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    bool software_ = false;
    Uint32 opaqueFormat_ = kTextureFormat;  // the format wholly opaque textures are kept in
    unsigned long frame_ = 0;
    bool blitFailed_ = false;
    bool clearPending_ = false;
    Color4B clearColor_;
};

// False when this machine cannot have a GPU for us: on Linux, no graphics device node at all
// (a container, a virtual display on a server). `why` then says so.
bool mayHaveGpu(std::string& why) {
#ifdef __linux__
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("card", 0) == 0 || name.rfind("renderD", 0) == 0) return true;
    }
    if (std::filesystem::exists("/dev/nvidiactl", ec)) return true;
    why = "no graphics device in /dev/dri";
    return false;
#else
    (void)why;
    return true;
#endif
}

// A renderer on real graphics hardware; `what` names it, or says why not. SDL's GL renderers run on
// a software rasteriser where there is no GPU (a virtual display, a machine without drivers).
bool drawsOnGpu(SDL_Renderer* renderer, std::string& what) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(renderer, &info) != 0) {
        what = std::string("renderer unknown: ") + SDL_GetError();
        return false;
    }
    what = info.name ? info.name : "?";
    if (info.flags & SDL_RENDERER_SOFTWARE) {
        what += ": a software renderer";
        return false;
    }
    if (what.rfind("opengl", 0) != 0) return true;
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(kGlRenderer) : nullptr;
    if (!name) return true;
    std::string gl = reinterpret_cast<const char*>(name);
    what += ", " + gl;
    std::string lower = gl;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* soft : {"llvmpipe", "softpipe", "swrast", "software", "swiftshader"}) {
        if (lower.find(soft) != std::string::npos) return false;
    }
    return true;
}

void setWindowIcon(SDL_Window* window, const Image& icon) {
    if (icon.width <= 0 || icon.height <= 0 ||
        icon.rgba.size() < std::size_t(icon.width) * std::size_t(icon.height) * 4) {
        log("Renderer: the window's icon has no pixels");
        return;
    }
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(
        const_cast<uint8_t*>(icon.rgba.data()), icon.width, icon.height, 32, icon.width * 4, kImageFormat);
    if (!surface) {
        log("Renderer: cannot make the window's icon (%s)", SDL_GetError());
        return;
    }
    SDL_SetWindowIcon(window, surface);  // copied by SDL
    SDL_FreeSurface(surface);
}

}  // namespace

std::unique_ptr<Renderer> createWindowRenderer(const std::string& title, int width, int height,
                                               bool fullscreen) {
    WindowSpec spec;
    spec.title = title;
    spec.width = width;
    spec.height = height;
    spec.fullscreen = fullscreen;
    return createWindowRenderer(spec);
}

std::unique_ptr<Renderer> createWindowRenderer(const WindowSpec& spec) {
    const int width = spec.width, height = spec.height;
    if (width <= 0 || height <= 0) {
        log("Renderer: bad window size %dx%d", width, height);
        return nullptr;
    }
    if (!spec.appId.empty()) {
        // Read by SDL's video drivers from the environment when they start: the class X11 desktops
        // and the app id Wayland desktops match with the launcher entry. One set by the user stays.
        setenv("SDL_VIDEO_X11_WMCLASS", spec.appId.c_str(), 0);
        setenv("SDL_VIDEO_WAYLAND_WMCLASS", spec.appId.c_str(), 0);
    }
    ignoreForeignRuntimeDir();
    quietWayland();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log("Renderer: no display (%s)", SDL_GetError());
        return nullptr;
    }
    // Without a display SDL falls back to drivers that show nothing; those count only when asked for.
    std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    if ((driver == "offscreen" || driver == "dummy") && !(requested && driver == requested)) {
        log("Renderer: no display (only the %s video driver is available)", driver.c_str());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    BorderlessFullScreen borderless;
    borderless.needed = !desktopTakesWindowsFullScreen();
    if (borderless.needed)
        log("Renderer: no window manager takes windows full screen; full screen covers the display");
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED, w = width, h = height;
    SDL_Rect display{0, 0, 0, 0};
    if (spec.fullscreen && borderless.needed && SDL_GetDisplayBounds(0, &display) == 0) {
        borderless.on = true;
        borderless.windowed = {SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height};
        flags |= SDL_WINDOW_BORDERLESS;
        x = display.x;
        y = display.y;
        w = display.w;
        h = display.h;
    } else if (spec.fullscreen) {
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    }
    SDL_Window* window = SDL_CreateWindow(spec.title.c_str(), x, y, w, h, flags);
    if (!window) {
        log("Renderer: cannot open a window (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    if (spec.icon) setWindowIcon(window, *spec.icon);
    std::string why;
    // FLORIMO_WINDOW_RENDERER=gpu keeps SDL's accelerated renderer whatever runs it, =software never
    // takes it: for comparing the two on one machine.
    const char* forced = std::getenv("FLORIMO_WINDOW_RENDERER");
    const std::string force = forced ? forced : "";
    // Making a GL renderer only to find it runs in software would cost most of the start.
    const bool probe = force == "gpu" || (force != "software" && mayHaveGpu(why));
    SDL_Renderer* renderer = probe ? SDL_CreateRenderer(window, -1,
                                                        SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC |
                                                            SDL_RENDERER_TARGETTEXTURE)
                                   : nullptr;
    if (!probe) {
        if (why.empty()) why = "FLORIMO_WINDOW_RENDERER=software";
    } else if (!renderer) {
        why = std::string("no accelerated renderer: ") + SDL_GetError();
    } else if (!drawsOnGpu(renderer, why) && force != "gpu") {
        // Its rasteriser would cost many times what the engine's own software paths do.
        SDL_DestroyRenderer(renderer);
        renderer = nullptr;
    }
    if (renderer) {
        if (force == "gpu") {
            log("Renderer: drawing through SDL's accelerated renderer, as FLORIMO_WINDOW_RENDERER asks (%s)",
                why.c_str());
        } else {
            log("Renderer: drawing with the GPU (%s)", why.c_str());
        }
        return std::make_unique<SdlRenderer>(window, nullptr, renderer, true, borderless);
    }
    // The engine's software paths draw into a picture of the window's format and size, shown in the
    // window's own pixels a changed rectangle at a time.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* shown = SDL_GetWindowSurface(window);
    SDL_Surface* surface =
        shown ? SDL_CreateRGBSurfaceWithFormat(0, shown->w, shown->h, 32, shown->format->format) : nullptr;
    renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (renderer) {
        SDL_SetSurfaceBlendMode(surface, SDL_BLENDMODE_NONE);  // copied to the window, never blended
        log("Renderer: no GPU (%s); drawing in software into the window", why.c_str());
        return std::make_unique<SdlRenderer>(window, surface, renderer, true, borderless);
    }
    if (surface) SDL_FreeSurface(surface);
    renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    if (!renderer) {
        log("Renderer: cannot draw into the window (%s)", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    log("Renderer: no GPU (%s) and no window surface (%s); drawing through SDL's software renderer",
        why.c_str(), SDL_GetError());
    return std::make_unique<SdlRenderer>(window, nullptr, renderer, true, borderless);
}

std::unique_ptr<Renderer> createHeadlessRenderer(int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Renderer: bad surface size %dx%d", width, height);
        return nullptr;
    }
    // The software renderer needs no video subsystem, so this works without any display.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_XRGB8888);
    SDL_Renderer* renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
    if (!renderer) {
        log("Renderer: cannot create a %dx%d software renderer (%s)", width, height, SDL_GetError());
        if (surface) SDL_FreeSurface(surface);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(nullptr, surface, renderer, false);
}

}  // namespace engine
