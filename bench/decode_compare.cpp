// PNG decoding speed of SDL2_image, libspng and stb_image on full-size stage pictures, in one run.
// Uses the cucumber's stage pictures of the content kit when it is there, otherwise 15 generated
// pictures of the same size. Each decoder produces straight RGBA, as the engine needs it.
//
// stb_image is built here from the engine's own configuration (engine/src/stb_png.h), so the
// engine's row beside it shows what decodePngFile adds to the call it wraps.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <spng.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/image.h"
#include "png_inflate.h"
#include "stb_png.h"

namespace {

namespace fs = std::filesystem;

// A picture like a stage picture: a soft background, a few round shapes with smooth edges, and
// transparent corners, so the compressor sees what it sees in real art.
engine::Image makePicture(int width, int height, int seed) {
    // The same size and seed always give the same picture, since nothing here is random; that
    // keeps generated files comparable between runs.
    engine::Image image;
    image.width = width;
    image.height = height;
    // The factors are widened to size_t before multiplying, so a large picture can't overflow int.
    // Four bytes a pixel: 620 x 560 takes 1,388,800 bytes.
    image.rgba.resize(std::size_t(width) * std::size_t(height) * 4);
    struct Blob {
        float x, y, r;
        uint8_t cr, cg, cb;
    };
    std::vector<Blob> blobs;
    for (int i = 0; i < 12; ++i) {
        // Seed and blob number mix into t, and fmod folds its multiples into the picture. For seed
        // 1, blob 0 and 620 x 560, t is 7: centre (259, 371), radius 20 + 77 = 97. Radii stay from
        // 20 to below 110, and the colour formulas stay below 256 for these 12 blobs.
        float t = float(seed * 7 + i * 13);
        blobs.push_back({std::fmod(t * 37.f, float(width)), std::fmod(t * 53.f, float(height)),
                         20.f + std::fmod(t * 11.f, 90.f), uint8_t(40 + i * 17),
                         uint8_t(120 + (i * 29) % 120), uint8_t((seed * 31 + i * 7) % 200)});
    }
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            uint8_t* p = &image.rgba[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 4];
            // The background is a slow gradient in floats, rounded down only at the end, so the
            // blobs blend into it without losing fractions.
            float r = 200 - y * 0.1f, g = 230 - y * 0.05f, b = 180 + x * 0.05f, a = 255;
            for (const Blob& blob : blobs) {
                float d = std::hypot(x - blob.x, y - blob.y);
                // Cover is 1 inside the blob, 0 outside, and falls across the last pixel of the
                // radius: with radius 97 and distance 96.4 it is 0.6. Blobs are mixed in list
                // order, so a later one paints over an earlier one.
                float cover = std::clamp(blob.r - d, 0.f, 1.f);
                r += (blob.cr - r) * cover;
                g += (blob.cg - g) * cover;
                b += (blob.cb - b) * cover;
            }
            // The distance to the nearest corner, by folding x and y onto the nearer side. Alpha
            // is 0 up to distance 30, 150 at 36, and 255 from 40 on.
            float corner = std::hypot(std::min(x, width - x), std::min(y, height - y));
            if (corner < 40) a = std::clamp((corner - 30) * 25.f, 0.f, 255.f);
            // Clamped before the cast, because converting a float outside the range of uint8_t is
            // undefined.
            p[0] = uint8_t(std::clamp(r, 0.f, 255.f));
            p[1] = uint8_t(std::clamp(g, 0.f, 255.f));
            p[2] = uint8_t(std::clamp(b, 0.f, 255.f));
            p[3] = uint8_t(a);
        }
    }
    return image;
}

