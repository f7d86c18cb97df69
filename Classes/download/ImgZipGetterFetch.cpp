// The zip downloader's transport in a web page: the browser's fetch (emscripten_fetch) from the
// page's origin instead of libcurl on a worker thread. The callbacks arrive on the main thread
// between frames; the body is checked (length, the index's size and SHA-256) and written whole to
// "<zip>.part", then renamed, as the desktop transfer does; the unpacking runs on the main thread,
// one pack at a time, and counts once the browser's storage (IndexedDB) has taken it.
#if defined(__EMSCRIPTEN__)

#include <emscripten.h>
#include <emscripten/fetch.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "download/ImgZipGetter.h"
#include "download/PackRecord.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/sha256.h"
#include "engine/zip_reader.h"

namespace {

// The index of 71 packs is 8 kB.
constexpr uint64_t kMaxIndexBytes = 1 << 20;

enum class FetchKind { Index, Pack };

// One request in flight. It owns itself until its last callback: a request the getter gave up on
// (cancelled, or the getter ended) still finishes in the browser and is dropped then.
struct FetchRequest {
    ImgZipGetter* getter = nullptr;  // null once abandoned
    FetchKind kind = FetchKind::Pack;
    std::string url, destination;
    bool tooLarge = false;
    // The watchdog's view, in real milliseconds: when it began, the bytes so far, the last second it
    // measured, and the last time the transfer ran faster than the low-speed limit.
    double startedAt = 0, tickAt = 0, fastAt = 0;
    uint64_t bytes = 0, tickBytes = 0, total = 0;
};

}  // namespace

// The browser's side of a transfer, reachable from the static callbacks.
struct TransferContext {
    static void start(ImgZipGetter* getter, FetchKind kind, const std::string& url,
                      const std::string& destination) {
        auto* request = new FetchRequest{getter, kind, url, destination};
        emscripten_fetch_attr_t attr;
        emscripten_fetch_attr_init(&attr);
        std::strcpy(attr.requestMethod, "GET");
        attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
        attr.userData = request;
        attr.onsuccess = &TransferContext::succeeded;
        attr.onerror = &TransferContext::failed;
        attr.onprogress = &TransferContext::progressed;
        // A transfer must average the desktop's slowest accepted rate over its length after the grace.
        const ImgZipGetter::Limits l = ImgZipGetter::getLimits();
        attr.timeoutMSecs =
            unsigned((l.graceSeconds + long(l.maxPackBytes / uint64_t(l.minAverageBytesPerSecond))) * 1000);
        getter->activeFetch = request;
        request->startedAt = request->tickAt = request->fastAt = emscripten_get_now();
        engine::Director::shared()->getScheduler()->schedule(
            [request](float) { watch(request); }, static_cast<const void*>(request), "watchdog", 1.0f);
        emscripten_fetch(&attr, url.c_str());
    }

    // The desktop's limits, which the browser's fetch does not know: a transfer slower than the
    // low-speed limit over its stretch, one that cannot average the minimum rate over its length
    // after the grace, or an index that does not come in time ends as a network error. The request
    // itself finishes in the browser and is dropped then.
    static void watch(FetchRequest* request) {
        ImgZipGetter* getter = request->getter;
        if (!getter) return;
        const ImgZipGetter::Limits l = ImgZipGetter::getLimits();
        const double now = emscripten_get_now(), seconds = (now - request->startedAt) / 1000;
        const char* why = nullptr;
        if (request->kind == FetchKind::Index) {
            if (seconds > double(l.connectSeconds + l.lowSpeedSeconds)) why = "no answer in time";
        } else if (now - request->tickAt >= 1000) {
            const double rate = double(request->bytes - request->tickBytes) * 1000 / (now - request->tickAt);
            if (rate >= double(l.lowSpeedBytesPerSecond)) request->fastAt = now;
            request->tickAt = now;
            request->tickBytes = request->bytes;
            if (now - request->fastAt >= 1000.0 * double(l.lowSpeedSeconds))
                why = "slower than the low-speed limit";
        }
        if (!why && request->kind == FetchKind::Pack && request->total > 0 &&
            seconds > double(l.graceSeconds) +
                          double(request->total) / double(std::max(1L, l.minAverageBytesPerSecond)))
            why = "too slow to finish in time";
        if (!why) return;
        engine::log("ImgZipGetter: %s: %s; given up", request->url.c_str(), why);
        engine::Director::shared()->getScheduler()->unschedule("watchdog", request);
        request->getter = nullptr;
        getter->activeFetch = nullptr;
        if (request->kind == FetchKind::Index)
            getter->indexArrived(nullptr, 0);
        else
            getter->transferEnded(ImgZipGetter::Message{ImgZipGetter::kMessageError, kErrorCodeNetwork});
    }

