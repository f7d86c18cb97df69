// The font renderer over SDL2_ttf: lines drawn blended in white, their alpha taken as coverage.
//
// One face is opened a font file and shared by all its sizes: a face of a CJK collection holds a
// few megabytes of tables, and labels come in many sizes (a name fitted to its plate, a title, a
// pinyin line), each of which opened the file again. A size sets the face to itself before it
// measures or draws; the glyphs SDL_ttf keeps are let go at each change, and labels keep what they
// drew. The main thread's, as labels are.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstddef>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/log.h"
#include "media/font_renderer.h"

namespace engine {
namespace {

// A font file's face and the size it is set to.
struct SharedFace {
    SharedFace(TTF_Font* opened, int openedPoints, unsigned openedDpi)
        : font(opened), points(openedPoints), dpi(openedDpi) {}
    ~SharedFace() { TTF_CloseFont(font); }
    SharedFace(const SharedFace&) = delete;
    SharedFace& operator=(const SharedFace&) = delete;

    TTF_Font* font;
    int points;
    unsigned dpi;
};

class SdlFont final : public SizedFont {
  public:
    SdlFont(std::shared_ptr<SharedFace> face, int points, unsigned dpi)
        : face_(std::move(face)), font_(face_->font), points_(points), dpi_(dpi) {}

    int height() const override { return sized() ? TTF_FontHeight(font_) : 0; }
    int ascent() const override { return sized() ? TTF_FontAscent(font_) : 0; }
    int lineSkip() const override { return sized() ? TTF_FontLineSkip(font_) : 0; }
    bool provides(char32_t c) const override { return TTF_GlyphIsProvided32(font_, Uint32(c)) != 0; }

    int measure(const std::string& utf8) const override {
        int w = 0, h = 0;
        if (!sized() || TTF_SizeUTF8(font_, utf8.c_str(), &w, &h) != 0) return 0;
        return w;
    }

    bool draw(const std::string& utf8, TextCoverage& out) const override {
        if (!sized()) return false;
        SDL_Surface* rendered = TTF_RenderUTF8_Blended(font_, utf8.c_str(), SDL_Color{255, 255, 255, 255});
        if (!rendered) return false;
        // The coverage is the drawn line's alpha, read where it is rather than from a converted copy
        // of the whole line.
        const SDL_PixelFormat* format = rendered->format;
        if (format->BytesPerPixel != 4 || format->Amask == 0) {
            SDL_FreeSurface(rendered);
            SDL_SetError("a drawn line without alpha");
            return false;
        }
        SDL_LockSurface(rendered);
        out.width = rendered->w;
        out.height = rendered->h;
        out.alpha.resize(std::size_t(rendered->w) * std::size_t(rendered->h));
        for (int row = 0; row < rendered->h; ++row) {
            const auto* src =
                reinterpret_cast<const Uint32*>(static_cast<const uint8_t*>(rendered->pixels) +
                                                std::size_t(row) * std::size_t(rendered->pitch));
            uint8_t* dst = &out.alpha[std::size_t(row) * std::size_t(rendered->w)];
            for (int col = 0; col < rendered->w; ++col)
                dst[col] = uint8_t((src[col] & format->Amask) >> format->Ashift);
        }
        SDL_UnlockSurface(rendered);
        SDL_FreeSurface(rendered);
        return true;
    }

  private:
    // The shared face at this size; false (logged) when it cannot be set.
    bool sized() const {
        if (face_->points == points_ && face_->dpi == dpi_) return true;
        if (TTF_SetFontSizeDPI(font_, points_, dpi_, dpi_) != 0) {
            log("Label: cannot set a font to %d points at %u dpi: %s", points_, dpi_, TTF_GetError());
            return false;
        }
        face_->points = points_;
        face_->dpi = dpi_;
        return true;
    }

    std::shared_ptr<SharedFace> face_;
    TTF_Font* font_;
    int points_;
    unsigned dpi_;
};

class SdlFontRenderer final : public FontRenderer {
  public:
    // A library that is already initialised counts as started, which avoids raising its
    // initialisation count again.
    bool start() override { return TTF_WasInit() || TTF_Init() == 0; }

    std::unique_ptr<SizedFont> open(const std::string& file, int faceIndex, int points,
                                    unsigned dpi) override {
        std::weak_ptr<SharedFace>& kept = faces_[{file, faceIndex}];
        std::shared_ptr<SharedFace> face = kept.lock();
        if (!face) {
            TTF_Font* font = TTF_OpenFontIndexDPI(file.c_str(), points, faceIndex, dpi, dpi);
            if (!font) return nullptr;
            face = std::make_shared<SharedFace>(font, points, dpi);
            kept = face;
        }
        return std::make_unique<SdlFont>(std::move(face), points, dpi);
    }

    std::string lastError() const override { return TTF_GetError(); }

  private:
    std::map<std::pair<std::string, int>, std::weak_ptr<SharedFace>> faces_;  // by file and face index
};

}  // namespace

std::unique_ptr<FontRenderer> createSdlFontRenderer() {
    return std::make_unique<SdlFontRenderer>();
}

}  // namespace engine
