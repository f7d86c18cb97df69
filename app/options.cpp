/*
 * Turns the command line into Options and works out the folders, pack source and window icon of a
 * run. parseOptions walks argv once and hands each value to a small checker, which writes straight
 * into the caller's Options, so these are fit for use only after ParseResult::Run. The remaining
 * functions keep no state between calls: they look at the disk or the environment each time and
 * answer "" or a fallback when something is not there. The resources folder has to be settled
 * first, because contentSource and windowIconFile search relative to it.
 */
#include "options.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <vector>

#include "commonClasses/Common/SceneFlow/GameLauncher.h"
#include "engine/settings.h"

namespace app {
namespace {

// Both limits are inclusive and hold for width and height alike. The --size error text is built
// from them, so it follows a change made here; helpText does not mention them.
constexpr int kMinSize = 16;
constexpr int kMaxSize = 8192;

// Splits at the first x: "1280x720" gives "1280" and "720", while in "1x2x3" the second part is
// "2x3" and fails the digit test. width and height are written before the range test, so after
// false they may hold the refused numbers.
bool parseSize(const std::string& text, int& width, int& height) {
    const auto x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    const std::string w = text.substr(0, x), h = text.substr(x + 1);
    // Digits only and at most five of them: std::stoi below can then neither throw nor overflow,
    // the largest possible value being 99999.
    if (w.empty() || h.empty() || w.find_first_not_of("0123456789") != std::string::npos ||
        h.find_first_not_of("0123456789") != std::string::npos || w.size() > 5 || h.size() > 5)
        return false;
    width = std::stoi(w);
    height = std::stoi(h);
    return width >= kMinSize && height >= kMinSize && width <= kMaxSize && height <= kMaxSize;
}

}  // namespace

// scheme://host[:port] with an optional final "/": the game appends its own paths to it.
bool isServerBase(const std::string& text) {
    std::string rest;
    for (const char* scheme : {"http://", "https://"})
        if (text.rfind(scheme, 0) == 0) rest = text.substr(std::strlen(scheme));
    if (rest.empty()) return false;
    if (rest.back() == '/') rest.pop_back();
    const auto colon = rest.rfind(':');
    const std::string host = rest.substr(0, colon);
    if (host.empty() || host.find_first_not_of("abcdefghijklmnopqrstuvwxyz"
                                               "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-") != std::string::npos)
        return false;
    if (colon == std::string::npos) return true;
    const std::string port = rest.substr(colon + 1);
    // Five digits at most keep std::stoi in range; 0 and 65536 to 99999 pass here and are refused
    // by the comparison at the end.
    if (port.empty() || port.size() > 5 || port.find_first_not_of("0123456789") != std::string::npos)
        return false;
    const int number = std::stoi(port);
    return number >= 1 && number <= 65535;
}

namespace {

// The known series, separated by single spaces, for the --open error message.
std::string seriesNames() {
    std::string names;
    for (const std::string& name : florimoSeriesNames()) names += (names.empty() ? "" : " ") + name;
    return names;
}

// The digit test comes first because strtoull would accept leading blanks and a sign, turning "-1"
// into a huge positive number. seed is written only on success.
bool parseSeed(const std::string& text, uint32_t& seed) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return false;
    // strtoull sets errno on overflow but does not clear it on success, so an older error would
    // otherwise be taken for this call's. 4294967295 passes; 4294967296 fits in v and is stopped
    // by the UINT32_MAX comparison.
    errno = 0;
    const unsigned long long v = std::strtoull(text.c_str(), nullptr, 10);
    if (errno != 0 || v > UINT32_MAX) return false;
    seed = static_cast<uint32_t>(v);
    return true;
}

// --open SERIES INDEX: a series the game knows and a plant index inside it.
bool parseOpen(int argc, const char* const* argv, int& i, Options& options, std::string& error) {
    // i stands on "--open" itself, so i + 1 and i + 2 must both exist: with "florimo --open S 3"
    // argc is 4, i is 1 and 3 < 4 holds. On success i is left on the index, and the caller's loop
    // steps on to the next option.
    if (i + 2 >= argc) {
        error = "florimo: --open needs a series and a plant index (see --help)";
        return false;
    }
    const std::string series = argv[++i];
    const std::string index = argv[++i];
    const int count = florimoSeriesPlantCount(series);
    // A negative count is how an unknown series shows; a count of 0 passes here, and then no index
    // can be valid.
    if (count < 0) {
        error = "florimo: unknown series '" + series + "' for --open: one of " + seriesNames();
        return false;
    }
    char* end = nullptr;
    const long value = std::strtol(index.c_str(), &end, 10);
    // An empty text needs its own test, since strtol then leaves end on the final '\0' just as
    // after a full number. A number too large for long comes back as LONG_MAX and fails against
    // count. With a count of 12, the indexes 0 to 11 pass.
    if (index.empty() || *end != '\0' || value < 0 || value >= count) {
        error = "florimo: bad plant index '" + index + "' for --open " + series + " (0 to " +
                std::to_string(count - 1) + ")";
        return false;
    }
    // Stored only after both words have passed, so a non-empty openSeries goes with an index that
    // lies inside that series.
    options.openSeries = series;
    options.openIndex = int(value);
    return true;
}

}  // namespace

