// The unpacking step: every entry of a downloaded pack into a staging folder beside the target,
// then the staged top-level items moved into place, so a pack appears whole or not at all.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <limits>
#include <mutex>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "download/ImgZipGetter.h"
#include "download/ImgZipGetterStorage.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/zip_reader.h"

namespace fs = std::filesystem;

namespace {
constexpr std::size_t kNameBufferBytes = 512;
constexpr unsigned kCopyBlockBytes = 256 * 1024;
constexpr std::string_view kStagingPrefix = pack_storage::kStagingPrefix;
constexpr std::string_view kReplacedPrefix = pack_storage::kReplacedPrefix;

// A byte below space or DEL: no real file name holds one, and it would garble the log.
bool hasControlCharacter(std::string_view name) {
    return std::any_of(name.begin(), name.end(), [](char c) { return (unsigned char)c < 0x20 || c == 0x7f; });
}

// The extensions of the files a pack brings: a folder entry named like one would take its place.
bool looksLikeContentFile(std::string_view step) {
    constexpr std::string_view kExtensions[] = {".png", ".mp3", ".plist", ".txt", ".json", ".ogg", ".wav"};
    return std::any_of(std::begin(kExtensions), std::end(kExtensions), [step](std::string_view ext) {
        return step.size() > ext.size() && step.ends_with(ext);
    });
}

// Why an entry name may not be unpacked, or null when it stays inside its folder: relative, no
// "." or ".." step, no empty step, no backslash, NUL or other control character, not one of the
// names the unpacking itself uses beside the zip, and no folder named like one of the pack's files.
const char* entryNameRefusal(const std::string& name, const std::string& zipFile) {
    if (hasControlCharacter(name)) return "holds a control character";
    if (name.empty() || name.front() == '/' || name.find('\\') != std::string::npos)
        return "would land outside its folder";
    std::string_view rest(name);
    const bool folder = rest.back() == '/';
    if (folder) rest.remove_suffix(1);
    bool first = true;
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        const std::string_view step = rest.substr(0, slash);
        if (step.empty() || step == "." || step == "..") return "would land outside its folder";
        if (first && (step == zipFile || step.starts_with(zipFile + ".part") ||
                      step.starts_with(kStagingPrefix) || step.starts_with(kReplacedPrefix)))
            return "would land outside its folder";
        first = false;
        if (slash == std::string_view::npos) {
            if (folder && looksLikeContentFile(step)) return "is a folder where a file belongs";
            break;
        }
        rest.remove_prefix(slash + 1);
    }
    return nullptr;
}

// The name as a log line may show it: control characters as \xNN.
std::string printable(const std::string& name) {
    std::string out;
    for (char c : name) {
        if ((unsigned char)c < 0x20 || c == 0x7f) {
            char escaped[5];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", unsigned((unsigned char)c));
            out += escaped;
        } else {
            out += c;
        }
    }
    return out;
}

bool isCancelled(const std::atomic<bool>* cancelled) {
    return cancelled && cancelled->load();
}

// Writes all of `data` to `fd`; false (logged, naming `path`) on a write error.
bool writeAll(int fd, const char* data, std::size_t left, const std::string& path) {
    while (left > 0) {
        const ssize_t written = ::write(fd, data, left);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            engine::log("ImgZipGetter: can not write %s: %s", path.c_str(), std::strerror(errno));
            return false;
        }
        data += written;
        left -= std::size_t(written);
    }
    return true;
}

int createEntryFile(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0) engine::log("can not open destination file %s", path.c_str());
    return fd;
}

bool closeEntryFile(int fd, const std::string& path, bool ok) {
    if (::close(fd) != 0 && ok) {
        engine::log("ImgZipGetter: can not write %s: %s", path.c_str(), std::strerror(errno));
        return false;
    }
    return ok;
}

// The bytes of an entry read whole into a new file at `path`.
bool writeEntry(std::span<const char> bytes, const std::string& path) {
    const int fd = createEntryFile(path);
    if (fd < 0) return false;
    return closeEntryFile(fd, path, writeAll(fd, bytes.data(), bytes.size(), path));
}