    static void progressed(emscripten_fetch_t* fetch) {
        auto* request = static_cast<FetchRequest*>(fetch->userData);
        ImgZipGetter* getter = request->getter;
        if (!getter || request->kind != FetchKind::Pack) return;
        const uint64_t total = fetch->totalBytes, have = fetch->dataOffset + fetch->numBytes;
        request->bytes = have;
        request->total = total;
        if (total > ImgZipGetter::getLimits().maxPackBytes) request->tooLarge = true;
        // Only while bytes are still to come: the pack is not in before its unpacking succeeded.
        if (total == 0 || have == 0 || have >= total) return;
        const int percent = int(have * 100 / total);
        if (getter->helper->comparePercent(percent))
            getter->helper->sendMessage({ImgZipGetter::kMessageProgress, percent});
    }

    static void succeeded(emscripten_fetch_t* fetch) {
        finished(fetch, fetch->status == 200 || fetch->status == 0);
    }
    static void failed(emscripten_fetch_t* fetch) { finished(fetch, false); }

    static void finished(emscripten_fetch_t* fetch, bool ok) {
        std::unique_ptr<FetchRequest> request(static_cast<FetchRequest*>(fetch->userData));
        engine::Director::shared()->getScheduler()->unschedule("watchdog", request.get());
        ImgZipGetter* getter = request->getter;
        const std::string body = ok ? std::string(fetch->data, std::size_t(fetch->numBytes)) : std::string();
        const unsigned short status = fetch->status;
        emscripten_fetch_close(fetch);
        if (!getter) return;
        getter->activeFetch = nullptr;
        if (request->kind == FetchKind::Index) {
            getter->indexArrived(ok && body.size() <= kMaxIndexBytes ? &body : nullptr, status);
            return;
        }
        if (!ok || request->tooLarge) {
            if (request->tooLarge)
                engine::log("ImgZipGetter: %s is larger than any pack; refused", request->url.c_str());
            else
                engine::logWarning("联网超时 %i", int(status));
            getter->transferEnded(ImgZipGetter::Message{ImgZipGetter::kMessageError, kErrorCodeNetwork});
            return;
        }
        getter->transferEnded(getter->keepPack(request->url, request->destination, body));
    }
};

void ImgZipGetter::initTransfers() {}

void ImgZipGetter::stopWorkers() {
    // A request in flight finishes in the browser and is dropped; an unpacking waiting for its turn
    // or for the storage is forgotten, as the desktop's cancelled workers are.
    if (activeFetch) static_cast<FetchRequest*>(activeFetch)->getter = nullptr;
    activeFetch = nullptr;
    transferRunning = false;
    runningWorkers = 0;
    pendingUnzips.clear();
    unzipRunning = false;
    ++unzipGeneration;
    helper->clear();
}

void ImgZipGetter::cancelSocket() {}

bool ImgZipGetter::checkIndex() {
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        if (indexState != IndexState::Unread || indexUrl.empty()) return false;
    }
    if (runningWorkers > 0) return false;
    ++runningWorkers;
    transferRunning = true;
    indexThenPack = false;
    TransferContext::start(this, FetchKind::Index, indexUrl, "");
    return true;
}