// The defaults, key codes and script commands are written out by hand here. A change to the size
// in Options, to kDefaultServer or to RemoteKey has to be repeated in this text.
std::string helpText() {
    return "Usage: florimo [--headless] [--fullscreen] [--full-redraw] [--size WxH] [--resources DIR]\n"
           "               [--storage DIR] [--server URL] [--script FILE] [--record DIR] [--seed N]\n"
           "               [--open SERIES INDEX] [--lang zh|en] [--verbose]\n"
           "\n"
           "Plays Florimo in a window, or headless on a virtual clock.\n"
           "\n"
           "Options:\n"
           "  --headless        draw into memory with a software renderer and no sound device;\n"
           "                    time runs on the virtual clock (1/60 s a frame, no waiting)\n"
           "  --fullscreen      start full screen at the desktop's size (F11 switches in a window)\n"
           "  --full-redraw     draw every frame whole (default: only the areas that changed, and\n"
           "                    nothing when nothing did), for comparison\n"
           "  --size WxH        window or surface size in pixels (default 1280x720)\n"
           "  --resources DIR   packaged resources folder (default: share/florimo beside the installed\n"
           "                    program's bin/, else the build's content folder)\n"
           "  --storage DIR     folder of downloaded content and settings\n"
           "                    (default: $XDG_DATA_HOME/florimo or ~/.local/share/florimo)\n"
           "  --server URL      content server: scheme, host and port (default: the settings file's\n"
           "                    server entry, else the installed content package, else\n"
           "                    http://127.0.0.1:8765)\n"
           "  --script FILE     play timed input from FILE (commands below); headless without a\n"
           "                    script plays a built-in demo road and quits\n"
           "  --record DIR      write sound.jsonl, host.jsonl, scenes.jsonl and log.txt into DIR\n"
           "  --seed N          seed of the random generator (default 1 headless, the time otherwise)\n"
           "  --open SERIES INDEX  start on a plant's play screen, through the loading screen: SERIES as\n"
           "                    vegetable1 ... quelite, INDEX the plant's 0-based index in it\n"
           "  --lang zh|en      the language of this run, as the home screen's language button sets it\n"
           "                    (default: the one the home screen was left in last, at first zh)\n"
           "  --verbose         the game's whole log on the terminal (otherwise only warnings and\n"
           "                    errors; --record DIR keeps the whole log in log.txt)\n"
           "  --help            print this help\n"
           "\n"
           "Script commands (one a line, # starts a comment; coordinates are 1280x720 design units,\n"
           "origin bottom left):\n"
           "  wait SECONDS              let time pass (headless: on the virtual clock)\n"
           "  tap X Y                   touch down at (X, Y), up one frame later\n"
           "  drag X1 Y1 X2 Y2 SECONDS  touch down, move in a straight line, up after SECONDS\n"
           "  trace SECONDS X1 Y1 X2 Y2 ...\n"
           "                            touch down at the first point, move through the points in\n"
           "                            order, evenly over SECONDS, up at the last (two points or more)\n"
           "  key CODE                  a remote key: 19 up, 20 down, 21 left, 22 right, 23 OK,\n"
           "                            82 Menu (the garden book on the home screen)\n"
           "  back                      the Back key\n"
           "  shot FILE.png             save a screenshot (relative to --record DIR, else the current "
           "folder)\n"
           "  downloads SECONDS         wait until no content pack is being fetched, at most SECONDS\n"
           "                            of real time (the transfers do not run on the virtual clock)\n"
           "  quit                      end the program\n"
           "\n"
           "In a window: the mouse is touch, arrow keys and Enter are the remote's keys, G its Menu\n"
           "key, Escape and Backspace are Back, F11 switches full screen. A game controller is the\n"
           "remote: D-pad or left stick are the arrows (held, they repeat), A is OK, Y is Menu, B and\n"
           "Back are Back.\n";
}

