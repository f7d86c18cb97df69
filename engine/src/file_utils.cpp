/*
 * Resolves resource names against one root folder, reads files after checking that they are
 * acceptable content, and replaces files so that readers see either the old or the new contents.
 * Reads go through fullPathForFilename and then isContentFile before anything is opened. The
 * writing and folder helpers take their paths as given and do not use the resource root. Failures
 * come back as false or an empty optional.
 */
#include "engine/file_utils.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/log.h"

namespace engine {
namespace {

bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        // One write may take only part of the data, so the loop goes on from where it stopped; a
        // call interrupted by a signal is simply repeated.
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
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY);
    // Failure here is not reported: by now the file has already been replaced.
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
    // If no absolute path can be formed, the folder is used as given. The final slash added below
    // lets names be joined by plain concatenation; an empty root stays empty and leaves names
    // relative to the working directory.
    root_ = ec ? dir : absolute.lexically_normal().string();
    if (!root_.empty() && root_.back() != '/') root_ += '/';
}

std::string FileUtils::fullPathForFilename(const std::string& name) const {
    if (name.empty() || name.front() == '/') return name;
    return root_ + name;
}

// Null means the file is acceptable. The size is set only once the path is known to be a regular
// file, which the caller's log test relies on.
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
    // Only an oversized file or something that is not a regular file is logged. Missing and
    // unreadable files are refused silently, so asking whether a file exists does not fill the
    // log.
    if (refusal && (size > kMaxContentFileBytes || std::strcmp(refusal, "not a regular file") == 0))
        log("FileUtils: %s (%llu bytes) is %s; refused", path.c_str(), (unsigned long long)size, refusal);
    return !refusal;
}

bool FileUtils::isFileReadable(const std::string& path) const {
    return isContentFile(fullPathForFilename(path));
}

std::optional<std::vector<uint8_t>> FileUtils::readFile(const std::string& path) const {
    const std::string full = fullPathForFilename(path);
    // The name is resolved a second time in there; an absolute path passes through unchanged.
    if (!isFileReadable(full)) return std::nullopt;
    std::ifstream in(full, std::ios::binary);
    if (!in) return std::nullopt;
    std::vector<uint8_t> data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) {
        log("FileUtils: cannot read %s", full.c_str());
        return std::nullopt;
    }
    // An empty file gives an empty vector, distinct from the nullopt of a failure.
    return data;
}

std::optional<std::string> FileUtils::readText(const std::string& path) const {
    auto data = readFile(path);
    if (!data) return std::nullopt;
    return std::string(data->begin(), data->end());
}

bool FileUtils::writeFileAtomically(const std::string& path, const std::string& data) {
    static std::atomic<unsigned> counter{0};
    const std::string dir = directoryOf(path);
    // Unique per process and call, so two writers never share a temporary file.
    const std::string temp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a power cut could leave the final
    // name on an incomplete file. Until the rename, the old file remains untouched.
    const bool written = writeAll(fd, data.data(), data.size()) && ::fsync(fd) == 0;
    // Saved because close() may overwrite errno before the message is built.
    const int savedErrno = errno;
    ::close(fd);
    if (!written) {
        log("FileUtils: cannot write %s: %s", path.c_str(), std::strerror(savedErrno));
        ::unlink(temp.c_str());
        return false;
    }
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
    // The folder's presence decides, not the call above, which also reports that nothing was
    // created when the folder already existed.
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
    // O_EXCL makes the probe fail rather than open a file that already has this name.
    const int fd = ::open(probe.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(probe.c_str());
    return true;
}

std::string FileUtils::directoryOf(const std::string& path) {
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) return "";
    // The slash is kept: "saves/a.json" gives "saves/" and "/a" gives "/". A bare name gives an
    // empty string, which syncDirectory takes as the current folder.
    return path.substr(0, slash + 1);
}

}  // namespace engine
