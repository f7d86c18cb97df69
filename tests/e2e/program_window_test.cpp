#include <dlfcn.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/image.h"
#include "program_fixture.h"
#include "support/program_process.h"
#include "support/scoped_environment.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace florimo_test;

namespace {

// An X server of our own for the length of one test.
class VirtualDisplay {
  public:
    bool start(const std::string& screen = "1280x800x24") {
        if (!fs::exists("/usr/bin/Xvfb")) {
            problem_ = "no /usr/bin/Xvfb (scripts/install-deps.sh installs xvfb)";
            return false;
        }
        problem_ =
            "Xvfb did not start on any display from :" + std::to_string(90 + getpid() % 50) + " to :399";
        for (int n = 90 + getpid() % 50; n < 400; ++n) {
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string display = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", screen.c_str(), "-nolisten",
                      "tcp", static_cast<char*>(nullptr));
                _exit(127);
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            for (int i = 0; i < 100 && !fs::exists(socket); ++i) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                int status = 0;
                if (waitpid(pid_, &status, WNOHANG) == pid_) break;  // it died: try the next number
            }
            if (fs::exists(socket)) {
                name_ = display;
                return true;
            }
            stop();
        }
        return false;
    }
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~VirtualDisplay() { stop(); }
    const std::string& name() const { return name_; }
    // Why start() failed: what a display server for these tests needs.
    const std::string& problem() const { return problem_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
    std::string problem_;
};

// In a window of the size asked for, or full screen at the display's size (Xvfb's 1280 x 800).
TEST(ProgramWindow, OpensAWindowUnderXvfbAndSavesWhatItDraws) {
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.problem();
    struct Case {
        std::vector<std::string> flags;
        int width, height;
    } cases[] = {{{}, 800, 450}, {{"--fullscreen"}, 1280, 800}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        const florimo_test::TempDir folder("florimo-window");
        const std::string& dir = folder.path();
        writeFile(dir + "road.txt", "wait 0.5\nshot window.png\nquit\n");
        // the welcome picture of the real kit, drawn in the window
        std::vector<std::string> argv = {FLORIMO_PROGRAM,
                                         "--size",
                                         "800x450",
                                         "--resources",
                                         std::string(FLORIMO_CONTENT_DIR) + "/packaged",
                                         "--storage",
                                         dir + "storage",
                                         "--script",
                                         dir + "road.txt",
                                         "--record",
                                         dir + "rec"};
        argv.insert(argv.end(), c.flags.begin(), c.flags.end());
        const auto r = runProcess(argv, {{"DISPLAY", display.name()},
                                         {"SDL_VIDEODRIVER", "x11"},
                                         // the X and GL client libraries keep allocations to the end
                                         {"ASAN_OPTIONS", "detect_leaks=0"}});
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string log = readFile(dir + "rec/log.txt");
        EXPECT_EQ(log.find("no display"), std::string::npos) << log;
        EXPECT_EQ(log.find("full screen ("), std::string::npos) << log;

        engine::Image image;
        ASSERT_TRUE(engine::decodePngFile(dir + "rec/window.png", image));
        EXPECT_EQ(image.width, c.width);
        EXPECT_EQ(image.height, c.height);
        bool varied = false;  // not one flat colour: the scene was drawn
        for (std::size_t i = 4; i < image.rgba.size() && !varied; i += 4)
            varied = image.rgba[i] != image.rgba[0];
        EXPECT_TRUE(varied);

        // A virtual display has no GPU: the window is drawn by the engine's software paths, the very
        // pixels the memory surface gets for the still welcome screen.
        EXPECT_NE(log.find("Renderer: no GPU"), std::string::npos) << log;
        if (!c.flags.empty()) continue;
        const auto headless = runProcess(
            {FLORIMO_PROGRAM, "--headless", "--size", "800x450", "--resources",
             std::string(FLORIMO_CONTENT_DIR) + "/packaged", "--storage", dir + "storage", "--script",
             dir + "road.txt", "--record", dir + "headless", "--server", "http://127.0.0.1:9"},
            {{"SDL_VIDEODRIVER", "dummy"}});
        ASSERT_EQ(headless.exitCode, 0) << headless.err;
        engine::Image memory;
        ASSERT_TRUE(engine::decodePngFile(dir + "headless/window.png", memory));
        EXPECT_TRUE(memory.rgba == image.rgba);
    }
}

