/*
 * Checks how the program behaves with a display and without one. The first test starts a private X
 * server, points the program at it through DISPLAY, and inspects a screenshot of the window; it is
 * skipped if no server can be started. The second removes the display variables and expects a
 * headless run of the built-in script instead. The server object stops its process when it goes
 * out of scope, so it has to outlive the program's run.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "engine/image.h"
#include "program_fixture.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace florimo_test;

namespace {

// An X server of our own for the length of one test.
class VirtualDisplay {
  public:
    // Tries display numbers until a server answers, and returns false if none up to 399 does. The
    // first number depends on the process id, so tests running side by side tend to start apart:
    // pid 1234 gives 90 + 34 = 124.
    bool start() {
        if (!fs::exists("/usr/bin/Xvfb")) return false;
        for (int n = 90 + getpid() % 50; n < 400; ++n) {
            // A lock file marks the number as taken by another server.
            if (fs::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
            const std::string display = ":" + std::to_string(n);
            pid_ = fork();
            if (pid_ == 0) {
                execl("/usr/bin/Xvfb", "Xvfb", display.c_str(), "-screen", "0", "1280x800x24", "-nolisten",
                      "tcp", static_cast<char*>(nullptr));
                // Reached only if execl fails. _exit ends the child without running the exit
                // handlers or flushing the buffers it copied from the test process.
                _exit(127);
            }
            const std::string socket = "/tmp/.X11-unix/X" + std::to_string(n);
            // The socket appears once the server can accept clients; 100 rounds of 100 ms allow it
            // about 10 s.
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
    // Waiting after the signal reaps the child and makes sure it has ended. Resetting pid_ makes
    // another call harmless, which the destructor relies on.
    void stop() {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }
    ~VirtualDisplay() { stop(); }
    const std::string& name() const { return name_; }

  private:
    pid_t pid_ = -1;
    std::string name_;
};

TEST(ProgramWindow, OpensAWindowUnderXvfbAndSavesWhatItDraws) {
    VirtualDisplay display;
    if (!display.start()) GTEST_SKIP() << "Xvfb is not available";
    const florimo_test::TempDir folder("florimo-window");
    const std::string& dir = folder.path();
    writeFile(dir + "road.txt", "wait 0.5\nshot window.png\nquit\n");
    // the welcome picture of the real kit, drawn in the window
    const auto r = runProcess(
        {FLORIMO_PROGRAM, "--size", "800x450", "--resources", std::string(FLORIMO_CONTENT_DIR) + "/packaged",
         "--storage", dir + "storage", "--script", dir + "road.txt", "--record", dir + "rec"},
        {{"DISPLAY", display.name()},
         {"SDL_VIDEODRIVER", "x11"},
         // the X and GL client libraries keep allocations to the end
         {"ASAN_OPTIONS", "detect_leaks=0"}});
    ASSERT_EQ(r.exitCode, 0) << r.err;
    const std::string log = readFile(dir + "rec/log.txt");
    // The exit code alone would not prove a window was used, since the headless fallback also
    // exits with 0.
    EXPECT_EQ(log.find("no display"), std::string::npos) << log;

    engine::Image image;
    ASSERT_TRUE(engine::decodePngFile(dir + "rec/window.png", image));
    EXPECT_EQ(image.width, 800);
    EXPECT_EQ(image.height, 450);
    bool varied = false;  // not one flat colour: the scene was drawn
    // Compares each pixel's red byte with the first pixel's and stops at the first difference.
    for (std::size_t i = 4; i < image.rgba.size() && !varied; i += 4) varied = image.rgba[i] != image.rgba[0];
    EXPECT_TRUE(varied);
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
