// The program's command line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace app {

struct Options {
    bool headless = false;
    bool fullscreen = false;  // --fullscreen: the window starts full screen (F11 toggles)
    bool fullRedraw = false;  // --full-redraw: every frame drawn whole, not only what changed
    int width = 1280;
    int height = 720;
    std::string resources;  // packaged resources folder
    std::string storage;    // downloaded content and settings
    std::string server = "http://127.0.0.1:8765";
    std::string script;  // timed input; empty: none
    std::string record;  // records folder; empty: none
    std::optional<uint32_t> seed;
    std::string openSeries;  // --open SERIES INDEX: start on that plant's play screen
    int openIndex = 0;
    // --lang zh|en: the language of this run; empty: the one the home screen was left in last
    std::string language;
    bool verbose = false;  // --verbose: the game's whole log on the terminal too
};

enum class ParseResult { Run, Help, Error };

// Fills `options` from argv; on Error `error` holds the message for stderr.
ParseResult parseOptions(int argc, const char* const* argv, Options& options, std::string& error);
std::string helpText();

// The folders used when the options leave them out.
std::string defaultResourcesDir();
// The resources folder of a program installed at `executable` (PREFIX/bin/florimo gives
// PREFIX/share/florimo), or "" when there is none there.
std::string installedResourcesDir(const std::string& executable);
std::string defaultStorageDir();
// What a folder lacks to be a resources folder (the files that mark one, from the folder); empty
// when it is one.
std::string missingResourceMark(const std::string& folder);

}  // namespace app
