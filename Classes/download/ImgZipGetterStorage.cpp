/*
 * Inspects, opens and clears a pack's files by path, with no state shared between calls but what
 * is on disk. Side files and zips are looked at without following links and must be regular files.
 * A transfer makes its folders first, tries zipMatches for a listed pack, then compares the kept
 * validator and byte count to decide on resuming. openSideFile or readSideFile takes up the kept
 * bytes, and writeSideFile saves those of a cut transfer held in memory.
 */
#include "download/ImgZipGetterStorage.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sha256.h"

namespace pack_storage {

// The path grows one name at a time, so a parent is checked before anything is made below it. For
// "a/b" the passes handle "a", then "b"; at becomes 4, past the size of 3, and the loop ends.
bool makeRealFolders(const std::string& storage, const std::string& relative) {
    std::string path = storage;
    std::size_t at = 0;
    while (at < relative.size()) {
        const std::size_t slash = std::min(relative.find('/', at), relative.size());
        path += relative.substr(at, slash - at);
        at = slash + 1;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
            // A folder reached through a link would take the pack outside the storage folder.
            engine::log("ImgZipGetter: %s is a link where a folder belongs; removed", path.c_str());
            engine::FileUtils::removeWithoutFollowing(path);
        }
        if (::mkdir(path.c_str(), 0755) != 0 && errno != EEXIST) {
            engine::log("ImgZipGetter: can not create folder %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        // EEXIST only says that the name is taken, so the path is looked at again without
        // following a link.
        if (::lstat(path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
            engine::log("ImgZipGetter: %s is not a folder", path.c_str());
            return false;
        }
        path += '/';
    }
    return true;
}

uint64_t keptBytes(const std::string& part) {
    struct stat st {};
    if (::lstat(part.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
    return uint64_t(st.st_size);
}

// A line break would end the If-Range header this text is sent in, so control characters are
// refused.
bool isValidator(const std::string& text) {
    return !text.empty() && text.size() <= kMaxValidatorBytes &&
           std::all_of(text.begin(), text.end(),
                       [](char c) { return (unsigned char)c >= 0x20 && (unsigned char)c < 0x7f; });
}

std::optional<std::string> keptValidator(const std::string& part) {
    std::optional<std::string> text =
        engine::FileUtils::readStoredFile(part + kValidatorSuffix, kMaxValidatorBytes);
    if (!text) return std::nullopt;
    if (!isValidator(*text)) {
        engine::log("ImgZipGetter: the validator beside %s is not one; ignored", part.c_str());
        return std::nullopt;
    }
    return text;
}

std::FILE* openSideFile(const std::string& part, bool& resume) {
    if (resume) {
        // O_NONBLOCK keeps the open from waiting on a pipe at this name; it is cleared once fstat
        // shows a regular file.
        const int fd = ::open(part.c_str(), O_WRONLY | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        struct stat st {};
        if (fd >= 0 && ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
            ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
            if (std::FILE* file = ::fdopen(fd, "ab")) return file;
        }
        if (fd >= 0) ::close(fd);
        engine::log("ImgZipGetter: %s can not be resumed; starting over", part.c_str());
        resume = false;
    }
    const int fd = engine::FileUtils::createFreshFile(part);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    if (!file) ::close(fd);
    return file;
}

bool readSideFile(const std::string& part, uint64_t bytes, std::string& out) {
    const int fd = ::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // Sized up front, so after a short read out still has its full length, with zeros at the end;
    // the caller clears it on false.
    out.resize(regular ? std::size_t(bytes) : 0);
    std::size_t got = 0;
    while (regular && got < out.size()) {
        const ssize_t n = ::read(fd, out.data() + got, out.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += std::size_t(n);
    }
    ::close(fd);
    return regular && got == std::size_t(bytes);
}

bool writeSideFile(const std::string& part, const std::string& bytes) {
    bool append = false;
    std::FILE* file = openSideFile(part, append);
    if (!file) return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose comes first so that the file is closed even after a short write; buffered bytes that
    // cannot be written fail here.
    return std::fclose(file) == 0 && written;
}

bool zipMatches(const std::string& zip, uint64_t size, const std::string& sha256) {
    const int fd = ::open(zip.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool same = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && uint64_t(st.st_size) == size;
    if (same) {
        engine::Sha256 digest;
        std::vector<char> chunk(1 << 16);
        uint64_t read = 0;
        for (ssize_t n; (n = ::read(fd, chunk.data(), chunk.size())) != 0;) {
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) break;
            digest.update(chunk.data(), std::size_t(n));
            read += uint64_t(n);
        }
        // A read error ends the loop early, and the byte count then tells a partial read from a
        // whole one.
        same = read == size && digest.hexDigest() == sha256;
    }
    ::close(fd);
    return same;
}

// For "b.zip" the name is ".unpack-b.zip" in the same folder.
std::string stagingOf(const std::string& zip) {
    return engine::FileUtils::directoryOf(zip) + kStagingPrefix + zip.substr(zip.rfind('/') + 1);
}

std::string replacedOf(const std::string& zip) {
    return engine::FileUtils::directoryOf(zip) + kReplacedPrefix + zip.substr(zip.rfind('/') + 1);
}

void removeUnpackLeftovers(const std::string& zip) {
    engine::FileUtils::removeWithoutFollowing(stagingOf(zip));
    engine::FileUtils::removeWithoutFollowing(replacedOf(zip));
}

}  // namespace pack_storage
