// The transfer step: the libcurl side of one pack (a size probe, then the body into a side file,
// resumed after a cut, checked against the server's index) and the reading of that index, on one of
// the getter's workers, whose handle keeps its connection to the server alive from pack to pack.
#include <curl/curl.h>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string_view>
#include <utility>

#include "download/ImgZipGetter.h"
#include "download/ImgZipGetterStorage.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sha256.h"

namespace {
// A pack of a local folder ("file:" URL) rather than of a server.
bool isLocal(const std::string& url) {
    return url.starts_with("file:");
}

// The index of 71 packs is 8 kB.
constexpr std::size_t kMaxIndexBytes = 1 << 20;

// Large blocks: fewer write calls and progress callbacks per pack.
constexpr long kReceiveBufferBytes = 256 * 1024;

ImgZipGetter::Limits currentLimits() {
    return ImgZipGetter::getLimits();
}

size_t discardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}
}  // namespace

void ImgZipGetter::initTransfers() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// The libcurl side of a worker: one easy handle for every request it makes (the index, and each
// pack's size probe and transfer), so they share one connection, with access to the getter's cancel
// flag and sockets; and what a pack's transfer keeps while it runs.
struct TransferContext {
    ImgZipGetter* getter = nullptr;
    CURL* curl = nullptr;
    uint64_t seq = 0;  // the job being transferred
    // Where the body goes: a pack to unpack is kept in memory (and unpacked from there: it never
    // needs to be written and read back), a pack kept as a zip goes to the side file.
    std::FILE* file = nullptr;
    std::string* memory = nullptr;
    bool receiving = false;      // the body has a place to go
    curl_off_t resumedFrom = 0;  // bytes kept from an earlier try
    curl_off_t written = 0;      // bytes of the body so far
    curl_off_t expected = 0;     // the probed length
    bool bodyStarted = false;
    bool refused = false;      // the answer did not fit the request (a range elsewhere, too long a body)
    std::string validator;     // the probe's ETag, else its Last-Modified
    std::string contentRange;  // of the transfer's answer
    engine::Sha256 digest;     // of the side file's bytes, as they are written ...
    bool hashing = false;      // ... when the server's index lists the pack

    TransferContext() = default;
    // A new pack: nothing of the last one's transfer is kept but the connection.
    void beginJob(uint64_t job) {
        if (file) std::fclose(file);
        file = nullptr;
        memory = nullptr;
        receiving = false;
        seq = job;
        resumedFrom = written = expected = 0;
        bodyStarted = refused = hashing = false;
        validator.clear();
        contentRange.clear();
        digest = engine::Sha256();
    }
    TransferContext(const TransferContext&) = delete;
    TransferContext& operator=(const TransferContext&) = delete;
    ~TransferContext() {
        if (file) std::fclose(file);
        if (curl) curl_easy_cleanup(curl);
    }

    static curl_socket_t openSocket(void* clientp, curlsocktype, curl_sockaddr* address) {
        ImgZipGetter* getter = static_cast<TransferContext*>(clientp)->getter;
        std::lock_guard<std::mutex> lock(getter->socketMutex);
        if (getter->cancelled) return CURL_SOCKET_BAD;
        const int fd = ::socket(address->family, address->socktype | SOCK_CLOEXEC, address->protocol);
        if (fd >= 0) getter->openSockets.push_back(fd);
        return fd;
    }

    static int closeSocket(void* clientp, curl_socket_t fd) {
        ImgZipGetter* getter = static_cast<TransferContext*>(clientp)->getter;
        std::lock_guard<std::mutex> lock(getter->socketMutex);
        std::erase(getter->openSockets, fd);
        return ::close(fd);
    }

    // The progress callback: rising percentages of the whole pack below 100 only; a non-zero answer
    // aborts a cancelled transfer.
    static int assetsManagerProgressFunc(void* clientp, curl_off_t, curl_off_t received, curl_off_t,
                                         curl_off_t) {
        auto* context = static_cast<TransferContext*>(clientp);
        ImgZipGetter* getter = context->getter;
        if (getter->cancelled) return 1;
        const curl_off_t total = context->expected;
        const curl_off_t have = context->written;
        // Only while bytes are still to come: the pack is not in before its unpacking succeeded.
        if (received <= 0 || total <= 0 || have <= 0 || have >= total || !context->receiving) return 0;
        // Only the transfer a screen shows: the oldest one running.
        if (!getter->packs.isShown(context->seq)) return 0;
        const int percent = int(have * 100 / total);
        if (getter->helper->comparePercent(percent, context->seq))
            getter->helper->sendMessage({ImgZipGetter::kMessageProgress, percent, context->seq});
        return 0;
    }

