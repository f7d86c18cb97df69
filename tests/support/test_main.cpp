// The test programs' main: GoogleTest, with the audio driver of a headless machine (no sound card
// needed; the video side needs nothing, the headless renderer draws into memory).
#include <cstdlib>

#include <gtest/gtest.h>

// fontconfig keeps process-wide caches for the life of the process; they are not leaks of ours. Read by
// LeakSanitizer in sanitizer builds, ignored otherwise.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
