// Runs the florimo program (or any program) as a child process and collects what it printed.
#pragma once

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace florimo_test {

struct ProcessResult {
    int exitCode = -1;  // -1 when killed by a signal
    std::string out, err;
};

// As an environment value for the child: remove the variable.
inline constexpr const char* kUnset = "\x01";

// A content server where nothing listens: the florimo program run by a test fetches from here
// unless the test names its own server, never from one somebody left running on the usual port.
inline constexpr const char* kNoServer = "http://127.0.0.1:1";

// The command line as run: a florimo program given no --server gets kNoServer.
inline std::vector<std::string> withOwnServer(std::vector<std::string> argv) {
    if (argv.empty()) return argv;
    const std::string& program = argv.front();
    const bool florimo = program == "florimo" || program.ends_with("/florimo");
    bool named = false;
    for (const auto& a : argv) named = named || a == "--server";
    if (florimo && !named) argv.insert(argv.end(), {"--server", kNoServer});
    return argv;
}

// In a forked child: enters `workingDir` (when given) and becomes the program; never returns.
[[noreturn]] inline void execInChild(const std::vector<std::string>& command, const std::string& workingDir) {
    if (!workingDir.empty() && chdir(workingDir.c_str()) != 0) _exit(126);
    const std::vector<std::string> argv = withOwnServer(command);
    std::vector<char*> args;
    for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
}

inline ProcessResult runProcess(const std::vector<std::string>& argv,
                                const std::map<std::string, std::string>& env = {},
                                const std::string& workingDir = "", int timeoutSeconds = 120) {
    ProcessResult result;
    int outPipe[2], errPipe[2];
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0) return result;
    const pid_t child = fork();
    if (child < 0) return result;
    if (child == 0) {
        dup2(outPipe[1], 1);
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        for (const auto& [name, value] : env) {
            if (value == kUnset) {
                unsetenv(name.c_str());
            } else {
                setenv(name.c_str(), value.c_str(), 1);
            }
        }
        execInChild(argv, workingDir);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    // A safety net against a hung child, not a measurement.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    pollfd fds[2] = {{outPipe[0], POLLIN, 0}, {errPipe[0], POLLIN, 0}};
    int open = 2;
    while (open > 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            break;
        }
        if (poll(fds, 2, 200) <= 0) continue;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || !(fds[i].revents & (POLLIN | POLLHUP))) continue;
            char buffer[4096];
            const ssize_t n = read(fds[i].fd, buffer, sizeof buffer);
            if (n <= 0) {
                close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            } else {
                (i == 0 ? result.out : result.err).append(buffer, static_cast<std::size_t>(n));
            }
        }
    }
    for (auto& f : fds)
        if (f.fd >= 0) close(f.fd);
    int status = 0;
    waitpid(child, &status, 0);
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

// Starts a program in the background, its output thrown away; the process id, or -1.
inline pid_t startProcess(const std::vector<std::string>& argv, const std::string& workingDir = "") {
    const pid_t child = fork();
    if (child != 0) return child;
    const int null = open("/dev/null", O_WRONLY);
    dup2(null, 1);
    dup2(null, 2);
    execInChild(argv, workingDir);
}

// The exit code of a started process; -1 when a signal ended it, -2 when it was still running
// after `timeoutSeconds` (it is then killed).
inline int waitProcess(pid_t child, int timeoutSeconds) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(timeoutSeconds);
    int status = 0;
    while (waitpid(child, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() > deadline) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
            return -2;
        }
        usleep(20000);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

inline std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

inline std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

inline void writeFile(const std::string& path, const std::string& text) {
    std::ofstream(path) << text;
}

}  // namespace florimo_test
