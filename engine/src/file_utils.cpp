/*
 * Reads, creates, replaces and removes files through POSIX calls and std::filesystem. Content
 * names are joined to root_, checked by name in refusalAsContent() and again once open in
 * readOpenFile(), which readStoredFile() shares. The functions for stored files take paths as
 * given and do not follow a link in the last component. Whole files are written to a fresh
 * temporary file, synced and renamed over the target, so a reader finds the old content or the
 * new, not a mixture. setResourceRoot() has to run before relative names are meant to resolve
 * against the root.
 */
#include "engine/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "engine/log.h"

namespace engine {
namespace {

// write() may take fewer bytes than asked, so the loop goes on from where it stopped and repeats a
// call that a signal interrupted. On false, errno still tells why.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        const ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// Makes the rename itself durable, not only the file's contents.
void syncDirectory(const std::string& dir) {
    // An empty name is the current directory, as directoryOf() returns "" for a bare file name.
    // Failures are ignored: the rename has already happened.
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

FileUtils* FileUtils::shared() {
    static FileUtils instance;
    return &instance;
}

void FileUtils::setResourceRoot(const std::string& dir) {
    // Kept absolute: a path already joined to a relative root would otherwise be joined again.
    std::error_code ec;
    const std::filesystem::path absolute =
        dir.empty() ? std::filesystem::path() : std::filesystem::absolute(dir, ec);
    // If no absolute path can be formed, the given one is kept. An empty dir leaves the root
    // empty, so names then resolve against the working directory.
    root_ = ec ? dir : absolute.lexically_normal().string();
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    // Absolute names pass unchanged, which lets readFile() hand an already joined path to
    // isFileReadable().
    if (name.empty() || name.front() == '/') return name;
    return root_ + name;
}

// Returns null for an acceptable file, otherwise the reason. `size` is set only once the path is
// known to be a regular file, so callers initialise it. stat() follows links, so a link to a
// regular file is accepted.
const char* FileUtils::refusalAsContent(const std::string& path, uint64_t& size) {
    struct stat st {};
    if (path.empty() || ::stat(path.c_str(), &st) != 0) return "missing";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    size = uint64_t(st.st_size);
    if (size > kMaxContentFileBytes) return "larger than any content file";
    if (::access(path.c_str(), R_OK) != 0) return "not readable";
    return nullptr;
}

bool FileUtils::isContentFile(const std::string& path) {
    uint64_t size = 0;
    const char* refusal = refusalAsContent(path, size);
    // Missing and unreadable files are refused without a log line, so probing for an optional file
    // stays quiet.
    if (refusal && (size > kMaxContentFileBytes || std::strcmp(refusal, "not a regular file") == 0))
        log("FileUtils: %s (%llu bytes) is %s; refused", path.c_str(), (unsigned long long)size, refusal);
    return !refusal;
}

bool FileUtils::isFileReadable(const std::string& path) const {
    return isContentFile(fullPathForFilename(path));
}

namespace {

constexpr const char* kTooLarge = "larger than it may be";

// Reads the whole of the open regular file `fd` (at most `maxBytes`; more is a refusal) into `out`.
// Null, or why not.
template <typename Bytes>
const char* readOpenFile(int fd, std::size_t maxBytes, Bytes& out) {
    struct stat st {};
    if (::fstat(fd, &st) != 0) return "not readable";
    if (!S_ISREG(st.st_mode)) return "not a regular file";
    if (uint64_t(st.st_size) > maxBytes) return kTooLarge;
    // A byte more than the file holds, so a file that grew meanwhile is seen.
    out.resize(std::size_t(st.st_size) + 1);
    std::size_t used = 0;
    for (;;) {
        // The buffer may reach maxBytes + 1, so one byte too many is enough to refuse. With a
        // limit of 10 and a file of 4 bytes that keeps growing, the sizes are 5, 10, 11, then
        // refusal.
        if (used == out.size()) {
            if (out.size() > maxBytes) return kTooLarge;
            out.resize(std::min<std::size_t>(out.size() * 2, maxBytes + 1));
        }
        const ssize_t n = ::read(fd, out.data() + used, out.size() - used);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return "not readable";
        // The buffer has room at each read, so 0 can only mean the end of the file.
        if (n == 0) break;
        used += std::size_t(n);
    }
    if (used > maxBytes) return kTooLarge;
    out.resize(used);
    return nullptr;
}

}  // namespace

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path, uint64_t maxBytes) const {
    const std::string full = fullPathForFilename(path);
    if (!isFileReadable(full)) return std::nullopt;
    // Checked again on the opened file: what the name pointed to may have changed since, and a pipe
    // put there must not hold the thread.
    const int fd = ::open(full.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot read %s: %s", full.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::vector<uint8_t> data;
    // A caller can lower the general limit but not raise it.
    const char* refusal = readOpenFile(fd, std::size_t(std::min(maxBytes, kMaxContentFileBytes)), data);
    ::close(fd);
    if (refusal) {
        log("FileUtils: cannot read %s: %s", full.c_str(), refusal);
        return std::nullopt;
    }
    return data;
}

std::optional<std::string> FileUtils::readText(const std::string& path, uint64_t maxBytes) const {
    auto data = readFile(path, maxBytes);
    if (!data) return std::nullopt;
    // The bytes are copied as they are: zero bytes stay and no encoding is checked.
    return std::string(data->begin(), data->end());
}

std::optional<std::string> FileUtils::readStoredFile(const std::string& path, std::size_t maxBytes) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // A file not yet stored is an ordinary case, so it is not logged.
        if (errno == ENOENT) return std::nullopt;
        if (errno == ELOOP)
            log("FileUtils: %s is a link, not a regular file; refused", path.c_str());
        else
            log("FileUtils: cannot read %s: %s", path.c_str(), std::strerror(errno));
        return std::nullopt;
    }
    std::string text;
    const char* refusal = readOpenFile(fd, maxBytes, text);
    ::close(fd);
    if (refusal) {
        if (std::strcmp(refusal, kTooLarge) == 0)
            log("FileUtils: %s holds more than the %zu bytes it may; refused", path.c_str(), maxBytes);
        else
            log("FileUtils: %s is %s; refused", path.c_str(), refusal);
        return std::nullopt;
    }
    return text;
}

// True means nothing is left at the path, so a path that was already absent counts as success.
bool FileUtils::removeWithoutFollowing(const std::string& path) {
    // A final "/" would make the system look through a link to what it points to.
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    if (name.empty()) return false;
    struct stat st {};
    // lstat() describes a link itself, so a link to a directory goes to unlink() and its target
    // stays.
    if (::lstat(name.c_str(), &st) != 0) return errno == ENOENT;
    std::error_code ec;
    if (S_ISDIR(st.st_mode)) {
        std::filesystem::remove_all(name, ec);  // links inside are removed, not followed
    } else if (::unlink(name.c_str()) != 0) {
        ec = std::error_code(errno, std::generic_category());
    }
    if (ec) log("FileUtils: cannot remove %s: %s", name.c_str(), ec.message().c_str());
    return !ec;
}

// Whatever is at the path goes first, a directory with all its contents. O_EXCL then fails if the
// removal did not work or something new appeared meanwhile. The caller closes the descriptor; -1
// is failure.
int FileUtils::createFreshFile(const std::string& path) {
    removeWithoutFollowing(path);
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0) log("FileUtils: cannot create %s: %s", path.c_str(), std::strerror(errno));
    return fd;
}