// The file the game looks for to tell the pack is in: without it the pack would be fetched again
// at every pick.
bool bringsRequiredFile(const std::string& staging, const std::string& required) {
    if (required.empty()) return true;
    std::error_code ec;
    if (fs::is_regular_file(fs::symlink_status(staging + required, ec))) return true;
    engine::log("ImgZipGetter: the pack does not bring %s; refused", required.c_str());
    return false;
}

// Moves every top-level item of `staging` into `target`, replacing what is there (kept in
// `replaced` until all moved). Undoes every move on a failure. Folders first, files last.
bool moveIntoPlace(const std::string& staging, const std::string& target, const std::string& replaced) {
    std::error_code ec;
    std::vector<fs::directory_entry> items;
    for (const fs::directory_entry& item : fs::directory_iterator(staging, ec)) items.push_back(item);
    if (ec) {
        engine::log("ImgZipGetter: can not list %s: %s", staging.c_str(), ec.message().c_str());
        return false;
    }
    std::sort(items.begin(), items.end(), [](const fs::directory_entry& a, const fs::directory_entry& b) {
        std::error_code ignored;
        const bool aFolder = a.is_directory(ignored), bFolder = b.is_directory(ignored);
        if (aFolder != bFolder) return aFolder;
        return a.path().filename() < b.path().filename();
    });

    struct Move {
        fs::path staged, placed, old;  // old: empty when nothing was replaced
    };
    std::vector<Move> done;
    auto undo = [&] {
        std::error_code ignored;
        for (auto move = done.rbegin(); move != done.rend(); ++move) {
            fs::rename(move->placed, move->staged, ignored);
            if (!move->old.empty()) fs::rename(move->old, move->placed, ignored);
        }
    };
    for (const fs::directory_entry& item : items) {
        Move move{item.path(), fs::path(target) / item.path().filename(), {}};
        if (fs::exists(fs::symlink_status(move.placed, ec))) {
            ::mkdir(replaced.c_str(), 0755);  // on the first item replaced; the rename below tells
            move.old = fs::path(replaced) / item.path().filename();
            fs::rename(move.placed, move.old, ec);
            if (ec) {
                engine::log("ImgZipGetter: can not replace %s: %s", move.placed.c_str(),
                            ec.message().c_str());
                undo();
                return false;
            }
        }
        fs::rename(move.staged, move.placed, ec);
        if (ec) {
            engine::log("ImgZipGetter: can not move %s into place: %s", move.placed.c_str(),
                        ec.message().c_str());
            if (!move.old.empty()) fs::rename(move.old, move.placed, ec);
            undo();
            return false;
        }
        done.push_back(move);
    }
    return true;
}
// A pack that arrived in memory and whose unpacking was cancelled, as its zip for the next start
// (which unpacks it when it matches the index; cut by a kill, it does not, and is fetched again).
void keepZip(const std::string& zip, const std::string& bytes) {
    if (pack_storage::writeSideFile(zip, bytes)) return;
    engine::log("ImgZipGetter: can not write %s: %s", zip.c_str(), std::strerror(errno));
    engine::FileUtils::removeWithoutFollowing(zip);
}

}  // namespace

// What an unpacking holds between its steps.
struct ImgZipGetter::Unpacking::Work {
    engine::ZipReader zip;
    bool begun = false, atEnd = false;
    std::string zipFile, staging, replaced, zipBeside;  // set once begun
    std::vector<char> buffer;
    std::string madeFolder;  // the last folder made: entries come folder by folder
    uint64_t total = 0;
    // The large entry being copied a block at a time (fd < 0: none).
    int fd = -1;
    std::string name, path;
};

ImgZipGetter::Unpacking::Unpacking(const UnzipArgs& args, uint64_t wholeEntryBytes)
    : args(args), wholeEntryBytes(wholeEntryBytes), work(std::make_unique<Work>()) {}

