#include "engine/zip_reader.h"

#include <fcntl.h>
#include <libdeflate.h>
#include <minizip/unzip.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>
#include <memory>
#include <vector>

#include "deflate_decompressor.h"
#include "engine/log.h"

namespace engine {
namespace {

unzFile asZip(void* handle) {
    return static_cast<unzFile>(handle);
}

// minizip asks for a few kB at a time and seeks before every entry; through stdio that is a read
// and a seek each. This stream reads the archive in large blocks at the offset asked for and serves
// the small reads from them. Two blocks, since the walk goes back and forth between the directory
// at the end and the entries' data: a pack costs a few reads.
struct BlockFile {
    static constexpr std::size_t kBlockBytes = 256 * 1024;
    struct Block {
        uint64_t start = 0;
        std::size_t length = 0;
        std::vector<char> bytes;
        bool holds(uint64_t at) const { return at >= start && at < start + length; }
    };

    int fd = -1;
    const char* memory = nullptr;  // an archive in memory instead of a file
    uint64_t size = 0;             // the file's length when it was opened
    uint64_t position = 0;         // where the next read starts
    Block blocks[2];
    int lastUsed = 0;
    bool failed = false;

    // Reads at most `length` bytes at `offset` into `out`; the bytes read (fewer at the end), or -1.
    ssize_t readAt(uint64_t offset, char* out, std::size_t length) {
        if (memory) {
            const std::size_t n = offset < size ? std::size_t(std::min<uint64_t>(length, size - offset)) : 0;
            if (n > 0) std::memcpy(out, memory + offset, n);
            return ssize_t(n);
        }
        std::size_t done = 0;
        while (done < length) {
            const ssize_t n = ::pread(fd, out + done, length - done, off_t(offset + done));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return -1;
            if (n == 0) break;
            done += std::size_t(n);
        }
        return ssize_t(done);
    }

