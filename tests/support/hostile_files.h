// What something else on the machine may leave in the storage folder where the game keeps its own
// files: links pointing outside, named pipes, a disk that stops taking bytes.
//
//   PipeRelief relief(path);           // a pipe at `path`; opened from the other end after 2 s
//   doSomethingWith(path);
//   EXPECT_FALSE(relief.wasNeeded());  // it never waited for the other end
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <thread>

namespace florimo_test {

// A named pipe at `path`. Code that opens it blocking would wait for good; so if the caller has not
// said `done()` within `patience`, the pipe is opened from both ends (which frees a blocked opener and
// takes what it writes), and wasNeeded() tells. Nothing is waited for when the caller is quick.
class PipeRelief {
  public:
    explicit PipeRelief(std::string path, std::chrono::milliseconds patience = std::chrono::seconds(2))
        : path_(std::move(path)) {
        made_ = ::mkfifo(path_.c_str(), 0644) == 0;
        watcher_ = std::thread([this, patience] {
            std::unique_lock<std::mutex> lock(mutex_);
            if (cv_.wait_for(lock, patience, [this] { return finished_; })) return;
            needed_ = true;
            // Both ends, neither blocking: a blocked reader sees the end of the file at once, a
            // blocked writer finds room for what it writes.
            readEnd_ = ::open(path_.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
            writeEnd_ = ::open(path_.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            if (writeEnd_ >= 0) ::close(writeEnd_);
        });
    }
    ~PipeRelief() {
        done();
        if (readEnd_ >= 0) ::close(readEnd_);
    }
    PipeRelief(const PipeRelief&) = delete;
    PipeRelief& operator=(const PipeRelief&) = delete;

    bool made() const { return made_; }
    void done() {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            finished_ = true;
        }
        cv_.notify_all();
        if (watcher_.joinable()) watcher_.join();
    }
    // Whether the caller was still busy (blocked on the pipe) when its patience ran out.
    bool wasNeeded() {
        done();
        return needed_;
    }

  private:
    std::string path_;
    bool made_ = false;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool finished_ = false;
    bool needed_ = false;
    int readEnd_ = -1, writeEnd_ = -1;
    std::thread watcher_;
};

// While it lives, no file of this process grows past `bytes`: a write beyond fails as on a full disk
// (EFBIG, the signal it would raise ignored).
class FileSizeLimit {
  public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &saved_);
        previous_ = ::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = saved_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &saved_);
        ::signal(SIGXFSZ, previous_);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  private:
    rlimit saved_{};
    void (*previous_)(int) = SIG_DFL;
};

// What is at `path` itself, a link not followed.
inline bool isRegularFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(std::filesystem::symlink_status(path, ec));
}
inline bool isLink(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_symlink(std::filesystem::symlink_status(path, ec));
}

}  // namespace florimo_test