    // Header lines of either request: the validator of the probe, the range of the transfer.
    static size_t headerLine(char* data, size_t size, size_t count, void* clientp) {
        auto* context = static_cast<TransferContext*>(clientp);
        const std::string_view line(data, size * count);
        auto value = [&](std::string_view name) -> std::optional<std::string> {
            if (line.size() <= name.size() ||
                !std::equal(name.begin(), name.end(), line.begin(), [](char a, char b) {
                    return std::tolower((unsigned char)a) == std::tolower((unsigned char)b);
                }))
                return std::nullopt;
            std::string_view rest = line.substr(name.size());
            while (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
            while (!rest.empty() && (rest.back() == '\r' || rest.back() == '\n' || rest.back() == ' '))
                rest.remove_suffix(1);
            return std::string(rest);
        };
        if (line.starts_with("HTTP/")) context->contentRange.clear();  // a new answer begins
        if (auto etag = value("etag:")) context->validator = *etag;
        if (auto modified = value("last-modified:"); modified && context->validator.empty())
            context->validator = *modified;
        if (auto range = value("content-range:")) context->contentRange = *range;
        return size * count;
    }

    // The first bytes of the body: a range answer must continue the side file where it ends; a
    // whole answer (the file changed on the server, or no ranges) starts the side file over.
    bool startBody() {
        bodyStarted = true;
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        if (status == 206) {
            const std::string wanted = "bytes " + std::to_string((long long)resumedFrom) + "-";
            if (resumedFrom > 0 && contentRange.starts_with(wanted)) return true;
            engine::log("ImgZipGetter: the server answered another range (%s)", contentRange.c_str());
            return false;
        }
        if (resumedFrom > 0) {
            engine::log("ImgZipGetter: the server sent the whole pack again; starting over");
            if (memory)
                memory->clear();
            else if (std::fflush(file) != 0 || ::ftruncate(::fileno(file), 0) != 0 ||
                     std::fseek(file, 0, SEEK_SET) != 0)
                return false;
            written = 0;
            resumedFrom = 0;
            digest = engine::Sha256();
        }
        return true;
    }

    // The write callback: a short write ends the transfer with CURLE_WRITE_ERROR, and so does a
    // body longer than the probe announced.
    static size_t download_thread_runnable_callback(char* data, size_t size, size_t count, void* clientp) {
        auto* context = static_cast<TransferContext*>(clientp);
        if (context->getter->cancelled) return 0;
        if (!context->bodyStarted && !context->startBody()) {
            context->refused = true;
            return 0;
        }
        const size_t bytes = size * count;
        if (context->written + curl_off_t(bytes) > context->expected) {
            engine::log("ImgZipGetter: the body runs past the %lld bytes announced",
                        (long long)context->expected);
            context->refused = true;
            return 0;
        }
        std::size_t done = bytes;
        if (context->memory)
            context->memory->append(data, bytes);
        else
            done = std::fwrite(data, 1, bytes, context->file);
        if (context->hashing) context->digest.update(data, done);
        context->written += curl_off_t(done);
        if (done != bytes) engine::log("ImgZipGetter: write error: %s", std::strerror(errno));
        return done;
    }

    // Options every request of the getter carries: time-outs, no signals, http(s) only, and the
    // sockets tracked so a cancel can wake the transfer. The handle is reset first: its open
    // connection stays for the next request.
    bool prepare(const std::string& url) {
        if (!curl) curl = curl_easy_init();
        if (!curl) {
            engine::log("curl is null");
            return false;
        }
        curl_easy_reset(curl);
        const ImgZipGetter::Limits l = currentLimits();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        // A local folder of packs (the content package) is read through the same road.
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, isLocal(url) ? "file" : "http,https");
        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, l.connectSeconds);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, l.lowSpeedBytesPerSecond);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, l.lowSpeedSeconds);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETFUNCTION, &TransferContext::openSocket);
        curl_easy_setopt(curl, CURLOPT_OPENSOCKETDATA, this);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETFUNCTION, &TransferContext::closeSocket);
        curl_easy_setopt(curl, CURLOPT_CLOSESOCKETDATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &TransferContext::assetsManagerProgressFunc);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &TransferContext::headerLine);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        return true;
    }

    static size_t intoText(char* data, size_t size, size_t count, void* clientp) {
        auto* text = static_cast<std::string*>(clientp);
        if (text->size() + size * count > kMaxIndexBytes) return 0;
        text->append(data, size * count);
        return size * count;
    }

    // A small file read whole (the index): its body; nothing when the server has none (an answer of
    // 4xx) or when it could not be read (a transfer error, a cut or too slow a body, a server error).
    struct Text {
        std::optional<std::string> body;
        bool failed = false;
    };
    Text fetchText(const std::string& url) {
        if (!prepare(url)) return {std::nullopt, true};
        const ImgZipGetter::Limits l = currentLimits();
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, l.connectSeconds + l.lowSpeedSeconds);
        std::string text;
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TransferContext::intoText);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, &text);
        const CURLcode result = curl_easy_perform(curl);
        long status = 0;
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
        // A local folder answers without a status.
        if (result == CURLE_OK && (status == 200 || isLocal(url))) return {text, false};
        // No index: the server says so (4xx), or nothing answered at all (the packs' own requests
        // then fail alike), or a local folder has none. Begun and then cut, stalled or refused by the
        // server: failed.
        const bool absent = isLocal(url) || (result == CURLE_OK ? status >= 400 && status < 500
                                                                : status == 0 && text.empty());
        if (absent) {
            engine::log("ImgZipGetter: no index at %s (%d, status %ld)", url.c_str(), int(result), status);
        } else {
            engine::logWarning("ImgZipGetter: the index could not be read at %s (%d %s, status %ld)",
                               url.c_str(), int(result), curl_easy_strerror(result), status);
        }
        return {std::nullopt, !absent};
    }

    // The size probe: the length the server announces, or -1 (failed request or no length).
    curl_off_t probeLength(const std::string& url) {
        if (!prepare(url)) return -1;
        const ImgZipGetter::Limits l = currentLimits();
        // Headers only: a server that never answers them ends at the time-out too.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, l.connectSeconds + l.lowSpeedSeconds);
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &discardBody);
        curl_off_t length = -1;
        const CURLcode result = curl_easy_perform(curl);
        if (result == CURLE_OK) {
            curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
        } else {
            engine::logWarning("ImgZipGetter: size probe failed (%d %s)", int(result),
                               curl_easy_strerror(result));
        }
        return length;
    }

    // The transfer into `file`, from `resumedFrom` on when it is not 0; the libcurl result. A
    // transfer that cannot average the minimum rate over its length ends at its deadline.
    CURLcode transfer(const std::string& url) {
        if (!prepare(url)) return CURLE_FAILED_INIT;
        const ImgZipGetter::Limits l = currentLimits();
        const long deadline =
            l.graceSeconds + long((expected - resumedFrom) / std::max(1L, l.minAverageBytesPerSecond));
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, deadline);
        curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TransferContext::download_thread_runnable_callback);
        curl_slist* headers = nullptr;
        if (resumedFrom > 0) {
            // Only the rest, and only from the same file: a changed one comes whole.
            const std::string range = std::to_string((long long)resumedFrom) + "-";
            curl_easy_setopt(curl, CURLOPT_RANGE, range.c_str());
            headers = curl_slist_append(headers, ("If-Range: " + validator).c_str());
            curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
        }
        const CURLcode result = curl_easy_perform(curl);
        curl_slist_free_all(headers);
        if (result == CURLE_OPERATION_TIMEDOUT)
            engine::log("ImgZipGetter: %s is too slow to finish in %ld s", url.c_str(), deadline);
        return result;
    }
};