// The list is built on the first call and kept for the whole run, so every decoder reads the same
// files in the same order.
const std::vector<std::string>& pictures() {
    static std::vector<std::string> files = [] {
        std::vector<std::string> found;
        fs::path real = fs::path(FLORIMO_CONTENT_DIR) / "packaged/Images/vegetable1/cucumber";
        std::error_code ec;
        // With the error code, a missing folder gives an empty walk instead of an exception, and
        // the generated pictures take over.
        for (const auto& entry : fs::directory_iterator(real, ec)) {
            if (entry.path().extension() == ".png") found.push_back(entry.path().string());
        }
        // A directory is walked in no fixed order; sorting first makes the cut to 15 keep the same
        // files each time.
        std::sort(found.begin(), found.end());
        if (found.size() > 15) found.resize(15);
        if (found.size() == 15) {
            std::printf("pictures: %s (%zu files)\n", real.c_str(), found.size());
            return found;
        }
        // A partial kit is dropped whole: with 14 files found, all 15 pictures are generated,
        // never a mixture.
        found.clear();
        fs::path dir = fs::temp_directory_path() / "florimo-decode-bench";
        fs::create_directories(dir);
        for (int i = 1; i <= 15; ++i) {
            std::string path = (dir / ("stage" + std::to_string(i) + ".png")).string();
            // A file left by an earlier run is used again, so a change to makePicture shows only
            // after this folder is removed.
            if (!fs::exists(path)) engine::encodePngFile(path, makePicture(620, 560, i));
            found.push_back(path);
        }
        std::printf("pictures: 15 generated 620x560 files in %s\n", dir.c_str());
        return found;
    }();
    return files;
}

// Call it after the timing loop, with the bytes of a single pass over the pictures. The inverted
// rate gives seconds per picture: 15 pictures in 100 passes over 3 s are 500 a second, shown as 2
// ms.
void reportPerPicture(benchmark::State& state, std::size_t bytes) {
    state.counters["pictures"] = double(pictures().size());
    state.counters["per_picture"] =
        benchmark::Counter(double(pictures().size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// What the engine's decodePngFile does (its choice of decoder), for comparison with the three.
void BM_Decode_engine(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        // Reset on each pass, since reportPerPicture multiplies by the number of iterations
        // itself.
        bytes = 0;
        for (const std::string& file : pictures()) {
            // A new image for every file, so the cost of allocating its pixels is part of the
            // time.
            engine::Image image;
            if (!engine::decodePngFile(file, image)) state.SkipWithError("decode failed");
            bytes += image.rgba.size();
            benchmark::DoNotOptimize(image.rgba.data());
        }
    }
    reportPerPicture(state, bytes);
}

void BM_Decode_libspng(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& file : pictures()) {
            std::FILE* f = std::fopen(file.c_str(), "rb");
            spng_ctx* ctx = spng_ctx_new(0);
            std::size_t size = 0;
            std::vector<uint8_t> pixels;
            // A file that didn't open sets err at once; each later step runs only while err is 0.
            int err = f ? spng_set_png_file(ctx, f) : 1;
            if (err == 0) err = spng_decoded_image_size(ctx, SPNG_FMT_RGBA8, &size);
            if (err == 0) {
                // The size is known only after libspng has read the header. The vector's zero fill
                // is timed along with the decoding.
                pixels.resize(size);
                // SPNG_DECODE_TRNS applies a tRNS chunk to the alpha channel, so pictures that
                // keep their transparency there also come out as full RGBA.
                err = spng_decode_image(ctx, pixels.data(), size, SPNG_FMT_RGBA8, SPNG_DECODE_TRNS);
            }
            if (err != 0) state.SkipWithError("decode failed");
            bytes += size;
            benchmark::DoNotOptimize(pixels.data());
            // The context reads from f, so it is freed before the file is closed.
            spng_ctx_free(ctx);
            if (f) std::fclose(f);
        }
    }
    reportPerPicture(state, bytes);
}

