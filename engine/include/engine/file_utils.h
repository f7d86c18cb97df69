// File lookup relative to the packaged resources folder, and small file helpers.
#pragma once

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
    std::optional<std::vector<uint8_t>> readFile(const std::string& path) const;
    std::optional<std::string> readText(const std::string& path) const;

    // Writes through a temporary file renamed over the target, so readers see old or new, never half.
    static bool writeFileAtomically(const std::string& path, const std::string& data);
    static bool createDirectories(const std::string& dir);
    static bool isDirectoryWritable(const std::string& dir);
    static std::string directoryOf(const std::string& path);  // up to and including the last "/"

  private:
    // Why `path` cannot be opened as content, or null when it can; `size` its bytes.
    static const char* refusalAsContent(const std::string& path, uint64_t& size);

    std::string root_;
};

}  // namespace engine
