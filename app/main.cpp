// florimo: the game in a window, or headless with --headless (see --help).
#include "program.h"

int main(int argc, char** argv) {
    return app::runProgram(argc, argv);
}