TransferContext* ImgZipGetter::newTransferContext(ImgZipGetter* getter) {
    auto* context = new TransferContext;
    context->getter = getter;
    return context;
}

void ImgZipGetter::deleteTransferContext(TransferContext* context) {
    delete context;
}

ImgZipGetter::IndexRead ImgZipGetter::readIndexOnce(TransferContext& context) {
    // One worker reads it; the others wait here and find it read.
    std::lock_guard<std::mutex> reading(indexReadMutex);
    std::string url;
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        if (indexState != IndexState::Unread || indexUrl.empty()) return IndexRead::kReady;
        url = indexUrl;
    }
    const TransferContext::Text text = context.fetchText(url);
    if (cancelled) return IndexRead::kCancelled;
    // Begun and then failed is not "no index": unread, it is asked for again by the next pack, and
    // the packs it would check wait rather than go in unchecked.
    if (text.failed) return IndexRead::kFailed;
    std::optional<PackIndex> read = text.body ? parseIndex(*text.body) : std::nullopt;
    if (text.body && !read) engine::log("ImgZipGetter: %s is not an index of packs; ignored", url.c_str());
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        indexState = read ? IndexState::Read : IndexState::Absent;
        index = read ? std::move(*read) : PackIndex();
        if (read) engine::log("ImgZipGetter: the server's index lists %zu packs", index.size());
    }
    helper->sendMessage({kMessageIndex, 0});
    return IndexRead::kReady;
}