// Plain switches are compared first, then --open with its two words, then the table of options
// that take one value. Reading stops at the first --help or error, so the earlier of the two
// decides, and options set before it remain filled in. When an option is given twice, the later
// value replaces the earlier one.
ParseResult parseOptions(int argc, const char* const* argv, Options& options, std::string& error) {
    using Setter = std::function<bool(const std::string&)>;
    // Each option's setter, and the form a bad value is told to take.
    struct ValueOption {
        // Returns whether the value is acceptable. Some setters store the value before judging it,
        // which is harmless only because false ends the parse with an error.
        Setter set;
        std::string expected;
    };
    // Makes the entry for an option that takes any non-empty text. The setter keeps a reference to
    // the field, so it must be a member of the caller's options, which outlive the table, and not
    // a temporary.
    const auto text = [](std::string& field) {
        return ValueOption{[&field](const std::string& v) {
                               field = v;
                               return !v.empty();
                           },
                           "a non-empty value"};
    };
    // Built anew on each call, because the setters are bound to this call's options object.
    const std::map<std::string, ValueOption> withValue = {
        {"--size",
         {[&](const std::string& v) { return parseSize(v, options.width, options.height); },
          "WxH, width and height from " + std::to_string(kMinSize) + " to " + std::to_string(kMaxSize) +
              " (e.g. 1280x720)"}},
        {"--resources", text(options.resources)},
        {"--storage", text(options.storage)},
        {"--server",
         {[&](const std::string& v) {
              options.server = v;
              return isServerBase(v);
          },
          "a base like http://127.0.0.1:8765: http:// or https://, a host and an optional port"}},
        {"--script", text(options.script)},
        {"--record", text(options.record)},
        {"--lang",
         {[&](const std::string& v) {
              options.language = v;
              return v == "zh" || v == "en";
          },
          "zh or en"}},
        {"--seed",
         {[&](const std::string& v) {
              // A local value keeps options.seed unset when the text is bad; an unset seed means
              // "choose one" to Program::start, unlike a given 0.
              uint32_t seed = 0;
              if (!parseSeed(v, seed)) return false;
              options.seed = seed;
              return true;
          },
          "a whole number from 0 to 4294967295"}},
    };

    // argv[0] is the program's name. The body moves i further on when an option takes the words
    // after it.
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") return ParseResult::Help;
        if (arg == "--headless") {
            options.headless = true;
            continue;
        }
        if (arg == "--fullscreen") {
            options.fullscreen = true;
            continue;
        }
        if (arg == "--verbose") {
            options.verbose = true;
            continue;
        }
        if (arg == "--full-redraw") {
            options.fullRedraw = true;
            continue;
        }
        if (arg == "--open") {
            if (!parseOpen(argc, argv, i, options, error)) return ParseResult::Error;
            continue;
        }
        std::string value;
        bool inlineValue = false;
        // Accepts "--size=800x600" as well as "--size 800x600". Only the first '=' splits, so a
        // value may contain more of them. Switches and --open were compared as whole words above,
        // so "--headless=1" arrives here, becomes "--headless" and is reported as unknown.
        if (const auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            inlineValue = true;
        }
        const auto it = withValue.find(arg);
        if (it == withValue.end()) {
            error = "florimo: unknown option '" + arg + "' (see --help)";
            return ParseResult::Error;
        }
        // inlineValue rather than value.empty() decides: "--script=" has given an empty value and
        // must be refused by its setter, not swallow the next word.
        if (!inlineValue) {
            if (i + 1 >= argc) {
                error = "florimo: " + arg + " needs a value (see --help)";
                return ParseResult::Error;
            }
            value = argv[++i];
        }
        if (!it->second.set(value)) {
            error = "florimo: bad value '" + value + "' for " + arg + ": " + it->second.expected;
            return ParseResult::Error;
        }
    }
    return ParseResult::Run;
}

// Gives back the missing file's relative name rather than a bool, so that callers can show it to
// the user.
std::string missingResourceMark(const std::string& folder) {
    // The first screen's picture: every resources folder has it, and nothing else does.
    constexpr const char* kMark = "Images/common/welcome/welcome.png";
    std::error_code ec;
    // With the error code the test does not throw: a folder that cannot be read counts as lacking
    // the mark.
    return std::filesystem::is_regular_file(std::filesystem::path(folder) / kMark, ec) ? "" : kMark;
}