ImgZipGetter::Unpacking::~Unpacking() {
    if (current != State::Running) return;
    // Stopped before its end: as a cancel, the zip stays for the next start.
    engine::log("ImgZipGetter: unpacking cancelled");
    finish(false, true);
}

bool ImgZipGetter::Unpacking::begin() {
    Work& w = *work;
    w.begun = true;
    const bool opened = args.zipBytes
                            ? w.zip.openMemory(args.zipBytes->data(), args.zipBytes->size(), args.zipPath)
                            : w.zip.open(args.zipPath);
    if (!opened) {
        engine::log("can not open downloaded zip file %s", args.zipPath.c_str());
        return false;
    }
    if (!w.zip.readGlobalInfo(entries)) {
        engine::log("can not read file global info of %s", args.zipPath.c_str());
        return false;
    }
    if (entries > args.limits.maxEntries) {
        engine::log("ImgZipGetter: %s holds %lu entries, more than %lu; refused", args.zipPath.c_str(),
                    entries, args.limits.maxEntries);
        return false;
    }
    w.zipFile = args.zipPath.substr(args.zipPath.rfind('/') + 1);
    w.staging = args.targetFolder + std::string(kStagingPrefix) + w.zipFile + "/";
    w.replaced = args.targetFolder + std::string(kReplacedPrefix) + w.zipFile + "/";
    // What an interrupted earlier attempt left, or a link put at those names: removed, never followed.
    w.zipBeside = args.targetFolder + w.zipFile;
    pack_storage::removeUnpackLeftovers(w.zipBeside);
    if (::mkdir(w.staging.c_str(), 0755) != 0) {
        engine::log("can not create directory %s", w.staging.c_str());
        return false;
    }
    engine::log("start uncompressing");
    if (!w.zip.goToFirstEntry()) {
        engine::log("ImgZipGetter: the pack has no entries");
        return false;
    }
    return true;
}

bool ImgZipGetter::Unpacking::advance() {
    ++done;
    const engine::ZipReader::Next next = work->zip.goToNextEntry();
    if (next == engine::ZipReader::Next::End) work->atEnd = true;
    if (next != engine::ZipReader::Next::Error) return true;
    engine::log("can not read next file");
    return false;
}

bool ImgZipGetter::Unpacking::nextEntry() {
    Work& w = *work;
    std::string name;
    uint64_t size = 0;
    if (!w.zip.currentEntryInfo(name, size, kNameBufferBytes + 1)) {
        engine::log("can not read file info");
        return false;
    }
    const char* refusal =
        name.size() >= kNameBufferBytes ? "would land outside its folder" : entryNameRefusal(name, w.zipFile);
    if (refusal) {
        engine::log("ImgZipGetter: entry '%s' %s; the pack is refused", printable(name).c_str(), refusal);
        return false;
    }
    // The sizes the directory declares bound what minizip gives out, so the total is known before
    // a byte is written.
    w.total += size;
    if (w.total > args.limits.maxUnpackedBytes) {
        engine::log("ImgZipGetter: the pack unpacks to more than %llu bytes; refused",
                    (unsigned long long)args.limits.maxUnpackedBytes);
        return false;
    }
    const std::string path = w.staging + name;
    if (name.back() == '/') {
        if (!ImgZipGetter::createDirectory(path)) {
            engine::log("can not create directory %s", path.c_str());
            return false;
        }
        w.madeFolder = path.substr(0, path.size() - 1);
        return advance();
    }
    const std::string parent = path.substr(0, path.rfind('/'));
    if (parent != w.madeFolder) {
        if (!ImgZipGetter::createDirectory(parent)) {
            engine::log("can not create directory %s", path.c_str());
            return false;
        }
        w.madeFolder = parent;
    }
    // A picture or a voice whole at once; a larger entry piece by piece, so a quit stops it.
    std::span<const char> entry;
    const engine::ZipReader::Whole whole = w.zip.readCurrentEntryWhole(entry, wholeEntryBytes);
    if (whole == engine::ZipReader::Whole::Failed) {
        engine::log("ImgZipGetter: entry %s is damaged (checksum)", name.c_str());
        return false;
    }
    if (whole == engine::ZipReader::Whole::Read) return writeEntry(entry, path) && advance();
    if (!w.zip.openCurrentEntry()) {
        engine::log("can not open file %s", name.c_str());
        return false;
    }
    w.fd = createEntryFile(path);
    if (w.fd < 0) {
        w.zip.closeCurrentEntry();
        return false;
    }
    if (w.buffer.empty()) w.buffer.resize(kCopyBlockBytes);
    w.name = name;
    w.path = path;
    return true;
}