// What a person does to the window, through the X server: resize it, click, press a key. Xlib and
// the XTest extension are loaded at run time, with their C types spelled out here (Xlib's header
// defines macros such as None that clash with C++ names).
class XDriver {
    using Display = void;
    using Window = unsigned long;
    using KeySym = unsigned long;
    using Bool = int;
    static constexpr Bool True = 1, False = 0;

  public:
    bool open(const std::string& display) {
        x11_ = dlopen("libX11.so.6", RTLD_NOW);
        xtst_ = dlopen("libXtst.so.6", RTLD_NOW);
        if (!x11_ || !xtst_) return false;
        const bool loaded =
            load(x11_, openDisplay_, "XOpenDisplay") && load(x11_, rootWindow_, "XDefaultRootWindow") &&
            load(x11_, queryTree_, "XQueryTree") && load(x11_, fetchName_, "XFetchName") &&
            load(x11_, free_, "XFree") && load(x11_, resize_, "XResizeWindow") &&
            load(x11_, translate_, "XTranslateCoordinates") && load(x11_, keycode_, "XKeysymToKeycode") &&
            load(x11_, sync_, "XSync") && load(x11_, close_, "XCloseDisplay") &&
            load(xtst_, motion_, "XTestFakeMotionEvent") && load(xtst_, button_, "XTestFakeButtonEvent") &&
            load(xtst_, key_, "XTestFakeKeyEvent") && load(x11_, moveResize_, "XMoveResizeWindow") &&
            load(x11_, attributes_, "XGetWindowAttributes") && load(x11_, classHint_, "XGetClassHint") &&
            load(x11_, internAtom_, "XInternAtom") && load(x11_, property_, "XGetWindowProperty") &&
            load(x11_, getImage_, "XGetImage") && load(x11_, getPixel_, "XGetPixel") &&
            load(x11_, destroyImage_, "XDestroyImage");
        if (!loaded) return false;
        display_ = openDisplay_(display.c_str());
        return display_ != nullptr;
    }
    ~XDriver() {
        if (display_) close_(display_);
        if (xtst_) dlclose(xtst_);
        if (x11_) dlclose(x11_);
    }

    // The top-level window of that title (there is no window manager to reparent it).
    unsigned long find(const std::string& title) {
        Window root = rootWindow_(display_), parent = 0, *children = nullptr, found = 0;
        unsigned count = 0;
        if (!queryTree_(display_, root, &root, &parent, &children, &count)) return 0;
        for (unsigned i = 0; i < count && !found; ++i) {
            char* name = nullptr;
            if (fetchName_(display_, children[i], &name) && name) {
                if (title == name) found = children[i];
                free_(name);
            }
        }
        if (children) free_(children);
        return found;
    }
    void resize(unsigned long window, int width, int height) {
        resize_(display_, window, unsigned(width), unsigned(height));
        sync_(display_, False);
    }
    void click(unsigned long window, int x, int y) {
        int rootX = 0, rootY = 0;
        Window child = 0;
        translate_(display_, window, rootWindow_(display_), x, y, &rootX, &rootY, &child);
        motion_(display_, -1, rootX, rootY, 0);
        button_(display_, 1, True, 0);
        button_(display_, 1, False, 50);
        sync_(display_, False);
    }
    void press(KeySym symbol) {
        const unsigned code = keycode_(display_, symbol);
        key_(display_, code, True, 0);
        key_(display_, code, False, 50);
        sync_(display_, False);
    }

