// The game's texts look the same whatever fonts a machine has: with a fontconfig configuration that
// answers every font name the game uses (and the system's sans-serif) with other installed fonts,
// the home screen, the plant menus, the download overlay, the toasts and the learning panel give
// the very same screenshots as without it.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/program_process.h"
#include "support/temp_dir.h"

using namespace florimo_test;

namespace {

// Decoys for the names the game asks for; all of them installed with the fonts the game needs.
std::string decoyConfiguration(const std::string& cache) {
    struct Decoy {
        const char* name;
        const char* decoy;
    };
    const Decoy decoys[] = {
        {"Thonburi", "DejaVu Serif"},   {"Helvetica", "DejaVu Serif"},
        {"Arial", "DejaVu Sans Mono"},  {"DejaVu Sans", "DejaVu Serif"},
        {"sans-serif", "DejaVu Serif"}, {"Noto Sans CJK SC", "Noto Serif CJK SC"},
    };
    std::string xml =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
        "  <include ignore_missing=\"yes\">/etc/fonts/fonts.conf</include>\n  <cachedir>" +
        cache + "</cachedir>\n";
    for (const Decoy& d : decoys) {
        xml += std::string("  <match target=\"pattern\"><test qual=\"any\" name=\"family\"><string>") +
               d.name + "</string></test><edit name=\"family\" mode=\"prepend\" binding=\"strong\"><string>" +
               d.decoy + "</string></edit></match>\n";
    }
    return xml + "</fontconfig>\n";
}

// A server that takes connections and never answers: the plant menu's fetches neither end nor fail
// while a road plays, so its pictures do not hang on how fast the machine is.
class SilentServer {
  public:
    SilentServer() {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
            ::listen(fd_, 16) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0)
            return;
        base_ = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port));
    }
    ~SilentServer() {
        if (fd_ >= 0) ::close(fd_);
    }
    SilentServer(const SilentServer&) = delete;
    SilentServer& operator=(const SilentServer&) = delete;
    const std::string& base() const { return base_; }  // empty: no socket

  private:
    int fd_ = -1;
    std::string base_;
};

struct Road {
    const char* name;
    std::vector<std::string> args;
    const char* script;
    bool silentServer;  // else a port where nothing listens: the fetch fails at once, with a toast
};

// Each road from an empty storage folder: the first-start box, the vegetables, the overlay of a
// plant whose pack is missing, the toast of a failed fetch (once the fetch has ended, in real
// time); the learning panel of a packaged plant.
const Road kRoads[] = {
    {"menus_zh",
     {"--lang", "zh"},
     "wait 2.6\nshot home.png\nkey 23\nwait 4.5\nshot menu.png\nkey 20\nwait 0.1\nkey 22\nwait 0.1\nkey 22\n"
     "wait 0.1\nkey 22\nwait 0.1\nkey 23\nwait 0.5\nshot overlay.png\nquit\n",
     true},
    {"menus_en", {"--lang", "en"}, "wait 2.6\nshot home.png\nkey 23\nwait 6.5\nshot menu.png\nquit\n", true},
    {"toast_zh",
     {"--lang", "zh"},
     "wait 2.6\nkey 23\nwait 3.5\ndownloads 20\nwait 0.2\nshot toast.png\nquit\n",
     false},
    {"panel_zh", {"--lang", "zh", "--open", "vegetable1", "2"}, "wait 6\nshot panel.png\nquit\n", false},
    {"panel_en", {"--lang", "en", "--open", "vegetable1", "1"}, "wait 6\nshot panel.png\nquit\n", false},
};

std::vector<std::string> shotsOf(const std::string& script) {
    std::vector<std::string> shots;
    for (std::size_t at = script.find("shot "); at != std::string::npos; at = script.find("shot ", at + 1))
        shots.push_back(script.substr(at + 5, script.find('\n', at) - at - 5));
    return shots;
}

TEST(FontDecoys, DecoyFontsForTheGamesFontNamesChangeNoPixel) {
    const TempDir folder("florimo-decoys");
    const std::string& dir = folder.path();
    writeFile(dir + "fonts.conf", decoyConfiguration(dir + "fc-cache"));

    // The configuration does take effect: fontconfig itself now answers the names with the decoys.
    const auto matched = runProcess({"/usr/bin/fc-match", "-f", "%{family[0]}", "Arial"},
                                    {{"FONTCONFIG_FILE", dir + "fonts.conf"}});
    ASSERT_EQ(matched.exitCode, 0) << matched.err;
    ASSERT_EQ(matched.out, "DejaVu Sans Mono");

    const SilentServer silent;
    ASSERT_FALSE(silent.base().empty());
    for (const Road& road : kRoads) {
        SCOPED_TRACE(road.name);
        [&] {
            writeFile(dir + road.name + ".txt", road.script);
            for (const char* config : {"plain", "decoys"}) {
                std::vector<std::string> argv = {
                    FLORIMO_PROGRAM, "--headless",
                    "--resources",   std::string(FLORIMO_CONTENT_DIR) + "/packaged",
                    "--storage",     dir + road.name + "-" + config + "-storage",
                    "--script",      dir + road.name + ".txt",
                    "--record",      dir + road.name + "-" + config};
                argv.insert(argv.end(), road.args.begin(), road.args.end());
                if (road.silentServer) argv.insert(argv.end(), {"--server", silent.base()});
                std::map<std::string, std::string> env = {{"SDL_VIDEODRIVER", "dummy"}};
                if (std::string(config) == "decoys") env["FONTCONFIG_FILE"] = dir + "fonts.conf";
                const auto run = runProcess(argv, env);
                ASSERT_EQ(run.exitCode, 0) << run.err;
            }
            for (const std::string& shot : shotsOf(road.script)) {
                const std::string plain = readFile(dir + road.name + "-plain/" + shot);
                ASSERT_FALSE(plain.empty()) << shot;
                EXPECT_TRUE(plain == readFile(dir + road.name + "-decoys/" + shot))
                    << shot << " differs with decoy fonts (" << dir << ")";
            }
        }();
    }
}

}  // namespace
