// florimo: the game in a window, or headless with --headless (see --help).
#include "program.h"

#ifdef __GLIBC__
#include <malloc.h>
#endif

// fontconfig keeps process-wide caches until the process ends; not leaks of ours.
// Read by LeakSanitizer in sanitizer builds, ignored otherwise.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}

int main(int argc, char** argv) {
#ifdef __GLIBC__
    // Pictures, sounds and packs come and go in blocks of megabytes. Once such a block is freed,
    // glibc raises the size it maps on its own and takes later ones from the heap, whose holes between
    // live blocks are never returned: a fixed threshold gives each its own mapping, returned when
    // freed (the demo road's peak: 15 % less at 1080p).
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    // The loader's and the downloads' threads would each keep the free memory of an arena of their
    // own; two arenas serve them all.
    mallopt(M_ARENA_MAX, 2);
#endif
    return app::runProgram(argc, argv);
}