    void moveResize(unsigned long window, int x, int y, int width, int height) {
        moveResize_(display_, window, x, y, unsigned(width), unsigned(height));
        sync_(display_, False);
    }
    // Where the window is on the screen and how large: x, y, width, height.
    std::vector<int> geometry(unsigned long window) {
        Attributes a{};
        if (!attributes_(display_, window, &a)) return {};
        return {a.x, a.y, a.width, a.height};
    }
    // WM_CLASS: the instance name and the class.
    std::vector<std::string> windowClass(unsigned long window) {
        ClassHint hint{};
        if (!classHint_(display_, window, &hint)) return {};
        std::vector<std::string> names = {hint.name ? hint.name : "", hint.className ? hint.className : ""};
        if (hint.name) free_(hint.name);
        if (hint.className) free_(hint.className);
        return names;
    }
    // The width and height of the first icon in _NET_WM_ICON; empty without one.
    std::vector<long> iconSize(unsigned long window) {
        const unsigned long atom = internAtom_(display_, "_NET_WM_ICON", True);
        if (atom == 0) return {};
        unsigned long type = 0, count = 0, after = 0;
        int format = 0;
        unsigned char* data = nullptr;
        std::vector<long> size;
        if (property_(display_, window, atom, 0, 2, False, 0, &type, &format, &count, &after, &data) == 0 &&
            data && format == 32 && count == 2)
            size = {reinterpret_cast<long*>(data)[0], reinterpret_cast<long*>(data)[1]};
        if (data) free_(data);
        return size;
    }
    // The colour shown at (x, y) of the window, 0xRRGGBB; -1 when it cannot be read.
    long pixel(unsigned long window, int x, int y) {
        void* image = getImage_(display_, window, x, y, 1, 1, ~0ul, 2 /* ZPixmap */);
        if (!image) return -1;
        const long value = long(getPixel_(image, 0, 0) & 0xffffff);
        destroyImage_(image);
        return value;
    }

  private:
    struct Attributes {
        int x, y, width, height;
        unsigned char rest[256];  // the rest of XWindowAttributes, unread
    };
    struct ClassHint {
        char* name;
        char* className;
    };
    template <typename F>
    static bool load(void* library, F*& function, const char* name) {
        function = reinterpret_cast<F*>(dlsym(library, name));
        return function != nullptr;
    }

    void* x11_ = nullptr;
    void* xtst_ = nullptr;
    Display* display_ = nullptr;
    Display* (*openDisplay_)(const char*) = nullptr;
    Window (*rootWindow_)(Display*) = nullptr;
    int (*queryTree_)(Display*, Window, Window*, Window*, Window**, unsigned*) = nullptr;
    int (*fetchName_)(Display*, Window, char**) = nullptr;
    int (*free_)(void*) = nullptr;
    int (*resize_)(Display*, Window, unsigned, unsigned) = nullptr;
    Bool (*translate_)(Display*, Window, Window, int, int, int*, int*, Window*) = nullptr;
    unsigned char (*keycode_)(Display*, KeySym) = nullptr;
    int (*sync_)(Display*, Bool) = nullptr;
    int (*close_)(Display*) = nullptr;
    int (*motion_)(Display*, int, int, int, unsigned long) = nullptr;
    int (*button_)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*key_)(Display*, unsigned, Bool, unsigned long) = nullptr;
    int (*moveResize_)(Display*, Window, int, int, unsigned, unsigned) = nullptr;
    int (*attributes_)(Display*, Window, Attributes*) = nullptr;
    int (*classHint_)(Display*, Window, ClassHint*) = nullptr;
    unsigned long (*internAtom_)(Display*, const char*, Bool) = nullptr;
    int (*property_)(Display*, Window, unsigned long, long, long, Bool, unsigned long, unsigned long*, int*,
                     unsigned long*, unsigned long*, unsigned char**) = nullptr;
    void* (*getImage_)(Display*, Window, int, int, unsigned, unsigned, unsigned long, int) = nullptr;
    unsigned long (*getPixel_)(void*, int, int) = nullptr;
    int (*destroyImage_)(void*) = nullptr;
};