bool ImgZipGetter::Unpacking::copyBlock() {
    Work& w = *work;
    const int n = w.zip.readCurrentEntry(w.buffer.data(), unsigned(w.buffer.size()));
    bool ok = n >= 0;
    if (!ok) engine::log("can not read zip file %s, error code is %d", w.name.c_str(), n);
    if (n > 0 && writeAll(w.fd, w.buffer.data(), std::size_t(n), w.path)) return true;
    if (n > 0) ok = false;
    ok = closeEntryFile(w.fd, w.path, ok);
    w.fd = -1;
    if (!w.zip.closeCurrentEntry()) {
        if (ok) engine::log("ImgZipGetter: entry %s is damaged (checksum)", w.name.c_str());
        return false;
    }
    return ok && advance();
}

bool ImgZipGetter::Unpacking::place() {
    Work& w = *work;
    w.zip.close();
    if (!bringsRequiredFile(w.staging, args.requiredFile)) return false;
    // Packs unpack side by side, but go into place one at a time: two packs of a series both bring
    // some of the same items (the licence, a character's frames), and one must not move away what
    // the other is replacing.
    static std::mutex placing;
    std::lock_guard<std::mutex> lock(placing);
    return moveIntoPlace(w.staging, args.targetFolder, w.replaced);
}

ImgZipGetter::Unpacking::State ImgZipGetter::Unpacking::finish(bool unpacked, bool keepZipBytes) {
    Work& w = *work;
    if (w.fd >= 0) {
        closeEntryFile(w.fd, w.path, false);
        w.fd = -1;
        w.zip.closeCurrentEntry();
    }
    w.zip.close();
    if (!w.zipBeside.empty()) pack_storage::removeUnpackLeftovers(w.zipBeside);
    // A pack that cannot be unpacked is of no use, and left under its name it would hold the space
    // a later pack needs; a cancelled one stays for the next start.
    const bool keep = keepZipBytes || (!unpacked && isCancelled(args.cancelled));
    if (!keep) {
        if (std::remove(args.zipPath.c_str()) != 0 && errno != ENOENT)
            engine::log("can not remove downloaded zip file %s", args.zipPath.c_str());
    } else if (args.zipBytes) {
        keepZip(args.zipPath, *args.zipBytes);
    }
    if (unpacked) engine::log("end uncompressing");
    current = unpacked ? State::Unpacked : State::Failed;
    return current;
}

ImgZipGetter::Unpacking::State ImgZipGetter::Unpacking::step(double budgetSeconds) {
    if (current != State::Running) return current;
    ++stepCount;
    const auto started = std::chrono::steady_clock::now();
    Work& w = *work;
    if (!w.begun && !begin()) return finish(false);
    do {
        if (isCancelled(args.cancelled)) {
            if (w.fd >= 0)
                engine::log("ImgZipGetter: unpacking cancelled in %s", w.name.c_str());
            else
                engine::log("ImgZipGetter: unpacking cancelled");
            return finish(false);
        }
        if (w.atEnd) return finish(place());
        if (!(w.fd >= 0 ? copyBlock() : nextEntry())) return finish(false);
    } while (std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count() <
             budgetSeconds);
    return current;
}

bool ImgZipGetter::uncompress(const UnzipArgs& args) {
    Unpacking unpacking(args);
    while (unpacking.step(std::numeric_limits<double>::infinity()) == Unpacking::State::Running) {
    }
    return unpacking.state() == Unpacking::State::Unpacked;
}
