// The font renderer over SDL2_ttf: lines drawn blended in white, their alpha taken as coverage.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>

#include "font_renderer.h"

namespace engine {
namespace {

class SdlFont final : public SizedFont {
  public:
    explicit SdlFont(TTF_Font* font) : font_(font) {}
    ~SdlFont() override { TTF_CloseFont(font_); }
    SdlFont(const SdlFont&) = delete;
    SdlFont& operator=(const SdlFont&) = delete;

    int height() const override { return TTF_FontHeight(font_); }
    int ascent() const override { return TTF_FontAscent(font_); }
    int lineSkip() const override { return TTF_FontLineSkip(font_); }
    bool provides(char32_t c) const override { return TTF_GlyphIsProvided32(font_, Uint32(c)) != 0; }

    int measure(const std::string& utf8) const override {
        int w = 0, h = 0;
        if (TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    bool draw(const std::string& utf8, TextCoverage& out) const override {
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return false;
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(rendered);
        if (!rgba) return false;
        SDL_LockSurface(rgba);
        out.width = rgba->w;
        out.height = rgba->h;
        out.alpha.resize(std::size_t(rgba->w) * std::size_t(rgba->h));
        for (int row = 0; row < rgba->h; ++row) {
            const auto* src =
                static_cast<const uint8_t*>(rgba->pixels) + std::size_t(row) * std::size_t(rgba->pitch);
            uint8_t* dst = &out.alpha[std::size_t(row) * std::size_t(rgba->w)];
            for (int col = 0; col < rgba->w; ++col) dst[col] = src[col * 4 + 3];
        }
        SDL_UnlockSurface(rgba);
        SDL_FreeSurface(rgba);
        return true;
    }

  private:
    TTF_Font* font_;
};

class SdlFontRenderer final : public FontRenderer {
  public:
    bool start() override { return TTF_WasInit() || TTF_Init() == 0; }

    std::unique_ptr<SizedFont> open(const std::string& file, int faceIndex, int points,
                                    unsigned dpi) override {
        TTF_Font* font = TTF_OpenFontIndexDPI(file.c_str(), points, faceIndex, dpi, dpi);
        if (!font) return nullptr;
        return std::make_unique<SdlFont>(font);
    }

    std::string lastError() const override { return TTF_GetError(); }
};

}  // namespace

std::unique_ptr<FontRenderer> createSdlFontRenderer() {
    return std::make_unique<SdlFontRenderer>();
}

}  // namespace engine
