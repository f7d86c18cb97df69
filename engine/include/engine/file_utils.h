// File lookup relative to the packaged resources folder, and small file helpers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils* shared();

    void setResourceRoot(const std::string& dir);  // stored with a trailing "/"
    const std::string& getResourceRoot() const { return root_; }
    // Absolute paths stay as they are; others are taken relative to the resources folder.
    std::string fullPathForFilename(const std::string& name) const;
    // Larger than any real picture, sound, sheet or text: refused before a byte is read.
    static constexpr uint64_t kMaxContentFileBytes = uint64_t(64) << 20;
    // After fullPathForFilename: a readable regular file of at most kMaxContentFileBytes (a folder,
    // a device or a larger file is refused, the last with a log line).
    bool isFileReadable(const std::string& path) const;
    // The same for `path` taken as it is (not joined to the resources folder).
    static bool isContentFile(const std::string& path);
    // The whole file; nothing (logged) when it is not content or holds more than `maxBytes`.
    std::optional<std::vector<uint8_t>> readFile(const std::string& path,
                                                 uint64_t maxBytes = kMaxContentFileBytes) const;
    std::optional<std::string> readText(const std::string& path,
                                        uint64_t maxBytes = kMaxContentFileBytes) const;

    // Writes through a temporary file renamed over the target, so readers see old or new, never half.
    // The temporary file is created fresh (see createFreshFile).
    static bool writeFileAtomically(const std::string& path, const std::string& data);

    // The program's own files in its storage folder (settings, records, progress, events) may have
    // been changed by anything else on the machine. They are small, so they are read whole and only
    // when they are regular files: no link is followed, no pipe or device is waited on.
    // The bytes of `path`; nothing when it is missing, or (with a log line) when it is a link, a
    // pipe, a folder or anything else than a regular file, holds more than `maxBytes`, or fails.
    static std::optional<std::string> readStoredFile(const std::string& path, std::size_t maxBytes);
    // A new, empty regular file at `path` open for writing (a descriptor to close), or -1 (logged).
    // Whatever was there is removed first, a link or a pipe as itself and a folder with what it holds,
    // and the file is created exclusively without following a link, so nothing outside is touched.
    static int createFreshFile(const std::string& path);
    // `path` open for appending when it is a regular file (a descriptor to close); anything else there
    // is removed first and the file created fresh. -1 (logged) when it cannot be opened.
    static int openStoredFileForAppend(const std::string& path);
    // Removes what `path` names, never what a link there points to: a file, a link, a pipe, or a
    // folder with everything below it. True when nothing is left there.
    static bool removeWithoutFollowing(const std::string& path);
    static bool createDirectories(const std::string& dir);
    static bool isDirectoryWritable(const std::string& dir);
    static std::string directoryOf(const std::string& path);  // up to and including the last "/"

  private:
    // Why `path` cannot be opened as content, or null when it can; `size` its bytes.
    static const char* refusalAsContent(const std::string& path, uint64_t& size);

    std::string root_;
};

}  // namespace engine