void ImgZipGetter::download(PackRequest request, bool unzip) {
    if (transferRunning) {
        engine::log("ImgZipGetter: the download of %s is cancelled for %s", storagePath.c_str(),
                    request.address.c_str());
        stopWorkers();
    }
    unzipStarted = false;
    pack = std::move(request);
    pack.sha256.clear();
    storagePath = getDownloadParentPath(pack.path);
    unzipAfterDownload = unzip;
    // The required file is named from the storage folder; the unpacker wants it from the zip's.
    const std::string zipFolder = engine::FileUtils::directoryOf(pack.path);
    requiredFile.clear();
    if (pack.probe.starts_with(zipFolder) && pack.probe.size() > zipFolder.size())
        requiredFile = pack.probe.substr(zipFolder.size());
    else if (!pack.probe.empty())
        engine::log("ImgZipGetter: %s is not beside %s; not required", pack.probe.c_str(), pack.path.c_str());
    helper->resetPercent();
    ++runningWorkers;
    transferRunning = true;
    const std::string folder = engine::FileUtils::directoryOf(storagePath);
    engine::log("director = %s", folder.c_str());
    if (!createDirectory(folder)) {
        engine::log("ImgZipGetter: can not create folder %s", folder.c_str());
        transferEnded(Message{kMessageError, kErrorCodeNetwork});
    } else {
        engine::log("url = %s", pack.address.c_str());
        bool indexFirst = false;
        {
            std::lock_guard<std::mutex> lock(indexMutex);
            indexFirst = indexState == IndexState::Unread && !indexUrl.empty();
        }
        indexThenPack = indexFirst;
        if (indexFirst)
            TransferContext::start(this, FetchKind::Index, indexUrl, "");
        else
            TransferContext::start(this, FetchKind::Pack, pack.address, storagePath);
    }
    engine::log("errCode = %d", 0);
}

void ImgZipGetter::indexArrived(const std::string* text, int status) {
    std::optional<PackIndex> read = text ? parseIndex(*text) : std::nullopt;
    if (text && !read) engine::log("ImgZipGetter: %s is not an index of packs; ignored", indexUrl.c_str());
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        indexState = read ? IndexState::Read : IndexState::Absent;
        index = read ? std::move(*read) : PackIndex();
        if (read) engine::log("ImgZipGetter: the server's index lists %zu packs", index.size());
    }
    helper->sendMessage({kMessageIndex, 0});
    if (!indexThenPack) {
        transferRunning = false;
        --runningWorkers;
        return;
    }
    indexThenPack = false;
    engine::log("GetTotalFileLenth");
    TransferContext::start(this, FetchKind::Pack, pack.address, storagePath);
}

std::optional<ImgZipGetter::Message> ImgZipGetter::keepPack(const std::string& url,
                                                            const std::string& destination,
                                                            const std::string& body) {
    const Message failed{kMessageError, kErrorCodeNetwork};
    engine::log("downloadFileLenth = %f", double(body.size()));
    if (uint64_t(body.size()) > getLimits().maxPackBytes) {
        engine::log("ImgZipGetter: %s gave %zu bytes, more than any pack; refused", url.c_str(), body.size());
        return failed;
    }
    if (const char* refusal = indexRefusal(url, engine::Sha256::ofBytes(body), (long long)body.size())) {
        engine::log("ImgZipGetter: %s is refused: %s", url.c_str(), refusal);
        // A pack that arrived whole but is not the one the index lists: damaged, not a network fault.
        return Message{kMessageError, kErrorCodeUncompress};
    }
    const std::string part = destination + ".part";
    if (!engine::FileUtils::writeFileAtomically(part, body)) {
        engine::log("can not open destination file %s: %s", part.c_str(), std::strerror(errno));
        std::remove(part.c_str());
        return failed;
    }
    if (std::rename(part.c_str(), destination.c_str()) != 0) {
        engine::log("ImgZipGetter: can not move %s into place: %s", part.c_str(), std::strerror(errno));
        std::remove(part.c_str());
        return failed;
    }
    engine::log("CURLE_OK");
    engine::log("下载完成");
    return Message{unzipAfterDownload ? kMessageUnzip : kMessageSucceed, 0};
}

void ImgZipGetter::transferEnded(std::optional<Message> outcome) {
    transferRunning = false;
    finishWorker(outcome);
}

