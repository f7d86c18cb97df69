// Reading zip archives entry by entry (over minizip).
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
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
    // An archive in memory, which must outlive the reader's use of it; `name` is for the log.
    bool openMemory(const void* data, std::size_t size, const std::string& name);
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
    // The current entry whole, inflated in one go and checked against its checksum (no entry may be
    // open): Read, with `bytes` on the reader's own buffer (a stored entry of an archive in memory:
    // on the archive itself) until the next read; Large when it is packed otherwise than stored or
    // deflated, or either of its sizes is above `maxBytes` (read it piece by piece then); Failed
    // (logged) when it is damaged or cut.
    enum class Whole { Read, Large, Failed };
    Whole readCurrentEntryWhole(std::span<const char>& bytes, uint64_t maxBytes);

    // Whole entry by name, or null.
    static std::optional<std::vector<uint8_t>> readEntry(const std::string& zipPath, const std::string& name);

  private:
    void* handle_ = nullptr;
    void* file_ = nullptr;  // the stream minizip reads the archive through
    bool entryOpen_ = false;
    // The deflated bytes of an entry read whole (when the archive is not in memory), and what they
    // inflate to; grown, never cleared.
    std::unique_ptr<char[]> packed_, whole_;
    std::size_t packedRoom_ = 0, wholeRoom_ = 0;
};

}  // namespace engine
