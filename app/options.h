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
    std::string server;     // --server URL; empty: not given (see contentSource)
    std::string script;     // timed input; empty: none
    std::string record;     // records folder; empty: none
    std::optional<uint32_t> seed;
    std::string openSeries;  // --open SERIES INDEX: start on that plant's play screen
    int openIndex = 0;
    // --lang zh|en: the language of this run; empty: the one the home screen was left in last
    std::string language;
    bool verbose = false;  // --verbose: the game's whole log on the terminal too
    // Not an option: the platform shows the memory picture itself (the web page's canvas), so no
    // window is opened even when the run is not headless.
    bool canvas = false;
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

inline constexpr const char* kDefaultServer = "http://127.0.0.1:8765";

// Where the game fetches its packs from, and why: the --server option; else the `server` entry of
// the storage folder's settings.xml (the engine's settings store, a school's or a family's own
// server); else the content package's folder of packs beside the resources (share/florimo/packs/,
// as a "file://" base fetched by the same getter); else kDefaultServer. A `server` entry that is
// not a server's base is left out, with `warning` saying so.
struct ContentSource {
    std::string base;
    std::string from;  // "--server", "settings.xml", "the content package", "the default"
};
ContentSource contentSource(const Options& options, const std::string& resources,
                            const std::string& settingsFile, std::string& warning);
// scheme://host[:port] with an optional final "/", http:// or https://.
bool isServerBase(const std::string& text);
// A local folder as a "file://" URL, its characters outside letters, digits and "/-._~" escaped.
std::string fileUrl(const std::string& absoluteFolder);
// The window's icon for a program with that resources folder: the installed desktop icon beside
// it, else the build's; "" when there is none.
std::string windowIconFile(const std::string& resources);

}  // namespace app
