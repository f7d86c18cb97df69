// The zip downloader's transport in a web page: the browser's fetch (emscripten_fetch) from the
// page's origin instead of libcurl on a worker thread. The callbacks arrive on the main thread
// between frames; the body is checked (length, the index's size and SHA-256) and written whole to
// "<zip>.part", then renamed, as the desktop transfer does; the unpacking runs on the main thread,
// one pack at a time, a frame after the pack arrived.
#if defined(__EMSCRIPTEN__)

#include <emscripten/fetch.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "download/ImgZipGetter.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/scheduler.h"
#include "engine/sha256.h"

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
        emscripten_fetch(&attr, url.c_str());
    }

    static void progressed(emscripten_fetch_t* fetch) {
        auto* request = static_cast<FetchRequest*>(fetch->userData);
        ImgZipGetter* getter = request->getter;
        if (!getter || request->kind != FetchKind::Pack) return;
        const uint64_t total = fetch->totalBytes, have = fetch->dataOffset + fetch->numBytes;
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
            getter->transferEnded(ImgZipGetter::_Message{ImgZipGetter::kMessageError, kErrorCodeNetwork});
            return;
        }
        getter->transferEnded(getter->keepPack(request->url, request->destination, body));
    }
};

void ImgZipGetter::stopWorkers() {
    if (activeFetch) static_cast<FetchRequest*>(activeFetch)->getter = nullptr;
    activeFetch = nullptr;
    transferRunning = false;
    runningWorkers = 0;
    pendingUnzips.clear();
    unzipRunning = false;
    helper->clear();
}

void ImgZipGetter::checkIndex() {
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        if (indexState != IndexState::Unread || indexUrl.empty()) return;
    }
    if (runningWorkers > 0) return;
    ++runningWorkers;
    transferRunning = true;
    indexThenPack = false;
    TransferContext::start(this, FetchKind::Index, indexUrl, "");
}

void ImgZipGetter::download(std::string url, std::string relativePath, bool unzip, std::string required,
                            std::string name) {
    if (transferRunning) {
        engine::log("ImgZipGetter: the download of %s is cancelled for %s", storagePath.c_str(), url.c_str());
        const bool unpacking = unzipRunning;
        std::deque<UnzipArgs> waiting = pendingUnzips;
        stopWorkers();
        // The transfer is cancelled; unpackings already under way go on, as beside the desktop's.
        unzipRunning = unpacking;
        pendingUnzips = waiting;
    }
    unzipStarted = false;
    storagePath = getDownloadParentPath(relativePath);
    unzipAfterDownload = unzip;
    this->url = url;
    record = {"", relativePath, name, required};
    const std::string zipFolder = engine::FileUtils::directoryOf(relativePath);
    requiredFile.clear();
    if (required.starts_with(zipFolder) && required.size() > zipFolder.size())
        requiredFile = required.substr(zipFolder.size());
    else if (!required.empty())
        engine::log("ImgZipGetter: %s is not beside %s; not required", required.c_str(),
                    relativePath.c_str());
    helper->resetPercent();
    ++runningWorkers;
    transferRunning = true;
    const std::string folder = engine::FileUtils::directoryOf(storagePath);
    engine::log("director = %s", folder.c_str());
    if (!createDirectory(folder)) {
        engine::log("ImgZipGetter: can not create folder %s", folder.c_str());
        transferEnded(_Message{kMessageError, kErrorCodeNetwork});
    } else {
        engine::log("url = %s", url.c_str());
        bool indexFirst = false;
        {
            std::lock_guard<std::mutex> lock(indexMutex);
            indexFirst = indexState == IndexState::Unread && !indexUrl.empty();
        }
        indexThenPack = indexFirst;
        if (indexFirst)
            TransferContext::start(this, FetchKind::Index, indexUrl, "");
        else
            TransferContext::start(this, FetchKind::Pack, url, storagePath);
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
    TransferContext::start(this, FetchKind::Pack, url, storagePath);
}

std::optional<ImgZipGetter::_Message> ImgZipGetter::keepPack(const std::string& url,
                                                             const std::string& destination,
                                                             const std::string& body) {
    const _Message failed{kMessageError, kErrorCodeNetwork};
    engine::log("downloadFileLenth = %f", double(body.size()));
    if (uint64_t(body.size()) > getLimits().maxPackBytes) {
        engine::log("ImgZipGetter: %s gave %zu bytes, more than any pack; refused", url.c_str(), body.size());
        return failed;
    }
    if (const char* refusal = indexRefusal(url, engine::Sha256::ofBytes(body), (long long)body.size())) {
        engine::log("ImgZipGetter: %s is refused: %s", url.c_str(), refusal);
        // A pack that arrived whole but is not the one the index lists: damaged, not a network fault.
        return _Message{kMessageError, kErrorCodeUncompress};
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
    return _Message{unzipAfterDownload ? kMessageUnzip : kMessageSucceed, 0};
}

void ImgZipGetter::transferEnded(std::optional<_Message> outcome) {
    transferRunning = false;
    finishWorker(outcome);
}

// The unpacking of one pack at a time, each on a frame of its own (the frame after it was asked
// for), so a pack's arrival and its unpacking never share a frame.
void ImgZipGetter::startUnzip(const UnzipArgs& args) {
    ++runningWorkers;
    unzipRunning = true;
    engine::RefPtr<ImgZipGetter> self(this);
    auto* scheduler = engine::Director::shared()->getScheduler();
    const unsigned long generation = ++unzipGeneration;
    scheduler->schedule(
        [self, args, generation](float) {
            if (self->unzipGeneration != generation || !self->unzipRunning) return;
            self->finishWorker(self->thr_fn(args));
        },
        static_cast<const void*>(this), "unzip" + std::to_string(generation), 0, 0);
}

#endif