    uLong read(char* out, uLong wanted) {
        if (memory) {
            const ssize_t n = readAt(position, out, wanted);
            position += uint64_t(n);
            return uLong(n);
        }
        std::size_t done = 0;
        while (done < wanted) {
            const int hit = blocks[0].holds(position) ? 0 : blocks[1].holds(position) ? 1 : -1;
            if (hit >= 0) {
                const Block& b = blocks[hit];
                const std::size_t at = std::size_t(position - b.start);
                const std::size_t n = std::min<std::size_t>(b.length - at, wanted - done);
                std::memcpy(out + done, b.bytes.data() + at, n);
                done += n;
                position += n;
                lastUsed = hit;
                continue;
            }
            // Up to the length the file had when it was opened: no second read to find its end.
            if (position >= size) break;
            const std::size_t left = wanted - done;
            if (left >= kBlockBytes) {
                // A large read goes straight to its destination.
                const ssize_t n = readAt(position, out + done, left);
                if (n < 0) failed = true;
                if (n <= 0) break;
                done += std::size_t(n);
                position += uint64_t(n);
                continue;
            }
            // The search for the directory walks backwards from the end, 1 kB at a time: a miss just
            // before a block fills the block that ends where that one begins.
            uint64_t start = position;
            for (const Block& held : blocks)
                if (held.length > 0 && position < held.start && held.start - position < kBlockBytes)
                    start = held.start >= kBlockBytes ? held.start - kBlockBytes : 0;
            Block& b = blocks[1 - lastUsed];
            if (b.bytes.empty()) b.bytes.resize(kBlockBytes);
            const ssize_t n =
                readAt(start, b.bytes.data(), std::size_t(std::min<uint64_t>(kBlockBytes, size - start)));
            if (n < 0) failed = true;
            b.start = start;
            b.length = n > 0 ? std::size_t(n) : 0;
            lastUsed = 1 - lastUsed;
            if (n <= 0) break;
        }
        return uLong(done);
    }
};

voidpf openBlockFile(voidpf opaque, const void* name, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !name) return nullptr;
    // Without waiting: a pipe at the zip's name must not hold the thread; only a regular file is read.
    const int fd = ::open(static_cast<const char*>(name), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return nullptr;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return nullptr;
    }
    auto* file = new BlockFile;
    file->fd = fd;
    file->size = uint64_t(st.st_size);
    // The reader reads an entry read whole straight from the file.
    if (opaque) *static_cast<void**>(opaque) = file;
    return file;
}

struct MemoryArchive {
    const void* data;
    std::size_t size;
};

voidpf openMemoryFile(voidpf opaque, const void* source, int mode) {
    if ((mode & ZLIB_FILEFUNC_MODE_READWRITEFILTER) != ZLIB_FILEFUNC_MODE_READ || !source) return nullptr;
    const auto* archive = static_cast<const MemoryArchive*>(source);
    auto* file = new BlockFile;
    file->memory = static_cast<const char*>(archive->data);
    file->size = archive->size;
    if (opaque) *static_cast<void**>(opaque) = file;
    return file;
}

uLong readBlockFile(voidpf, voidpf stream, void* buffer, uLong size) {
    return static_cast<BlockFile*>(stream)->read(static_cast<char*>(buffer), size);
}

uLong writeBlockFile(voidpf, voidpf, const void*, uLong) {
    return 0;  // read only
}

ZPOS64_T tellBlockFile(voidpf, voidpf stream) {
    return static_cast<BlockFile*>(stream)->position;
}

long seekBlockFile(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
    auto* file = static_cast<BlockFile*>(stream);
    uint64_t base = 0;
    switch (origin) {
        case ZLIB_FILEFUNC_SEEK_SET:
            base = 0;
            break;
        case ZLIB_FILEFUNC_SEEK_CUR:
            base = file->position;
            break;
        case ZLIB_FILEFUNC_SEEK_END:
            base = file->size;
            break;
        default:
            return -1;
    }
    if (offset > std::numeric_limits<uint64_t>::max() - base) return -1;
    file->position = base + offset;
    return 0;
}

int closeBlockFile(voidpf, voidpf stream) {
    auto* file = static_cast<BlockFile*>(stream);
    const int rc = file->fd >= 0 ? ::close(file->fd) : 0;
    delete file;
    return rc;
}

int errorBlockFile(voidpf, voidpf stream) {
    return static_cast<BlockFile*>(stream)->failed ? 1 : 0;
}

zlib_filefunc64_def blockFileFunctions(void** opened) {
    zlib_filefunc64_def functions{};
    functions.zopen64_file = &openBlockFile;
    functions.zread_file = &readBlockFile;
    functions.zwrite_file = &writeBlockFile;
    functions.ztell64_file = &tellBlockFile;
    functions.zseek64_file = &seekBlockFile;
    functions.zclose_file = &closeBlockFile;
    functions.zerror_file = &errorBlockFile;
    functions.opaque = opened;  // where the open stream is told
    return functions;
}

}  // namespace

ZipReader::~ZipReader() {
    close();
}

bool ZipReader::openMemory(const void* data, std::size_t size, const std::string& name) {
    close();
    zlib_filefunc64_def functions = blockFileFunctions(&file_);
    functions.zopen64_file = &openMemoryFile;
    const MemoryArchive archive{data, size};
    handle_ = unzOpen2_64(&archive, &functions);
    if (!handle_) {
        log("ZipReader: cannot open %s (not a zip)", name.c_str());
        return false;
    }
    return true;
}

bool ZipReader::open(const std::string& path) {
    close();
    zlib_filefunc64_def functions = blockFileFunctions(&file_);
    handle_ = unzOpen2_64(path.c_str(), &functions);
    if (!handle_) {
        log("ZipReader: cannot open %s (missing or not a zip)", path.c_str());
        return false;
    }
    return true;
}