std::string installedResourcesDir(const std::string& executable) {
#ifdef FLORIMO_INSTALLED_RESOURCES
    namespace fs = std::filesystem;
    // The program's folder is joined with the build's relative path and the ".." steps are folded
    // as text: with "../share/florimo", /usr/bin/florimo gives /usr/share/florimo.
    const fs::path folder =
        (fs::path(executable).parent_path() / FLORIMO_INSTALLED_RESOURCES).lexically_normal();
    // A stray share/florimo without the mark is not a resources folder.
    if (missingResourceMark(folder.string()).empty()) return folder.string();
#endif
    // Reached when the folder has no mark, and in builds that define no installed location.
    return "";
}

std::string defaultResourcesDir() {
    // Installed under any prefix (or unpacked anywhere), the program finds its share/florimo from
    // its own place; /proc/self/exe has every symbolic link on the way resolved.
    std::error_code ec;
    // On failure read_symlink returns an empty path and sets ec, so self means something only
    // after the test below.
    const std::string self = std::filesystem::read_symlink("/proc/self/exe", ec).string();
    if (!ec) {
        if (std::string installed = installedResourcesDir(self); !installed.empty()) return installed;
    }
#ifdef FLORIMO_DEFAULT_RESOURCES
    // Returned without a look at the disk; Program::setUpFolders checks whichever folder is chosen
    // and words the error.
    return FLORIMO_DEFAULT_RESOURCES;
#else
    return "content/packaged";
#endif
}

std::string fileUrl(const std::string& absoluteFolder) {
    static const char* hex = "0123456789ABCDEF";
    std::string url = "file://";
    // Unsigned, because std::isalnum is undefined for negative values other than EOF, and because
    // c >> 4 must stay within 0 to 15 to index hex.
    for (unsigned char c : absoluteFolder) {
        if (std::isalnum(c) || std::strchr("/-._~", c)) {
            url += char(c);
        } else {
            url += '%';
            url += hex[c >> 4];
            url += hex[c & 15];
        }
    }
    return url;
}

ContentSource contentSource(const Options& options, const std::string& resources,
                            const std::string& settingsFile, std::string& warning) {
    namespace fs = std::filesystem;
    // Not tested again: parseOptions lets only a valid server base through.
    if (!options.server.empty()) return {options.server, "--server"};
    engine::Settings settings;
    settings.setFilePath(settingsFile);
    if (settings.hasKey("server")) {
        const std::string server = settings.getString("server");
        if (isServerBase(server)) return {server, "settings.xml"};
        // No return here: after the warning the search goes on with the content package and then
        // the default.
        warning =
            "florimo: the server entry of " + settingsFile + ", '" + server +
            "', is not a server's base such as http://192.168.1.10:8765 (http:// or https://, a host, an "
            "optional port); it is left out";
    }
    std::error_code ec;
    // resources may be relative, while fileUrl needs an absolute folder. ec is tested before the
    // result is used.
    const fs::path packs = fs::absolute(fs::path(resources) / "packs", ec).lexically_normal();
    // The index file decides, not the folder alone: a packs folder without index.json falls
    // through to the default server.
    if (!ec && fs::is_regular_file(packs / "index.json", ec))
        return {fileUrl(packs.string()), "the content package"};
    return {kDefaultServer, "the default"};
}

std::string windowIconFile(const std::string& resources) {
#ifdef FLORIMO_APP_ID
    namespace fs = std::filesystem;
    // Beside an installed program's share/florimo, the desktop's own icons; in a build, the kit's.
    const fs::path icon = fs::path("hicolor/128x128/apps") / (std::string(FLORIMO_APP_ID) + ".png");
    // ".." steps from share/florimo to its neighbour share/icons; the path is folded only once the
    // file has been found. The order matters, as the first existing file wins.
    std::vector<fs::path> candidates = {fs::path(resources) / ".." / "icons" / icon};
#ifdef FLORIMO_DEFAULT_ICONS
    candidates.push_back(fs::path(FLORIMO_DEFAULT_ICONS) / icon);
#endif
    std::error_code ec;
    for (const fs::path& file : candidates) {
        if (fs::is_regular_file(file, ec)) return file.lexically_normal().string();
    }
#endif
    return "";
}

// Each result ends in "/", ready for a file name to be appended. An empty HOME is treated like a
// missing one.
std::string defaultStorageDir() {
    // A relative XDG_DATA_HOME is not valid and is ignored, as the XDG base directory rules say.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return std::string(xdg) + "/florimo/";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/florimo/";
    // With neither variable usable, a folder relative to the current directory;
    // Program::setUpFolders makes it absolute before use.
    return "florimo-data/";
}

}  // namespace app
