// The zip downloader's transport in a web page: the browser's fetch (emscripten_fetch) from the
// page's origin instead of libcurl on the getter's workers. No thread can start there, so the main
// thread takes the jobs from the queue, one at a time: the callbacks arrive on it between frames;
// the body is checked in memory (length, the index's size and SHA-256) and unpacked from there, as
// the desktop's workers do (a zip kept whole is written to "<zip>.part", then renamed); the
// unpacking runs on the main thread from the frame after, a few milliseconds of each frame, so the
// page keeps drawing, and counts once the browser's storage (IndexedDB) has taken it. Its end is
// told through the pump, as a worker's is.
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
#include <utility>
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
            getter->jobEnded(ImgZipGetter::Message{ImgZipGetter::kMessageError, kErrorCodeNetwork});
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
        if (total == 0 || have == 0 || have >= total || !getter->webJob) return;
        const int percent = int(have * 100 / total);
        const uint64_t seq = getter->webJob->seq;
        if (getter->helper->comparePercent(percent, seq))
            getter->helper->sendMessage({ImgZipGetter::kMessageProgress, percent, seq});
    }

    static void succeeded(emscripten_fetch_t* fetch) {
        finished(fetch, fetch->status == 200 || fetch->status == 0);
    }
    static void failed(emscripten_fetch_t* fetch) { finished(fetch, false); }

    static void finished(emscripten_fetch_t* fetch, bool ok) {
        std::unique_ptr<FetchRequest> request(static_cast<FetchRequest*>(fetch->userData));
        engine::Director::shared()->getScheduler()->unschedule("watchdog", request.get());
        ImgZipGetter* getter = request->getter;
        std::string body = ok ? std::string(fetch->data, std::size_t(fetch->numBytes)) : std::string();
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
            getter->jobEnded(ImgZipGetter::Message{ImgZipGetter::kMessageError, kErrorCodeNetwork});
            return;
        }
        getter->jobEnded(getter->keepPack(std::move(body)));
    }
};

void ImgZipGetter::initTransfers() {}

void ImgZipGetter::startWorkers() {}

void ImgZipGetter::stopWorkers() {
    // A request in flight finishes in the browser and is dropped; an unpacking waiting for its turn
    // or for the storage is forgotten, as the desktop's cancelled workers are.
    if (activeFetch) static_cast<FetchRequest*>(activeFetch)->getter = nullptr;
    activeFetch = nullptr;
    ++unzipGeneration;
    dropUnpacking();
    if (webJob) packs.workerDone();
    webJob.reset();
    packs.close();
    writeRecord();
    helper->clear();
}

void ImgZipGetter::cancel() {
    if (activeFetch) static_cast<FetchRequest*>(activeFetch)->getter = nullptr;
    activeFetch = nullptr;
    ++unzipGeneration;
    dropUnpacking();
    packs.halt();
    if (webJob) packs.workerDone();
    webJob.reset();
    writeRecord();
    packs.requeueUnderWay();
    helper->clear();
}

void ImgZipGetter::cancelSocket() {}

bool ImgZipGetter::checkIndex() {
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        if (indexState != IndexState::Unread || indexUrl.empty()) return false;
    }
    packs.askIndex();
    startNextFetch();
    return true;
}