// Waits up to `seconds` for `text` in the program's log; true when it came.
bool logSays(const std::string& log, const std::string& text, int seconds) {
    for (int i = 0; i < seconds * 20; ++i) {
        if (readFile(log).find(text) != std::string::npos) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return false;
}

// The game started in a window of its own on a display without a window manager, past the
// first-start box (played once headless), its log in `dir`rec/log.txt.
pid_t startInWindow(const std::string& dir, const VirtualDisplay& display) {
    const std::string resources = std::string(FLORIMO_CONTENT_DIR) + "/packaged";
    writeFile(dir + "first.txt", "wait 2.5\ntap 640 360\nwait 1\nquit\n");
    if (runProcess({FLORIMO_PROGRAM, "--headless", "--resources", resources, "--storage", dir + "storage",
                    "--script", dir + "first.txt"})
            .exitCode != 0)
        return -1;
    writeFile(dir + "wait.txt", "wait 120\nquit\n");
    ScopedEnvironment env{
        {"DISPLAY", display.name().c_str()}, {"SDL_VIDEODRIVER", "x11"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
    return startProcess({FLORIMO_PROGRAM, "--size", "640x360", "--resources", resources, "--storage",
                         dir + "storage", "--script", dir + "wait.txt", "--record", dir + "rec"});
}

bool isBar(long colour) {
    return colour == 0;
}

// A window of another shape shows the whole picture with its shape kept, bars beside it, and a
// click lands where it is seen; a click on a bar touches nothing.
TEST(ProgramWindow, AResizedWindowKeepsThePicturesShapeAndTakesClicksWhereTheyAreSeen) {
    VirtualDisplay display;
    ASSERT_TRUE(display.start("1920x1080x24")) << display.problem();
    XDriver x;
    ASSERT_TRUE(x.open(display.name()))
        << "libX11.so.6 or libXtst.so.6 could not be loaded (scripts/install-deps.sh installs libxtst6)";
    const florimo_test::TempDir folder("florimo-resize");
    const std::string& dir = folder.path();
    const pid_t child = startInWindow(dir, display);
    ASSERT_GT(child, 0);
    const std::string log = dir + "rec/log.txt";
    EXPECT_TRUE(logSays(log, "scene started: HomeLayer", 30));
    const unsigned long window = x.find("Florimo");
    ASSERT_NE(window, 0u);
    // 1600 x 700: the 640 x 360 picture at 700 / 360 of its size, 1244 x 700, 178 from the left.
    x.moveResize(window, 0, 0, 1600, 700);
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_TRUE(isBar(x.pixel(window, 60, 350)));
    EXPECT_TRUE(isBar(x.pixel(window, 1540, 350)));
    EXPECT_FALSE(isBar(x.pixel(window, 200, 350)));
    EXPECT_FALSE(isBar(x.pixel(window, 1400, 350)));
    const double scale = 700.0 / 360, left = (1600 - 640 * scale) / 2;
    // A click on the left bar, level with the fruits: nothing opens.
    x.click(window, 80, int(167.5 * scale));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(readFile(log).find("MenuLayer: category"), std::string::npos);
    // The fruits at (370, 385) of the design: (185, 167.5) of the 640 x 360 picture.
    x.click(window, int(left + 185 * scale), int(167.5 * scale));
    EXPECT_TRUE(logSays(log, "MenuLayer: category 11 shown", 10)) << readFile(log);
    kill(child, SIGTERM);
    EXPECT_EQ(waitProcess(child, 30), 0);
}

// The window is the launcher entry's (its class is the entry's StartupWMClass) and carries the
// icon; F11 with no window manager to take it full screen covers the display itself and shows the
// whole picture, and F11 again brings the window back.
TEST(ProgramWindow, TheWindowBelongsToTheDesktopAndF11WithoutAWindowManagerFillsTheScreen) {
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.problem();
    XDriver x;
    ASSERT_TRUE(x.open(display.name())) << "libX11 and libXtst";
    const florimo_test::TempDir folder("florimo-desktop");
    const std::string& dir = folder.path();
    const pid_t child = startInWindow(dir, display);
    ASSERT_GT(child, 0);
    const std::string log = dir + "rec/log.txt";
    EXPECT_TRUE(logSays(log, "scene started: HomeLayer", 30));
    const unsigned long window = x.find("Florimo");
    ASSERT_NE(window, 0u);

    const std::string entry =
        readFile(std::string(FLORIMO_SOURCE_DIR) + "/packaging/com.zelkin.Florimo.desktop");
    EXPECT_NE(entry.find("\nStartupWMClass=com.zelkin.Florimo\n"), std::string::npos) << entry;
    EXPECT_EQ(x.windowClass(window), (std::vector<std::string>{"com.zelkin.Florimo", "com.zelkin.Florimo"}));
    EXPECT_EQ(x.iconSize(window), (std::vector<long>{128, 128}));

    EXPECT_EQ(x.geometry(window), (std::vector<int>{320, 220, 640, 360}));
    x.press(0xffc8);  // F11
    EXPECT_TRUE(logSays(log, "florimo: full screen on", 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(x.geometry(window), (std::vector<int>{0, 0, 1280, 800}));
    // The picture at twice its size, 1280 x 720, bars of 40 above and below.
    EXPECT_TRUE(isBar(x.pixel(window, 640, 20)));
    EXPECT_FALSE(isBar(x.pixel(window, 640, 60)));
    EXPECT_FALSE(isBar(x.pixel(window, 1200, 740)));
    EXPECT_TRUE(isBar(x.pixel(window, 640, 780)));
    x.press(0xffc8);
    EXPECT_TRUE(logSays(log, "florimo: full screen off", 10));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    EXPECT_EQ(x.geometry(window), (std::vector<int>{320, 220, 640, 360}));
    kill(child, SIGTERM);
    EXPECT_EQ(waitProcess(child, 30), 0);
}

// What the libraries below the game would print stays in the log: the terminal reads the
// program's own line, or nothing.
TEST(ProgramWindow, TheTerminalStaysQuietWhateverTheSoundAndDisplayLibrariesFind) {
    VirtualDisplay display;
    ASSERT_TRUE(display.start()) << display.problem();
    const florimo_test::TempDir folder("florimo-quiet");
    const std::string& dir = folder.path();
    writeFile(dir + "quit.txt", "wait 0.5\nquit\n");
    writeFile(dir + "a-file", "");
    const std::string soundLine = "sounds are recorded, not played";
    struct Case {
        const char* what;
        std::map<std::string, std::string> env;
        std::vector<std::string> stderrLines;  // "*" any number of lines of the sound line
    };
    const Case cases[] = {
        {"no sound card", {{"SDL_AUDIODRIVER", "alsa"}, {"AUDIODEV", "hw:99"}}, {"sound"}},
        {"a runtime folder that is a file", {{"XDG_RUNTIME_DIR", dir + "a-file"}}, {"*"}},
        {"no display and no runtime folder",
         {{"DISPLAY", kUnset},
          {"WAYLAND_DISPLAY", kUnset},
          {"XDG_RUNTIME_DIR", kUnset},
          {"SDL_VIDEODRIVER", kUnset}},
         {"florimo: no display, running headless"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::map<std::string, std::string> env = {
            {"DISPLAY", display.name()}, {"SDL_VIDEODRIVER", "x11"}, {"ASAN_OPTIONS", "detect_leaks=0"}};
        for (const auto& [name, value] : c.env) env[name] = value;
        const auto r = runProcess({FLORIMO_PROGRAM, "--size", "320x180", "--resources",
                                   std::string(FLORIMO_CONTENT_DIR) + "/packaged", "--storage",
                                   dir + "storage", "--script", dir + "quit.txt"},
                                  env);
        EXPECT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> lines;
        std::istringstream err(r.err);
        for (std::string line; std::getline(err, line);) lines.push_back(line);
        if (c.stderrLines == std::vector<std::string>{"*"}) {
            for (const std::string& line : lines) EXPECT_NE(line.find(soundLine), std::string::npos) << r.err;
        } else if (c.stderrLines == std::vector<std::string>{"sound"}) {
            ASSERT_EQ(lines.size(), 1u) << r.err;
            EXPECT_NE(lines[0].find(soundLine), std::string::npos) << r.err;
        } else {
            EXPECT_EQ(lines, c.stderrLines) << r.err;
        }
    }
}

TEST(ProgramWindow, WithoutADisplayItFallsBackToHeadlessAndPlaysTheBuiltInRoad) {
    const florimo_test::TempDir folder("florimo-nodisplay");
    const std::string& dir = folder.path();
    makeResources(dir + "res/");
    // Neither --headless nor --script is given, so both the fallback and the built-in script are
    // the program's own choice. Fixing SDL to x11 keeps it from picking another video driver.
    const auto r = runProcess({FLORIMO_PROGRAM, "--size", "640x360", "--resources", dir + "res", "--storage",
                               dir + "storage", "--record", dir + "rec"},
                              {{"DISPLAY", kUnset}, {"WAYLAND_DISPLAY", kUnset}, {"SDL_VIDEODRIVER", "x11"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_NE(readFile(dir + "rec/log.txt").find("running headless"), std::string::npos);
    int pictures = 0;
    // The record folder also holds the log, so only .png entries add 1.
    for (const auto& entry : fs::directory_iterator(dir + "rec"))
        pictures += entry.path().extension() == ".png";
    EXPECT_GT(pictures, 0) << "the built-in road did not run";
}

}  // namespace