int FileUtils::openStoredFileForAppend(const std::string& path) {
    constexpr int kAppend = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    // Non-blocking: a pipe without a reader fails at once instead of waiting for one.
    int fd = ::open(path.c_str(), kAppend | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT) {
        // O_EXCL lets just one of two writers create the file; the other gets EEXIST and opens
        // what the first made.
        fd = ::open(path.c_str(), kAppend | O_CREAT | O_EXCL, 0644);
        if (fd >= 0 || errno != EEXIST) {
            if (fd < 0) log("FileUtils: cannot create %s: %s", path.c_str(), std::strerror(errno));
            return fd;
        }
        fd = ::open(path.c_str(), kAppend | O_NONBLOCK);  // made meanwhile by another writer
    }
    struct stat st {};
    // Non-blocking mode is dropped only once the file is known to be regular; the caller then owns
    // the descriptor.
    if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        return fd;
    }
    // Zero means it opened but is not a regular file. ELOOP (a link), ENXIO (a pipe without a
    // reader) and EISDIR (a directory) also lead to replacement; other errors, such as EACCES,
    // leave the path untouched.
    const int why = fd >= 0 ? 0 : errno;
    if (fd >= 0) ::close(fd);
    if (why != 0 && why != ELOOP && why != ENXIO && why != EISDIR) {
        log("FileUtils: cannot append to %s: %s", path.c_str(), std::strerror(why));
        return -1;
    }
    log("FileUtils: %s is not a regular file; replaced by a new one", path.c_str());
    fd = createFreshFile(path);
    return fd;
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    static std::atomic<unsigned> counter{0};
    const std::string dir = directoryOf(path);
    // Unique per process and call, so two writers never share a temporary file.
    const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = createFreshFile(temp);
    if (fd < 0) {
        log("FileUtils: cannot write %s", path.c_str());
        return false;
    }
    // The data must reach the disk before the rename, or a crash could leave the final name on an
    // incomplete file.
    const bool written = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // close() may overwrite errno before it is logged.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
    // The temporary file lies in the target's own directory because rename() cannot cross file
    // systems. A link at the target is itself replaced.
    if (::rename(temp.c_str(), path.c_str()) != 0) {
        log("FileUtils: cannot replace %s: %s", path.c_str(), std::strerror(errno));
        ::unlink(temp.c_str());
        return false;
    }
    syncDirectory(dir);
    return true;
}

bool FileUtils::createDirectories(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    // This check decides, not the error of the call above, so a folder that already exists is a
    // success.
    if (std::filesystem::is_directory(dir, ec)) return true;
    log("FileUtils: cannot create folder %s", dir.c_str());
    return false;
}

bool FileUtils::isDirectoryWritable(const std::string& dir) {
    if (dir.empty()) return false;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return false;
    // access() says yes to root everywhere, so try a real file.
    std::string probe = dir;
    if (probe.back() != '/') probe += '/';
    probe += ".write-probe." + std::to_string(::getpid());
    // O_EXCL keeps the probe from opening a file that is already there.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

// The slash is kept: "a/b.txt" gives "a/", "/x" gives "/" and "b.txt" gives "".
std::string FileUtils::directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    return path.substr(0, slash + 1);
}

}  // namespace engine