void BM_Decode_SDL2_image(benchmark::State& state) {
    // PNG support is loaded before the loop, so the first timed picture doesn't pay for it.
    IMG_Init(IMG_INIT_PNG);
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& file : pictures()) {
            SDL_Surface* loaded = IMG_Load(file.c_str());
            // IMG_Load keeps the file's own pixel format, so the conversion to R, G, B, A byte
            // order counts as part of this decoder's work. It makes a second surface, and both are
            // freed below; SDL_FreeSurface accepts null.
            SDL_Surface* rgba =
                loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
            if (!rgba) state.SkipWithError("decode failed");
            if (rgba) bytes += std::size_t(rgba->pitch) * std::size_t(rgba->h);
            benchmark::DoNotOptimize(rgba);
            SDL_FreeSurface(rgba);
            SDL_FreeSurface(loaded);
        }
    }
    reportPerPicture(state, bytes);
}

void BM_Decode_stb_image(benchmark::State& state) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::string& file : pictures()) {
            int w = 0, h = 0, n = 0;
            // The last argument asks for four channels whatever the file holds; n receives the
            // file's own count.
            stbi_uc* pixels = stbi_load(file.c_str(), &w, &h, &n, 4);
            if (!pixels) state.SkipWithError("decode failed");
            bytes += std::size_t(w) * std::size_t(h) * 4;
            benchmark::DoNotOptimize(pixels);
            stbi_image_free(pixels);
        }
    }
    reportPerPicture(state, bytes);
}

// The engine's own decoder for the kit's pictures: libdeflate's inflate and a row unfilter into
// RGBA, from the file's bytes in memory. Every picture is checked against stb_image's pixels.
void BM_Decode_libdeflate(benchmark::State& state, engine::PngUnfilter unfilter) {
    // The files are read into memory before the loop, so this row times decoding alone, while the
    // rows that pass a path also pay for opening and reading.
    std::vector<std::vector<uint8_t>> files;
    for (const std::string& file : pictures()) {
        std::FILE* f = std::fopen(file.c_str(), "rb");
        std::vector<uint8_t> bytes;
        if (f) {
            uint8_t chunk[65536];
            for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;)
                bytes.insert(bytes.end(), chunk, chunk + n);
            std::fclose(f);
        }
        engine::Image mine;
        int w = 0, h = 0, n = 0;
        stbi_uc* theirs = stbi_load(file.c_str(), &w, &h, &n, 4);
        // The order of the tests matters: the null check and the equal sizes come before memcmp,
        // which would otherwise read past stb_image's buffer.
        const bool same = engine::inflatePngWith(unfilter, bytes.data(), bytes.size(), mine) && theirs &&
                          mine.width == w && mine.height == h &&
                          std::memcmp(mine.rgba.data(), theirs, mine.rgba.size()) == 0;
        // Freed before the result is looked at, so the early return doesn't leak it.
        stbi_image_free(theirs);
        if (!same) {
            state.SkipWithError(("not the pixels stb_image gives: " + file).c_str());
            return;
        }
        files.push_back(std::move(bytes));
    }
    std::size_t bytes = 0;
    for (auto _ : state) {
        bytes = 0;
        for (const std::vector<uint8_t>& file : files) {
            engine::Image image;
            if (!engine::inflatePngWith(unfilter, file.data(), file.size(), image))
                state.SkipWithError("decode failed");
            bytes += image.rgba.size();
            benchmark::DoNotOptimize(image.rgba.data());
        }
    }
    reportPerPicture(state, bytes);
}

// Each row runs for at least a second, which spreads the noise of single passes over many of them.
BENCHMARK(BM_Decode_libspng)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Decode_SDL2_image)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(BM_Decode_stb_image)->Unit(benchmark::kMillisecond)->MinTime(1.0);
// The rows unfiltered in SSE2's lanes (x86-64) and in portable C++ (other processors, the web).
BENCHMARK_CAPTURE(BM_Decode_libdeflate, sse2, engine::PngUnfilter::Sse2)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK_CAPTURE(BM_Decode_libdeflate, portable, engine::PngUnfilter::Portable)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(1.0);
BENCHMARK(BM_Decode_engine)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

// Initialize takes the library's own flags out of argv, so --benchmark_filter=libdeflate runs only
// the rows with that name.
int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    pictures();  // made (or found) before any timing
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
