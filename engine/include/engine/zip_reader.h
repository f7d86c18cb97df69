// Reading zip archives entry by entry (over minizip).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class ZipReader {
  public:
    ZipReader() = default;
    ~ZipReader();
    ZipReader(const ZipReader&) = delete;
    ZipReader& operator=(const ZipReader&) = delete;

    bool open(const std::string& path);  // false when missing or not a zip
    void close();
    bool isOpen() const { return handle_ != nullptr; }
    bool readGlobalInfo(unsigned long& entryCount);
    bool goToFirstEntry();
    enum class Next { Moved, End, Error };
    Next goToNextEntry();
    // Name of the current entry (cut to nameBufferSize - 1 bytes) and its uncompressed size.
    bool currentEntryInfo(std::string& name, uint64_t& size, std::size_t nameBufferSize = 512);
    bool openCurrentEntry();
    int readCurrentEntry(void* buffer, unsigned length);  // bytes read, 0 at the end, < 0 on error
    // False when the entry read to its end does not match its checksum (a damaged archive).
    bool closeCurrentEntry();

    // Whole entry by name, or null.
    static std::optional<std::vector<uint8_t>> readEntry(const std::string& zipPath, const std::string& name);

  private:
    void* handle_ = nullptr;
    bool entryOpen_ = false;
};

}  // namespace engine
