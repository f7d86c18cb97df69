// florimo: the game in a window, or headless with --headless (see --help).
#include "program.h"

// The font and media libraries keep process-wide caches until the process ends; not leaks of ours.
// Read by LeakSanitizer in sanitizer builds, ignored otherwise.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libSDL2-2.0.so\nleak:libSDL2_ttf\nleak:libSDL2_mixer\n";
}

int main(int argc, char** argv) {
    return app::runProgram(argc, argv);
}