void ImgZipGetter::startNextFetch() {
    if (webJob) return;
    std::optional<PackQueue::Job> job = packs.tryNext();
    if (!job) return;
    webJob = job;
    std::string url;
    bool indexFirst = false;
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        url = indexUrl;
        indexFirst = indexState == IndexState::Unread && !indexUrl.empty();
    }
    if (job->seq == 0) {  // the index alone
        indexThenPack = false;
        TransferContext::start(this, FetchKind::Index, url, "");
        return;
    }
    helper->sendMessage({kMessageStarted, 0, job->seq});
    const std::string destination = storageFolder + job->pack.path;
    const std::string folder = engine::FileUtils::directoryOf(destination);
    engine::log("director = %s", folder.c_str());
    if (!createDirectory(folder)) {
        engine::log("ImgZipGetter: can not create folder %s", folder.c_str());
        jobEnded(Message{kMessageError, kErrorCodeNetwork});
        return;
    }
    engine::log("url = %s", job->pack.address.c_str());
    indexThenPack = indexFirst;
    if (indexFirst)
        TransferContext::start(this, FetchKind::Index, url, "");
    else
        TransferContext::start(this, FetchKind::Pack, job->pack.address, destination);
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
    if (!webJob) return;
    if (!indexThenPack) {  // the index alone
        webJob.reset();
        packs.workerDone();
        startNextFetch();
        return;
    }
    indexThenPack = false;
    engine::log("GetTotalFileLenth");
    TransferContext::start(this, FetchKind::Pack, webJob->pack.address, storageFolder + webJob->pack.path);
}

std::optional<ImgZipGetter::Message> ImgZipGetter::keepPack(std::string body) {
    const Message failed{kMessageError, kErrorCodeNetwork};
    if (!webJob) return std::nullopt;
    const std::string& url = webJob->pack.address;
    const std::string destination = storageFolder + webJob->pack.path;
    engine::log("downloadFileLenth = %f", double(body.size()));
    if (uint64_t(body.size()) > getLimits().maxPackBytes) {
        engine::log("ImgZipGetter: %s gave %zu bytes, more than any pack; refused", url.c_str(), body.size());
        return failed;
    }
    webDigest.clear();
    if (const char* refusal =
            indexRefusal(url, engine::Sha256::ofBytes(body), (long long)body.size(), webDigest)) {
        engine::log("ImgZipGetter: %s is refused: %s", url.c_str(), refusal);
        // A pack that arrived whole but is not the one the index lists: damaged, not a network fault.
        return Message{kMessageError, kErrorCodeUncompress};
    }
    if (webJob->unzip) {
        // Unpacked from memory: its zip is never written.
        webZip = std::move(body);
    } else {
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
    }
    engine::log("CURLE_OK");
    engine::log("下载完成");
    return Message{webJob->unzip ? kMessageUnzip : kMessageSucceed, 0};
}

void ImgZipGetter::jobEnded(std::optional<Message> outcome) {
    if (!webJob) return;
    if (outcome && (outcome->kind == kMessageUnzip || outcome->kind == kMessageSucceed))
        packs.transferEnded(webJob->seq, webDigest);
    if (outcome && outcome->kind == kMessageUnzip) {
        helper->sendMessage({kMessageUnzip, 0, webJob->seq});
        unpackJob();
        return;
    }
    const uint64_t seq = webJob->seq;
    webJob.reset();
    webZip.clear();
    webUnpack.reset();
    packs.workerDone();
    if (outcome) {
        // A failure stops the queue: the packs behind it wait for the next start.
        if (outcome->kind == kMessageError || outcome->kind == kMessageUnpackFailed) packs.halt();
        outcome->seq = seq;
        helper->sendMessage(*outcome);
    }
    startNextFetch();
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
    const bool opened = args.zipBytes
                            ? zip.openMemory(args.zipBytes->data(), args.zipBytes->size(), args.zipPath)
                            : zip.open(args.zipPath);
    if (!opened || !zip.readGlobalInfo(count) || !zip.goToFirstEntry()) return fresh;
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
    if (getter->unzipGeneration != request.generation || !getter->webJob) return;
    if (ok) {
        getter->jobEnded(Message{kMessageUnpacked, 0});
        return;
    }
    engine::log("ImgZipGetter: the browser's storage refused %s (full); nothing of it is kept",
                request.zipPath.c_str());
    const std::string folder = engine::FileUtils::directoryOf(request.zipPath);
    std::error_code ec;
    for (const std::string& item : request.added) std::filesystem::remove_all(folder + item, ec);
    const std::string recordFile = getter->storageFolder + PackRecord::kFileName;
    if (request.record)
        engine::FileUtils::writeFileAtomically(recordFile, *request.record);
    else
        std::filesystem::remove(recordFile, ec);
    engine::logWarning("解压ZIP文件失败");
    getter->jobEnded(Message{kMessageUnpackFailed, kErrorCodeUncompress});
}

