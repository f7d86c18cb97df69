// The real content server (nginx through scripts/content-server) on a free port of 127.0.0.1,
// serving the build's generated server/ tree, with its state in a folder of its own.
#pragma once

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "support/game_fixture.h"
#include "support/http_test_server.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace florimo_test {

inline std::string generatedServerTree() {
    return std::string(FLORIMO_CONTENT_DIR) + "/server/tv/ploven/";
}
inline bool hasGeneratedPacks() {
    return std::filesystem::exists(generatedServerTree() + "images/crops1/corn.zip");
}

class ContentServer {
  public:
    // `bytesPerSecond`: at most that much a second on each connection (0: as fast as it goes), for a
    // road that must see packs still coming.
    explicit ContentServer(long bytesPerSecond = 0)
        : state_("florimo-nginx"), port_(freeLoopbackPort()), rate_(bytesPerSecond) {
        const ProcessResult started = control("start");
        running_ = started.exitCode == 0;
        if (!running_) error_ = started.out + started.err;
    }
    ~ContentServer() {
        if (running_) control("stop");
    }
    ContentServer(const ContentServer&) = delete;
    ContentServer& operator=(const ContentServer&) = delete;

    bool running() const { return running_; }
    const std::string& error() const { return error_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }

  private:
    // Through the shell, its output to a file: nginx keeps the streams it was started with.
    ProcessResult control(const std::string& command) {
        const std::string out = state_.path() + "control.log";
        const std::string line = std::string("'") + FLORIMO_SOURCE_DIR +
                                 "/scripts/content-server' --state '" + state_.path() + "nginx' --content '" +
                                 std::string(FLORIMO_CONTENT_DIR) + "' " +
                                 (rate_ > 0 ? "--rate " + std::to_string(rate_) + " " : std::string()) +
                                 command + " " + std::to_string(port_) + " >'" + out + "' 2>&1 </dev/null";
        ProcessResult result;
        const int status = std::system(line.c_str());
        result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = readFile(out);
        return result;
    }

    TempDir state_;
    int port_;
    long rate_;
    bool running_ = false;
    std::string error_;
};

}  // namespace florimo_test
