// The SDL2 renderers: a window with an accelerated renderer, or SDL's software renderer drawing into
// a memory surface. Both draw the frame into an off-screen picture first where they can, so that
// readPixels always sees the last finished frame.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <compare>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/texture.h"

namespace engine {
namespace {

// Shared by a renderer and the textures it uploaded: a texture freed after its renderer must not
// touch the SDL texture, which went with the SDL renderer.
struct BackendState {
    // Software rendering only: a picture drawn scaled, tinted or translucent is prepared once at its
    // drawn size, colour and opacity, so that every frame takes SDL's fast path (unscaled, unmodulated
    // blending); SDL's own scaled or modulated blending is several times slower.
    struct VariantKey {
        SDL_Texture* base;
        int x, y, w, h;     // the source rectangle
        int width, height;  // the drawn size
        Uint8 r, g, b, a;
        auto operator<=>(const VariantKey&) const = default;
    };
    struct Variant {
        SDL_Texture* texture;
        unsigned long lastFrame;
    };

    SDL_Renderer* renderer = nullptr;
    bool alive = true;
    std::map<VariantKey, Variant> variants;

    void forget(SDL_Texture* base) {
        std::erase_if(variants, [&](const auto& entry) {
            if (entry.first.base != base) return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }
};

struct TextureHandle {
    SDL_Texture* texture = nullptr;  // null: the upload failed (logged once)
    std::shared_ptr<BackendState> owner;
};

// Straight-alpha RGBA bytes, as Image holds them.
constexpr Uint32 kImageFormat = SDL_PIXELFORMAT_RGBA32;
// Textures are kept as ARGB8888: SDL's software blitters have fast paths for it onto XRGB8888 and
// none for RGBA byte order.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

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

InputEvent::Key translateKey(SDL_Keycode key) {
    switch (key) {
        case SDLK_UP:
            return InputEvent::Key::Up;
        case SDLK_DOWN:
            return InputEvent::Key::Down;
        case SDLK_LEFT:
            return InputEvent::Key::Left;
        case SDLK_RIGHT:
            return InputEvent::Key::Right;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            return InputEvent::Key::Enter;
        case SDLK_ESCAPE:
            return InputEvent::Key::Escape;
        case SDLK_BACKSPACE:
        case SDLK_AC_BACK:
            return InputEvent::Key::Backspace;
        default:
            return InputEvent::Key::None;
    }
}

class SdlRenderer final : public Renderer {
  public:
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Takes ownership of the SDL objects (window and surface may be null).
    SdlRenderer(SDL_Window* window, SDL_Surface* surface, SDL_Renderer* renderer, bool ownsVideo)
        : window_(window), surface_(surface), ownsVideo_(ownsVideo) {
        state_ = std::make_shared<BackendState>();
        state_->renderer = renderer;
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(renderer, &w, &h);
        width_ = w;
        height_ = h;
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        SDL_RendererInfo info{};
        software_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
        // The window draws into a target picture that is copied to the screen at the end of the
        // frame; the memory surface is such a picture already.
        if (window_ && SDL_RenderTargetSupported(renderer)) {
            target_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
            if (target_) {
                SDL_SetTextureBlendMode(target_, SDL_BLENDMODE_NONE);  // replaces the screen, never blends
            } else {
                log("Renderer: no off-screen target (%s); screenshots read the screen", SDL_GetError());
            }
        }
    }

    ~SdlRenderer() override {
        state_->alive = false;
        state_->variants.clear();  // destroyed with the SDL renderer
        if (target_) SDL_DestroyTexture(target_);
        SDL_DestroyRenderer(state_->renderer);
        if (surface_) SDL_FreeSurface(surface_);
        if (window_) SDL_DestroyWindow(window_);
        if (ownsVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    Size pixelSize() const override { return {float(width_), float(height_)}; }
    bool isHeadless() const override { return window_ == nullptr; }

    void beginFrame(const Color4B& clear) override {
        SDL_Renderer* r = state_->renderer;
        if (target_) SDL_SetRenderTarget(r, target_);
        clips_.clear();
        clipEmpty_ = false;
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawColor(r, clear.r, clear.g, clear.b, clear.a);
        SDL_RenderClear(r);
    }

    void drawQuad(const DrawQuad& quad) override {
        if (clipEmpty_ || !quad.texture || quad.opacity == 0) return;
        SDL_Texture* texture = textureFor(quad.texture);
        if (!texture) return;
        SDL_SetTextureColorMod(texture, quad.color.r, quad.color.g, quad.color.b);
        SDL_SetTextureAlphaMod(texture, quad.opacity);
        SDL_Rect source = roundedRect(quad.source.origin.x, quad.source.origin.y, quad.source.size.width,
                                      quad.source.size.height);
        SDL_FRect dest = toSdl(quad.destination);
        int flip = SDL_FLIP_NONE;
        if (!quad.rotated) {
            if (quad.flipX) flip |= SDL_FLIP_HORIZONTAL;
            if (quad.flipY) flip |= SDL_FLIP_VERTICAL;
            if (flip == SDL_FLIP_NONE && software_ && drawPrepared(texture, source, dest, quad)) return;
            // Whole pixels with each edge rounded on its own: pictures that meet or overlap at
            // fractional positions (a strip of wood pieces) never leave a gap between them.
            const SDL_Rect target = roundedRect(dest.x, dest.y, dest.w, dest.h);
            if (flip == SDL_FLIP_NONE) {
                SDL_RenderCopy(state_->renderer, texture, &source, &target);
            } else {
                SDL_RenderCopyEx(state_->renderer, texture, &source, &target, 0, nullptr,
                                 SDL_RendererFlip(flip));
            }
            return;
        }
        // Stored turned clockwise: draw it turned back about the destination's centre. Mirroring
        // happens before the turn, so left-right of the picture is top-bottom of the stored rectangle.
        if (quad.flipX) flip |= SDL_FLIP_VERTICAL;
        if (quad.flipY) flip |= SDL_FLIP_HORIZONTAL;
        float cx = dest.x + dest.w / 2, cy = dest.y + dest.h / 2;
        SDL_FRect stored{cx - dest.h / 2, cy - dest.w / 2, dest.h, dest.w};
        SDL_RenderCopyExF(state_->renderer, texture, &source, &stored, -90, nullptr, SDL_RendererFlip(flip));
    }

    void fillRect(const Rect& rect, const Color4B& color) override {
        if (clipEmpty_ || color.a == 0) return;
        SDL_SetRenderDrawColor(state_->renderer, color.r, color.g, color.b, color.a);
        // Opaque fills need no blending, and the software renderer's plain fill is many times faster.
        SDL_SetRenderDrawBlendMode(state_->renderer,
                                   color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        SDL_FRect dest = toSdl(rect);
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
        if (++frame_ % 60 == 0) dropStaleVariants();
        if (!window_) {
            SDL_RenderFlush(r);
            return;
        }
        if (target_) {
            SDL_SetRenderTarget(r, nullptr);
            SDL_RenderSetClipRect(r, nullptr);
            SDL_RenderCopy(r, target_, nullptr, nullptr);
        }
        SDL_RenderPresent(r);
    }

    bool readPixels(Image& out) override {
        SDL_Renderer* r = state_->renderer;
        if (target_) SDL_SetRenderTarget(r, target_);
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

    void pollEvents(std::vector<InputEvent>& out) override {
        if (!window_) return;
        SDL_Event event;
        while (SDL_PollEvent(&event)) translate(event, out);
    }

    void releaseTexture(Texture2D* texture) override {
        auto* handle = static_cast<TextureHandle*>(texture ? texture->backendHandle() : nullptr);
        if (handle && handle->owner == state_) texture->setBackendHandle(nullptr);
    }

  private:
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

    // Draws a scaled or tinted picture through its prepared variant; false when there is nothing to
    // prepare (or it could not be), and the caller draws it the ordinary way.
    bool drawPrepared(SDL_Texture* base, const SDL_Rect& source, const SDL_FRect& dest,
                      const DrawQuad& quad) {
        SDL_Rect target = roundedRect(dest.x, dest.y, dest.w, dest.h);
        bool scaled = target.w != source.w || target.h != source.h;
        bool tinted = !(quad.color == Color3B{255, 255, 255}) || quad.opacity != 255;
        if (!scaled && !tinted) return false;
        if (target.w <= 0 || target.h <= 0 || target.w > width_ * 2 || target.h > height_ * 2) return false;
        BackendState::VariantKey key{base,         source.x,     source.y,    source.w,
                                     source.h,     target.w,     target.h,    quad.color.r,
                                     quad.color.g, quad.color.b, quad.opacity};
        auto found = state_->variants.find(key);
        SDL_Texture* variant = nullptr;
        if (found != state_->variants.end()) {
            found->second.lastFrame = frame_;
            variant = found->second.texture;
        } else {
            variant = prepareVariant(base, source, target.w, target.h, quad.color, quad.opacity);
            if (!variant) return false;
            state_->variants[key] = {variant, frame_};
        }
        SDL_RenderCopy(state_->renderer, variant, nullptr, &target);
        return true;
    }

    SDL_Texture* prepareVariant(SDL_Texture* base, const SDL_Rect& source, int w, int h, const Color3B& color,
                                uint8_t opacity) {
        SDL_Renderer* r = state_->renderer;
        SDL_Texture* variant = SDL_CreateTexture(r, kTextureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        if (!variant) return nullptr;
        SDL_Texture* previous = SDL_GetRenderTarget(r);
        SDL_SetRenderTarget(r, variant);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
        // Copied with its alpha (times the opacity), scaled and tinted once.
        SDL_SetTextureBlendMode(base, SDL_BLENDMODE_NONE);
        SDL_SetTextureColorMod(base, color.r, color.g, color.b);
        SDL_SetTextureAlphaMod(base, opacity);
        SDL_RenderCopy(r, base, &source, nullptr);
        SDL_SetTextureBlendMode(base, SDL_BLENDMODE_BLEND);
        SDL_SetRenderTarget(r, previous);
        applyClip();
        SDL_SetTextureBlendMode(variant, SDL_BLENDMODE_BLEND);
        return variant;
    }

    // Sizes that change every frame (a swelling button) leave variants behind; they go after a while.
    void dropStaleVariants() {
        std::erase_if(state_->variants, [&](const auto& entry) {
            if (frame_ - entry.second.lastFrame < 120) return false;
            SDL_DestroyTexture(entry.second.texture);
            return true;
        });
    }

    SDL_Texture* textureFor(Texture2D* texture) {
        auto* handle = static_cast<TextureHandle*>(texture->backendHandle());
        if (handle && handle->owner == state_) return handle->texture;
        return upload(texture);
    }

    SDL_Texture* upload(Texture2D* texture) {
        // Pixels are released once uploaded; a texture that outlived the renderer it was uploaded to
        // is read from its file again.
        Image reloaded;
        const Image* pixels = &texture->pixels();
        if (pixels->empty() && !texture->getKey().empty() && decodePngFile(texture->getKey(), reloaded)) {
            pixels = &reloaded;
        }
        SDL_Texture* sdl = nullptr;
        if (pixels->empty()) {
            log("Renderer: texture %s has no pixels to draw", describe(*texture).c_str());
        } else {
            int pitch = pixels->width * 4;
            std::vector<uint8_t> converted(pixels->rgba.size());
            bool ok = SDL_ConvertPixels(pixels->width, pixels->height, kImageFormat, pixels->rgba.data(),
                                        pitch, kTextureFormat, converted.data(), pitch) == 0;
            sdl = ok ? SDL_CreateTexture(state_->renderer, kTextureFormat, SDL_TEXTUREACCESS_STATIC,
                                         pixels->width, pixels->height)
                     : nullptr;
            if (!sdl || SDL_UpdateTexture(sdl, nullptr, converted.data(), pitch) != 0) {
                log("Renderer: cannot upload texture %s (%dx%d): %s", describe(*texture).c_str(),
                    pixels->width, pixels->height, SDL_GetError());
                if (sdl) SDL_DestroyTexture(sdl);
                sdl = nullptr;
            } else {
                SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
                if (window_) SDL_SetTextureScaleMode(sdl, SDL_ScaleModeLinear);
            }
        }
        auto* handle = new TextureHandle{sdl, state_};
        texture->setBackendHandle(std::shared_ptr<void>(handle, [](void* p) {
            auto* h = static_cast<TextureHandle*>(p);
            if (h->texture && h->owner->alive) {
                h->owner->forget(h->texture);
                SDL_DestroyTexture(h->texture);
            }
            delete h;
        }));
        if (sdl) texture->releasePixels();
        return sdl;
    }

    void translate(const SDL_Event& event, std::vector<InputEvent>& out) {
        InputEvent e;
        switch (event.type) {
            case SDL_QUIT:
                e.type = InputEvent::Type::Quit;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                if (event.button.button != SDL_BUTTON_LEFT) return;
                e.type = event.type == SDL_MOUSEBUTTONDOWN ? InputEvent::Type::MouseDown
                                                           : InputEvent::Type::MouseUp;
                e.position = Vec2(float(event.button.x), float(event.button.y));
                break;
            case SDL_MOUSEMOTION:
                // Only drags matter: a touch moves while it is down.
                if (!(event.motion.state & SDL_BUTTON_LMASK)) return;
                e.type = InputEvent::Type::MouseMove;
                e.position = Vec2(float(event.motion.x), float(event.motion.y));
                break;
            case SDL_KEYDOWN:
                if (event.key.repeat) return;
                e.type = InputEvent::Type::Key;
                e.key = translateKey(event.key.keysym.sym);
                if (e.key == InputEvent::Key::None) return;
                break;
            case SDL_WINDOWEVENT:
                switch (event.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        e.type = InputEvent::Type::FocusLost;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        e.type = InputEvent::Type::FocusGained;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        e.type = InputEvent::Type::Minimized;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                        e.type = InputEvent::Type::Restored;
                        break;
                    default:
                        return;
                }
                break;
            default:
                return;
        }
        out.push_back(e);
    }

    SDL_Window* window_ = nullptr;
    SDL_Surface* surface_ = nullptr;
    SDL_Texture* target_ = nullptr;
    bool ownsVideo_ = false;
    std::shared_ptr<BackendState> state_;
    int width_ = 0, height_ = 0;
    std::vector<SDL_Rect> clips_;
    bool clipEmpty_ = false;
    bool software_ = false;
    unsigned long frame_ = 0;
};

}  // namespace

std::unique_ptr<Renderer> createWindowRenderer(const std::string& title, int width, int height) {
    if (width <= 0 || height <= 0) {
        log("Renderer: bad window size %dx%d", width, height);
        return nullptr;
    }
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
    SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                          width, height, SDL_WINDOW_SHOWN);
    if (!window) {
        log("Renderer: cannot open a window (%s)", SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    SDL_Renderer* renderer = SDL_CreateRenderer(
        window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC | SDL_RENDERER_TARGETTEXTURE);
    if (!renderer) {
        log("Renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("Renderer: cannot draw into the window (%s)", SDL_GetError());
        SDL_DestroyWindow(window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return nullptr;
    }
    return std::make_unique<SdlRenderer>(window, nullptr, renderer, true);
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
