/*
 * Walks and reads a zip archive through minizip. An archive is opened first, then stepped through
 * entry by entry; an entry must be opened before its bytes can be read. The archive handle and the
 * open-entry flag are the shared state: moving on, opening another entry or closing the archive
 * first closes the entry still open. The static readEntry runs the whole sequence for one named
 * entry with a reader of its own. Failures are mostly logged and come back as false, an error
 * value or no data.
 */
#include "engine/zip_reader.h"

#include <minizip/unzip.h>

#include <algorithm>
#include <limits>

#include "engine/log.h"

namespace engine {
namespace {

unzFile asZip(void* handle) {
    return static_cast<unzFile>(handle);
}

}  // namespace

ZipReader::~ZipReader() {
    close();
}

bool ZipReader::open(const std::string& path) {
    // A reader can be reused: the earlier archive is closed first, and if the new one fails to
    // open the reader stays closed.
    close();
    handle_ = unzOpen64(path.c_str());
    if (!handle_) {
        log("ZipReader: cannot open %s (missing or not a zip)", path.c_str());
        return false;
    }
    return true;
}

void ZipReader::close() {
    if (!handle_) return;
    // The entry goes first, while the handle is still valid, which also resets the flag for the
    // next archive.
    closeCurrentEntry();
    unzClose(asZip(handle_));
    handle_ = nullptr;
}

bool ZipReader::readGlobalInfo(unsigned long& entryCount) {
    if (!handle_) return false;
    unz_global_info64 info{};
    if (unzGetGlobalInfo64(asZip(handle_), &info) != UNZ_OK) {
        log("ZipReader: cannot read the archive's directory");
        return false;
    }
    entryCount = static_cast<unsigned long>(info.number_entry);
    return true;
}

bool ZipReader::goToFirstEntry() {
    if (!handle_) return false;
    closeCurrentEntry();
    const int rc = unzGoToFirstFile(asZip(handle_));
    if (rc != UNZ_OK) {
        log("ZipReader: no first entry (error %d)", rc);
        return false;
    }
    return true;
}

ZipReader::Next ZipReader::goToNextEntry() {
    if (!handle_) return Next::Error;
    closeCurrentEntry();
    const int rc = unzGoToNextFile(asZip(handle_));
    if (rc == UNZ_OK) return Next::Moved;
    // Running out of entries is the normal end of a walk and is not logged, unlike a real error.
    if (rc == UNZ_END_OF_LIST_OF_FILE) return Next::End;
    log("ZipReader: cannot move to the next entry (error %d)", rc);
    return Next::Error;
}

bool ZipReader::currentEntryInfo(std::string& name, uint64_t& size, std::size_t nameBufferSize) {
    if (!handle_ || nameBufferSize == 0) return false;
    std::string buffer(nameBufferSize, '\0');
    unz_file_info64 info{};
    const uLong bufferLength =
        static_cast<uLong>(std::min<std::size_t>(nameBufferSize, std::numeric_limits<uLong>::max()));
    const int rc =
        unzGetCurrentFileInfo64(asZip(handle_), &info, buffer.data(), bufferLength, nullptr, 0, nullptr, 0);
    if (rc != UNZ_OK) {
        log("ZipReader: cannot read the entry's header (error %d)", rc);
        return false;
    }
    // minizip fills the buffer without a terminator when the name is too long for it.
    const std::size_t length = std::min<std::size_t>(info.size_filename, nameBufferSize - 1);
    // With a buffer of 8 and a name of 12 characters, min(12, 7) keeps 7; a name of 5 is kept
    // whole. A shortened name still counts as success.
    name.assign(buffer.data(), length);
    size = info.uncompressed_size;
    return true;
}

bool ZipReader::openCurrentEntry() {
    if (!handle_) return false;
    closeCurrentEntry();
    const int rc = unzOpenCurrentFile(asZip(handle_));
    if (rc != UNZ_OK) {
        log("ZipReader: cannot open the entry (error %d)", rc);
        return false;
    }
    entryOpen_ = true;
    return true;
}

int ZipReader::readCurrentEntry(void* buffer, unsigned length) {
    // Returns the number of bytes read, 0 at the end of the entry and a negative number on
    // failure, including when no entry is open.
    if (!handle_ || !entryOpen_) return -1;
    const int n = unzReadCurrentFile(asZip(handle_), buffer, length);
    if (n < 0) log("ZipReader: cannot read the entry (error %d)", n);
    return n;
}

bool ZipReader::closeCurrentEntry() {
    // Having nothing open counts as success, so the other methods can call this freely.
    if (!handle_ || !entryOpen_) return true;
    // Cleared whatever the close returns, so a failed close is not tried again.
    entryOpen_ = false;
    const int rc = unzCloseCurrentFile(asZip(handle_));
    // minizip compares the checksum on closing, and only once the entry has been read to its end.
    if (rc == UNZ_CRCERROR) log("ZipReader: the entry's checksum does not match (damaged archive)");
    return rc == UNZ_OK;
}

std::optional<std::vector<uint8_t>> ZipReader::readEntry(const std::string& zipPath,
                                                         const std::string& name) {
    // The local reader's destructor closes the archive on every return below.
    ZipReader zip;
    if (!zip.open(zipPath)) return std::nullopt;
    // The last argument, 1, makes the name comparison case-sensitive.
    if (unzLocateFile(asZip(zip.handle_), name.c_str(), 1) != UNZ_OK) {
        log("ZipReader: %s has no entry %s", zipPath.c_str(), name.c_str());
        return std::nullopt;
    }
    std::string entryName;
    uint64_t size = 0;
    if (!zip.currentEntryInfo(entryName, size) || !zip.openCurrentEntry()) return std::nullopt;

    std::vector<uint8_t> data;
    // The size in the header only guides the reservation, capped at 64 MiB: an entry stating 100
    // MiB reserves 64 and the vector grows as data really arrives.
    data.reserve(static_cast<std::size_t>(std::min<uint64_t>(size, 64u << 20)));
    uint8_t chunk[16384];
    for (;;) {
        const int n = zip.readCurrentEntry(chunk, sizeof chunk);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    // The entry is closed directly here so that the log can name the archive and the entry. The
    // flag is cleared by hand, or the destructor would close the entry a second time.
    zip.entryOpen_ = false;
    // The data is returned only after this check, since a wrong checksum shows up no earlier than
    // here.
    if (unzCloseCurrentFile(asZip(zip.handle_)) != UNZ_OK) {
        log("ZipReader: %s: entry %s is damaged", zipPath.c_str(), name.c_str());
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
