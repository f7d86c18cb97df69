// Every picture and sound the app names decodes with the libraries the engine uses.
// The list of files (one "png PATH" or "mp3 PATH" a line) is made by content/manifest.py
// after unpacking the packs as the device does; its path is the first argument or
// FLORIMO_CONTENT_LIST.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string g_listPath;

struct Listed {
    std::string kind;
    std::string path;
};

// Returns the entries of one kind in list order. A list that cannot be opened gives an empty
// result, which the tests treat as a failure rather than as nothing to check.
std::vector<Listed> readList(const std::string& kind) {
    std::vector<Listed> out;
    std::ifstream in(g_listPath);
    std::string line;
    while (std::getline(in, line)) {
        // Only the first space separates, so a path may contain spaces itself. Lines without a
        // space are skipped.
        auto space = line.find(' ');
        if (space == std::string::npos) continue;
        Listed e{line.substr(0, space), line.substr(space + 1)};
        if (e.kind == kind) out.push_back(e);
    }
    return out;
}

std::string summary(const std::vector<std::string>& failures) {
    std::ostringstream s;
    s << failures.size() << " failed";
    // Prints at most 20 failures; the count in front still covers them all.
    for (size_t i = 0; i < failures.size() && i < 20; ++i) s << "\n  " << failures[i];
    return s.str();
}

class ContentDecode : public ::testing::Test {
  protected:
    // Runs once before the first test of the suite, so both tests share one set of open libraries.
    static void SetUpTestSuite() {
        ASSERT_EQ(SDL_Init(SDL_INIT_AUDIO), 0) << SDL_GetError();
        // IMG_Init returns a set of flags, so the PNG bit is picked out instead of comparing the
        // whole value.
        ASSERT_NE(IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG, 0) << IMG_GetError();
        Mix_Init(MIX_INIT_MP3);
        // The mixer needs an open device before sounds are loaded, because Mix_LoadWAV converts
        // them to the device's format.
        ASSERT_EQ(Mix_OpenAudio(22050, MIX_DEFAULT_FORMAT, 1, 1024), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        // Closed in the reverse order of opening, with SDL itself last.
        Mix_CloseAudio();
        Mix_Quit();
        IMG_Quit();
        SDL_Quit();
    }
};

TEST_F(ContentDecode, EveryPictureDecodes) {
    auto pictures = readList("png");
    ASSERT_FALSE(pictures.empty()) << "nothing listed in " << g_listPath;
    std::vector<std::string> failures;
    for (const auto& p : pictures) {
        // Failures are collected instead of asserted, so one run reports every bad picture.
        SDL_Surface* s = IMG_Load(p.path.c_str());
        if (!s || s->w <= 0 || s->h <= 0) failures.push_back(p.path + ": " + IMG_GetError());
        // Freed separately from the check, since a surface with an empty size is a failure but
        // still has to be released.
        if (s) SDL_FreeSurface(s);
    }
    EXPECT_TRUE(failures.empty()) << summary(failures);
}

TEST_F(ContentDecode, EverySoundDecodesAsEffectAndAsMusic) {
    auto sounds = readList("mp3");
    ASSERT_FALSE(sounds.empty()) << "nothing listed in " << g_listPath;
    std::vector<std::string> failures;
    for (const auto& p : sounds) {
        // Loaded both ways because they take different paths in the mixer: an effect is decoded
        // into memory as a whole, while music is opened to be decoded during playback. An effect
        // with no bytes counts as a failure.
        Mix_Chunk* chunk = Mix_LoadWAV(p.path.c_str());
        if (!chunk || chunk->alen == 0) failures.push_back(p.path + " (effect): " + Mix_GetError());
        if (chunk) Mix_FreeChunk(chunk);
        Mix_Music* music = Mix_LoadMUS(p.path.c_str());
        if (!music) failures.push_back(p.path + " (music): " + Mix_GetError());
        if (music) Mix_FreeMusic(music);
    }
    EXPECT_TRUE(failures.empty()) << summary(failures);
}

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // InitGoogleTest has already removed its own flags from argv, so the first argument left is
    // the list. It takes precedence over the environment variable.
    if (argc > 1) {
        g_listPath = argv[1];
    } else if (const char* env = std::getenv("FLORIMO_CONTENT_LIST")) {
        g_listPath = env;
    }
    if (g_listPath.empty()) {
        std::fprintf(stderr, "usage: %s LIST (or set FLORIMO_CONTENT_LIST)\n", argv[0]);
        return 2;
    }
    // Set before the tests start, because SDL_Init reads it in SetUpTestSuite. The final 0 keeps a
    // driver already chosen in the environment; otherwise the dummy driver lets the tests run
    // without a sound device.
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 0);
    return RUN_ALL_TESTS();
}