void ZipReader::close() {
    if (!handle_) return;
    closeCurrentEntry();
    unzClose(asZip(handle_));
    handle_ = nullptr;
    file_ = nullptr;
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

namespace {
// `room` bytes at least at `buffer`, without clearing them.
char* roomFor(std::unique_ptr<char[]>& buffer, std::size_t& room, std::size_t size) {
    if (size > room || !buffer) {
        room = std::max<std::size_t>(size, 1);
        buffer.reset(new char[room]);  // not cleared: every byte is written before it is read
    }
    return buffer.get();
}
}  // namespace

ZipReader::Whole ZipReader::readCurrentEntryWhole(std::span<const char>& bytes, uint64_t maxBytes) {
    bytes = {};
    if (!handle_) return Whole::Failed;
    closeCurrentEntry();
    unz_file_info64 info{};
    if (unzGetCurrentFileInfo64(asZip(handle_), &info, nullptr, 0, nullptr, 0, nullptr, 0) != UNZ_OK) {
        log("ZipReader: cannot read the entry's header");
        return Whole::Failed;
    }
    const bool plain = info.compression_method == 0 || info.compression_method == Z_DEFLATED;
    const bool encrypted = (info.flag & 1) != 0;
    if (!plain || encrypted || info.uncompressed_size > maxBytes || info.compressed_size > maxBytes)
        return Whole::Large;
    // Its bytes as they lie in the archive, inflated by libdeflate at once, which is several times
    // faster than minizip's stream; the checksum is ours to check then.
    int method = 0, level = 0;
    if (unzOpenCurrentFile2(asZip(handle_), &method, &level, 1) != UNZ_OK) {
        log("ZipReader: cannot open the entry");
        return Whole::Failed;
    }
    // minizip checked the entry's own header; its bytes are read at once from where they start
    // (taken as they lie when the archive is in memory).
    const ZPOS64_T start = unzGetCurrentFileZStreamPos64(asZip(handle_));
    unzCloseCurrentFile(asZip(handle_));
    const std::size_t packedSize = std::size_t(info.compressed_size);
    auto* file = static_cast<BlockFile*>(file_);
    const char* packed = nullptr;
    if (file && file->memory) {
        if (start <= file->size && packedSize <= file->size - start) packed = file->memory + start;
    } else if (file) {
        char* room = roomFor(packed_, packedRoom_, packedSize);
        if (file->readAt(start, room, packedSize) == ssize_t(packedSize)) packed = room;
    }
    if (!packed) {
        log("ZipReader: the entry is cut short");
        return Whole::Failed;
    }
    const std::size_t size = std::size_t(info.uncompressed_size);
    const char* out = packed;  // a stored entry is its bytes as they lie: not copied again
    if (method == 0) {
        if (packedSize != size) {
            log("ZipReader: a stored entry of %zu bytes says it holds %zu", packedSize, size);
            return Whole::Failed;
        }
    } else {
        char* inflated = roomFor(whole_, wholeRoom_, size);
        out = inflated;
        std::size_t actual = 0;
        const libdeflate_result rc =
            libdeflate_deflate_decompress(threadDecompressor(), packed, packedSize, inflated, size, &actual);
        if (rc != LIBDEFLATE_SUCCESS || actual != size) {
            log("ZipReader: cannot inflate the entry (error %d)", int(rc));
            return Whole::Failed;
        }
    }
    if (libdeflate_crc32(0, out, size) != uint32_t(info.crc)) {
        log("ZipReader: the entry's checksum does not match (damaged archive)");
        return Whole::Failed;
    }
    bytes = {out, size};
    return Whole::Read;
}

std::optional<std::vector<uint8_t>> ZipReader::readEntry(const std::string& zipPath,
                                                         const std::string& name) {
    ZipReader zip;
    if (!zip.open(zipPath)) return std::nullopt;
    if (unzLocateFile(asZip(zip.handle_), name.c_str(), 1) != UNZ_OK) {
        log("ZipReader: %s has no entry %s", zipPath.c_str(), name.c_str());
        return std::nullopt;
    }
    std::span<const char> whole;
    switch (zip.readCurrentEntryWhole(whole, 64u << 20)) {
        case Whole::Read:
            return std::vector<uint8_t>(whole.begin(), whole.end());
        case Whole::Failed:
            log("ZipReader: %s: entry %s is damaged", zipPath.c_str(), name.c_str());
            return std::nullopt;
        case Whole::Large:
            break;
    }
    std::string entryName;
    uint64_t size = 0;
    if (!zip.currentEntryInfo(entryName, size) || !zip.openCurrentEntry()) return std::nullopt;

    std::vector<uint8_t> data;
    data.reserve(static_cast<std::size_t>(std::min<uint64_t>(size, 64u << 20)));
    uint8_t chunk[16384];
    for (;;) {
        const int n = zip.readCurrentEntry(chunk, sizeof chunk);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    zip.entryOpen_ = false;
    if (unzCloseCurrentFile(asZip(zip.handle_)) != UNZ_OK) {
        log("ZipReader: %s: entry %s is damaged", zipPath.c_str(), name.c_str());
        return std::nullopt;
    }
    return data;
}

}  // namespace engine