bool ImgZipGetter::checkIndex() {
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        if (indexState != IndexState::Unread || indexUrl.empty()) return false;
    }
    startWorkers();
    packs.askIndex();
    return true;
}

// What an earlier, cut transfer of the same pack left: its bytes and the validator the server gave
// them. Nothing without a validator (the server could not tell a changed file from the same one).
namespace {
curl_off_t keptPart(const std::string& part, std::string& validator) {
    const std::optional<std::string> kept = pack_storage::keptValidator(part);
    const uint64_t size = pack_storage::keptBytes(part);
    if (!kept || size == 0) return 0;
    validator = *kept;
    return curl_off_t(size);
}
// The digest of a resumed transfer starts with the bytes kept from the earlier try.
void hashKept(const std::string& part, curl_off_t bytes, engine::Sha256& digest) {
    const int fd = ::open(part.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    std::vector<char> chunk(1 << 16);
    for (curl_off_t left = bytes; fd >= 0 && left > 0;) {
        const ssize_t n = ::read(fd, chunk.data(), std::size_t(std::min<curl_off_t>(left, 1 << 16)));
        if (n <= 0) break;
        digest.update(chunk.data(), std::size_t(n));
        left -= curl_off_t(n);
    }
    if (fd >= 0) ::close(fd);
}
}  // namespace

std::optional<ImgZipGetter::Message> ImgZipGetter::DownloadThreadRunnable(const PackQueue::Job& job,
                                                                          const std::string& destination,
                                                                          TransferContext& context,
                                                                          std::string& listedDigest,
                                                                          std::string& zipBytes) {
    const std::string& url = job.pack.address;
    const Message failed{kMessageError, kErrorCodeNetwork};
    const std::string folder = engine::FileUtils::directoryOf(destination);
    engine::log("director = %s", folder.c_str());
    // Real folders all the way down from the storage folder: never through a link out of it.
    const std::string storage = destination.substr(0, destination.size() - job.pack.path.size());
    const bool below = !storage.empty() && destination.ends_with(job.pack.path);
    if (!(below ? pack_storage::makeRealFolders(storage, folder.substr(storage.size()))
                : createDirectory(folder))) {
        engine::log("ImgZipGetter: can not create folder %s", folder.c_str());
        return failed;
    }
    engine::log("url = %s", url.c_str());
    engine::log("GetTotalFileLenth");
    context.beginJob(job.seq);
    switch (readIndexOnce(context)) {
        case IndexRead::kCancelled:
            return std::nullopt;
        case IndexRead::kFailed:
            engine::log("ImgZipGetter: %s waits for the server's index", url.c_str());
            return failed;
        case IndexRead::kReady:
            break;
    }
    std::optional<IndexedPack> listed;
    {
        const std::string key = indexKey(url);
        std::lock_guard<std::mutex> lock(indexMutex);
        if (auto it = index.find(key); it != index.end()) listed = it->second;
        context.hashing = listed.has_value();
    }
    // A quit may have left the whole pack waiting for its unpacking: what the index lists is not
    // fetched again.
    if (listed && pack_storage::zipMatches(destination, listed->size, listed->sha256)) {
        engine::log("ImgZipGetter: %s is on the device as the index lists it; not fetched again",
                    destination.c_str());
        listedDigest = listed->sha256;
        return Message{job.unzip ? kMessageUnzip : kMessageSucceed, 0};
    }
    const curl_off_t length = context.probeLength(url);
    if (cancelled) return std::nullopt;
    if (length < 0) {
        engine::log("get length fail");
        return failed;
    }
    engine::log("downloadFileLenth = %f", double(length));
    const Limits l = currentLimits();
    if (uint64_t(length) > l.maxPackBytes) {
        engine::log("ImgZipGetter: %s announces %lld bytes, more than any pack (%llu); refused", url.c_str(),
                    (long long)length, (unsigned long long)l.maxPackBytes);
        return failed;
    }

    // A pack to unpack arrives in memory and is unpacked from there: it is not written and read back.
    // A pack kept as a zip goes to a side file that takes the zip's name only once it is complete.
    // What a cut transfer left in the side file is taken up again when the server's file is still
    // the same; a transfer in memory that is cut leaves its bytes there for the next try.
    const std::string part = destination + pack_storage::kPartSuffix;
    const std::string validatorFile = part + pack_storage::kValidatorSuffix;
    const std::string probed = context.validator;
    std::string kept;
    const curl_off_t have = keptPart(part, kept);
    // A local file is read whole again: there is no range to trust nor a network to spare.
    const bool local = isLocal(url);
    const bool resume = !local && have > 0 && have < length && !probed.empty() && kept == probed;
    context.resumedFrom = resume ? have : 0;
    context.written = context.resumedFrom;
    context.validator = resume ? kept : probed;
    context.expected = length;
    engine::FileUtils::removeWithoutFollowing(validatorFile);
    bool resumed = resume;
    zipBytes.clear();
    if (job.unzip) {
        zipBytes.reserve(std::size_t(length));
        if (resume && !pack_storage::readSideFile(part, uint64_t(have), zipBytes)) {
            engine::log("ImgZipGetter: %s can not be resumed; starting over", part.c_str());
            zipBytes.clear();
            resumed = false;
        }
        context.memory = &zipBytes;
    } else {
        context.file = pack_storage::openSideFile(part, resumed);
        if (!context.file) {
            engine::log("can not open destination file %s: %s", part.c_str(), std::strerror(errno));
            return failed;
        }
    }
    if (resume && !resumed) {
        context.resumedFrom = context.written = 0;
        context.validator = probed;
    }
    context.receiving = true;
    if (resumed) {
        engine::log("ImgZipGetter: resuming %s at %lld bytes", url.c_str(), (long long)have);
        if (context.hashing) {
            if (context.memory)
                context.digest.update(zipBytes.data(), zipBytes.size());
            else
                hashKept(part, have, context.digest);
        }
    }
    const CURLcode result = context.transfer(url);
    bool closed = true;
    if (context.file) closed = std::fflush(context.file) == 0 && std::fclose(context.file) == 0;
    context.file = nullptr;
    context.memory = nullptr;
    context.receiving = false;
    bool complete = false;
    const char* refusal = nullptr;
    if (cancelled) {
        // Kept for the next start when it can be resumed there.
    } else if (result != CURLE_OK) {
        engine::logWarning("联网超时 %i", int(result));
    } else if (!closed) {
        engine::log("ImgZipGetter: can not write %s: %s", part.c_str(), std::strerror(errno));
    } else if (context.written != length) {
        engine::log("ImgZipGetter: %s gave %lld of %lld bytes", url.c_str(), (long long)context.written,
                    (long long)length);
    } else if ((refusal = indexRefusal(url, context.digest.hexDigest(), length, listedDigest))) {
        engine::log("ImgZipGetter: %s is refused: %s", url.c_str(), refusal);
    } else if (job.unzip) {
        // Whole and checked, in memory: what an earlier try left beside the zip has served.
        engine::FileUtils::removeWithoutFollowing(part);
        complete = true;
    } else if (!engine::FileUtils::removeWithoutFollowing(destination) ||
               std::rename(part.c_str(), destination.c_str()) != 0) {
        engine::log("ImgZipGetter: can not move %s into place: %s", part.c_str(), std::strerror(errno));
    } else {
        complete = true;
    }
    if (!complete) {
        // Only a validator the next try would take back is kept, with the bytes it stands for.
        bool resumable = !local && closed && !refusal && !context.refused && context.written > 0 &&
                         context.written < length && pack_storage::isValidator(context.validator);
        if (resumable && job.unzip) resumable = pack_storage::writeSideFile(part, zipBytes);
        resumable = resumable && engine::FileUtils::writeFileAtomically(validatorFile, context.validator);
        if (!resumable) engine::FileUtils::removeWithoutFollowing(part);
        zipBytes.clear();
        if (cancelled) return std::nullopt;
        // A pack that arrived whole but is not the one the index lists: damaged, not a network fault.
        return refusal ? Message{kMessageError, kErrorCodeUncompress} : failed;
    }
    engine::log("CURLE_OK");
    engine::log("下载完成");
    return Message{job.unzip ? kMessageUnzip : kMessageSucceed, 0};
}
