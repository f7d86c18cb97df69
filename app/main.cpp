// florimo: the game in a window, or headless with --headless (see --help).
#include "program.h"

// fontconfig keeps process-wide caches until the process ends; not leaks of ours.
// Read by LeakSanitizer in sanitizer builds, ignored otherwise.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
    return app::runProgram(argc, argv);
}