// The unpacking of the job's pack, with what it needs beside it: its zip, as it arrived, and what
// the storage needs to take it out again.
struct ImgZipGetter::WebUnpack {
    std::string zipBytes;
    UnzipArgs args;
    KeepRequest keep;
    std::unique_ptr<Unpacking> unpacking;  // last: it refers to the two above
};

namespace {
// Of each frame, the unpacking takes this much (at least one entry or block): the page keeps
// drawing the overlay while a large pack unpacks.
constexpr double kUnpackSliceSeconds = 0.004;
// Larger entries are copied a block at a time, so no single one holds a frame up.
constexpr uint64_t kWholeEntryBytesInAFrame = 1 << 20;
constexpr const char* kUnpackKey = "unzip";
}  // namespace

// The job's pack, unpacked on the main thread from the frame after it arrived, a slice a frame, and
// ended once the browser's storage has taken it.
void ImgZipGetter::unpackJob() {
    const unsigned long generation = ++unzipGeneration;
    const std::string zip = storageFolder + webJob->pack.path;
    engine::log("==>toUnZip isLoadComplent = %d", 1);
    engine::log("savePath = %s", engine::FileUtils::directoryOf(zip).c_str());
    engine::log("toUnZip storagePath = %s", zip.c_str());
    auto unpack = std::make_shared<WebUnpack>();
    unpack->zipBytes = std::move(webZip);
    webZip.clear();
    unpack->args = unzipArgsOf(*webJob, zip, webDigest, unpack->zipBytes);
    // Its getter is set once it waits for the storage: held here, it would keep the getter alive.
    unpack->keep =
        KeepRequest{nullptr, zip, freshItems(unpack->args),
                    engine::FileUtils::shared()->readText(storageFolder + PackRecord::kFileName), generation};
    unpack->unpacking = std::make_unique<Unpacking>(unpack->args, kWholeEntryBytesInAFrame);
    webUnpack = std::move(unpack);
    engine::Director::shared()->getScheduler()->schedule(
        [this, generation](float) { unpackSlice(generation); }, static_cast<const void*>(this), kUnpackKey,
        0);
}

void ImgZipGetter::unpackSlice(unsigned long generation) {
    if (unzipGeneration != generation || !webJob || !webUnpack) {
        engine::Director::shared()->getScheduler()->unschedule(kUnpackKey, this);
        return;
    }
    Unpacking& unpacking = *webUnpack->unpacking;
    if (unpacking.step(kUnpackSliceSeconds) == Unpacking::State::Running) return;
    engine::Director::shared()->getScheduler()->unschedule(kUnpackKey, this);
    engine::log("ImgZipGetter: %s unpacked in %lu slices", webJob->pack.path.c_str(), unpacking.steps());
    std::shared_ptr<WebUnpack> unpack = webUnpack;
    std::optional<Message> outcome =
        unpackEnded(unpack->args, unpacking.state() == Unpacking::State::Unpacked);
    if (!outcome || outcome->kind != kMessageUnpacked) {
        jobEnded(outcome);
        return;
    }
    const int ticket = nextKeepTicket++;
    unpack->keep.getter = this;
    keepRequests[ticket] = std::move(unpack->keep);
    keepStorage(ticket);
}

void ImgZipGetter::dropUnpacking() {
    if (!webUnpack) return;
    engine::Director::shared()->getScheduler()->unschedule(kUnpackKey, this);
    webUnpack.reset();
}

#endif