namespace {

// An unpacked pack waiting for the browser's storage to take it: what it added, to take it out
// again when the storage refuses (full), and the record of packs as it was before.
struct KeepRequest {
    engine::RefPtr<ImgZipGetter> getter;
    std::string zipPath;
    std::vector<std::string> added;  // new top-level items of the pack's folder
    std::optional<std::string> record;
    unsigned long generation = 0;
};
std::map<int, KeepRequest> keepRequests;
int nextKeepTicket = 1;

// Writes the storage through to IndexedDB now; answers florimo_storage_kept(ticket, ok) once done.
EM_JS(void, keepStorage, (int ticket),
      { Module.florimoSyncNow(function(ok) { Module._florimo_storage_kept(ticket, ok ? 1 : 0); }); });

// The top-level names of the pack's folder that the zip brings and the folder does not have yet.
std::vector<std::string> freshItems(const ImgZipGetter::UnzipArgs& args) {
    std::vector<std::string> fresh;
    engine::ZipReader zip;
    unsigned long count = 0;
    if (!zip.open(args.zipPath) || !zip.readGlobalInfo(count) || !zip.goToFirstEntry()) return fresh;
    for (;;) {
        std::string name;
        uint64_t size = 0;
        if (!zip.currentEntryInfo(name, size)) break;
        const std::string top = name.substr(0, name.find('/'));
        std::error_code ec;
        if (!top.empty() && top != "." && top != ".." &&
            std::find(fresh.begin(), fresh.end(), top) == fresh.end() &&
            !std::filesystem::exists(std::filesystem::symlink_status(args.targetFolder + top, ec)))
            fresh.push_back(top);
        if (zip.goToNextEntry() != engine::ZipReader::Next::Moved) break;
    }
    return fresh;
}

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void florimo_storage_kept(int ticket, int ok) {
    ImgZipGetter::storageKept(ticket, ok != 0);
}

// The pack is in only once the browser's storage holds it: refused there (a full quota), it is
// taken out again, so the next start finds what it found before, and fails as a pack that could
// not be written.
void ImgZipGetter::storageKept(int ticket, bool ok) {
    auto found = keepRequests.find(ticket);
    if (found == keepRequests.end()) return;
    KeepRequest request = std::move(found->second);
    keepRequests.erase(found);
    ImgZipGetter* getter = request.getter.get();
    if (getter->unzipGeneration != request.generation || !getter->unzipRunning) return;
    if (ok) {
        getter->finishWorker(Message{kMessageUnpacked, 0});
        return;
    }
    engine::log("ImgZipGetter: the browser's storage refused %s (full); nothing of it is kept",
                request.zipPath.c_str());
    const std::string folder = engine::FileUtils::directoryOf(request.zipPath);
    std::error_code ec;
    for (const std::string& item : request.added) std::filesystem::remove_all(folder + item, ec);
    const std::string recordFile = getter->sdPath + PackRecord::kFileName;
    if (request.record)
        engine::FileUtils::writeFileAtomically(recordFile, *request.record);
    else
        std::filesystem::remove(recordFile, ec);
    engine::logWarning("解压ZIP文件失败");
    getter->finishWorker(Message{kMessageUnpackFailed, kErrorCodeUncompress});
}

// One pack at a time, unpacked on the main thread the frame after it was asked for, and reported
// once the browser's storage has taken it.
void ImgZipGetter::startUnzip(const UnzipArgs& args) {
    ++runningWorkers;
    unzipRunning = true;
    engine::RefPtr<ImgZipGetter> self(this);
    const unsigned long generation = ++unzipGeneration;
    engine::Director::shared()->getScheduler()->schedule(
        [self, args, generation](float) {
            if (self->unzipGeneration != generation || !self->unzipRunning) return;
            KeepRequest keep{self, args.zipPath, freshItems(args),
                             engine::FileUtils::shared()->readText(self->sdPath + PackRecord::kFileName),
                             generation};
            std::optional<Message> outcome = self->thr_fn(args);
            if (!outcome || outcome->kind != kMessageUnpacked) {
                self->finishWorker(outcome);
                return;
            }
            const int ticket = nextKeepTicket++;
            keepRequests[ticket] = std::move(keep);
            keepStorage(ticket);
        },
        static_cast<const void*>(this), "unzip" + std::to_string(generation), 0, 0);
}

#endif
