// The getter: its queue served by its workers, each pack through its steps on one of them
// (ImgZipGetter.h), the record of what arrived, and the host's storage folder. In a web page no
// worker can start: the browser's fetch and the main thread take the steps instead
// (ImgZipGetterFetch.cpp), and the parts marked so are not built.
#include "download/ImgZipGetter.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/socket.h>
#endif

#include <memory>
#include <mutex>
#include <utility>

#include "download/PackRecord.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "host/bridge.h"

namespace {
// The host's storage folder is copied into a 100-byte buffer on the phone.
constexpr std::size_t kMaxSdPathBytes = 99;

std::mutex limitsMutex;
ImgZipGetter::Limits limits;
}  // namespace

// ---- Limits ---------------------------------------------------------------------------------

void ImgZipGetter::setLimits(const Limits& value) {
    std::lock_guard<std::mutex> lock(limitsMutex);
    limits = value;
}

ImgZipGetter::Limits ImgZipGetter::getLimits() {
    std::lock_guard<std::mutex> lock(limitsMutex);
    return limits;
}

// ---- The getter -------------------------------------------------------------------------------

ImgZipGetter* ImgZipGetter::create() {
    initTransfers();
    return engine::autoreleased(new ImgZipGetter());
}

ImgZipGetter::ImgZipGetter() : helper(engine::adoptRef(new Helper(this))) {}

ImgZipGetter::~ImgZipGetter() {
    delegate = nullptr;
    stopWorkers();
}

#if !defined(__EMSCRIPTEN__)
void ImgZipGetter::startWorkers() {
    if (!workers.empty()) return;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        recordStopping = false;
    }
    for (std::size_t i = 0; i < kWorkers; ++i) workers.emplace_back([this] { workerLoop(); });
    recordWriter = std::thread([this] { recordLoop(); });
}

void ImgZipGetter::stopWorkers() {
    cancelled = true;
    cancelSocket();
    packs.close();
    for (std::thread& worker : workers) worker.join();
    workers.clear();
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        recordStopping = true;
    }
    recordChanged.notify_all();
    if (recordWriter.joinable()) recordWriter.join();
    // What arrived whole before the stop is recorded.
    writeRecord();
    helper->clear();
}

void ImgZipGetter::cancel() {
    cancelled = true;
    cancelSocket();
    packs.halt();
    packs.waitForWorkers();
    {
        // What arrived whole before the stop is recorded, by the record's thread, not this one.
        std::lock_guard<std::mutex> lock(recordMutex);
        if (!unrecorded.empty()) recordWanted = true;
    }
    recordChanged.notify_all();
    packs.requeueUnderWay();
    helper->clear();
    cancelled = false;
}

void ImgZipGetter::cancelSocket() {
    std::lock_guard<std::mutex> lock(socketMutex);
    for (int fd : openSockets) ::shutdown(fd, SHUT_RDWR);
}

#endif

void ImgZipGetter::download(std::string url, std::string relativePath, bool unzip) {
    download(PackRequest{std::move(url), std::move(relativePath), "", "", ""}, unzip);
}

void ImgZipGetter::download(PackRequest request, bool unzip) {
    request.sha256.clear();
    packs.ask(std::move(request), unzip);
    serve();
}

void ImgZipGetter::serve() {
    getSdPath();
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        storageFolder = sdPath;
    }
    startWorkers();
    const std::vector<PackQueue::Job> started = packs.open();
    if (!started.empty()) tellStarted(started.back().seq);
#if defined(__EMSCRIPTEN__)
    startNextFetch();
#endif
}

// ---- The workers ------------------------------------------------------------------------------

#if !defined(__EMSCRIPTEN__)
void ImgZipGetter::workerLoop() {
    std::unique_ptr<TransferContext, void (*)(TransferContext*)> context(newTransferContext(this),
                                                                         &deleteTransferContext);
    std::string zipBytes;  // the pack in memory, between its transfer and its unpacking
    while (std::optional<PackQueue::Job> job = packs.next()) {
        if (job->seq == 0) {
            // The index alone: a read that failed is over too; the next start asks again.
            if (readIndexOnce(*context) == IndexRead::kFailed) helper->sendMessage({kMessageIndex, 0});
        } else {
            {
                std::lock_guard<std::mutex> lock(recordMutex);
                ++jobsUnrecorded;
            }
            runJob(*job, *context, zipBytes);
            zipBytes.clear();  // its room stays for the next pack
        }
        packs.workerDone();
    }
}

void ImgZipGetter::runJob(const PackQueue::Job& job, TransferContext& context, std::string& zipBytes) {
    if (!cancelled) helper->sendMessage({kMessageStarted, 0, job.seq});
    engine::log("errCode = %d", 0);
    std::string folder;
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        folder = storageFolder;
    }
    const std::string zip = folder + job.pack.path;
    std::string digest;
    std::optional<Message> outcome = DownloadThreadRunnable(job, zip, context, digest, zipBytes);
    if (outcome && (outcome->kind == kMessageUnzip || outcome->kind == kMessageSucceed))
        packs.transferEnded(job.seq, digest);
    if (outcome && outcome->kind == kMessageUnzip) {
        // Unpacked at once by this worker; the main thread is told it unpacks.
        const UnzipArgs args = unzipArgsOf(job, zip, digest, zipBytes);
        engine::log("==>toUnZip isLoadComplent = %d", 1);
        engine::log("savePath = %s", args.targetFolder.c_str());
        engine::log("toUnZip storagePath = %s", zip.c_str());
        if (!cancelled) helper->sendMessage({kMessageUnzip, 0, job.seq});
        outcome = thr_fn(args);
    }
    // Written before the result is told: once the last pack is told, the record holds it.
    recordEnded();
    if (!outcome || cancelled) return;
    // A failure stops the queue: the packs behind it wait for the next start.
    if (outcome->kind == kMessageError || outcome->kind == kMessageUnpackFailed) packs.halt();
    outcome->seq = job.seq;
    helper->sendMessage(*outcome);
}

#endif

ImgZipGetter::UnzipArgs ImgZipGetter::unzipArgsOf(const PackQueue::Job& job, const std::string& zip,
                                                  const std::string& digest,
                                                  const std::string& zipBytes) const {
    UnzipArgs args;
    args.zipPath = zip;
    if (!zipBytes.empty()) args.zipBytes = &zipBytes;
    args.targetFolder = engine::FileUtils::directoryOf(zip);
    // The required file is named from the storage folder; the unpacker wants it from the zip's.
    const std::string zipFolder = engine::FileUtils::directoryOf(job.pack.path);
    if (job.pack.probe.starts_with(zipFolder) && job.pack.probe.size() > zipFolder.size())
        args.requiredFile = job.pack.probe.substr(zipFolder.size());
    else if (!job.pack.probe.empty())
        engine::log("ImgZipGetter: %s is not beside %s; not required", job.pack.probe.c_str(),
                    job.pack.path.c_str());
    args.limits = getLimits();
    args.cancelled = &cancelled;
    args.storageFolder = zip.substr(0, zip.size() - job.pack.path.size());
    args.recordKey = indexKey(job.pack.address);
    args.pack = job.pack;
    args.pack.sha256 = digest;
    args.places = packPlaces;
    return args;
}

void ImgZipGetter::sendErrorMessage(ErrorCode code) {
    helper->sendMessage({kMessageError, int(code)});
}

std::string ImgZipGetter::hostSdPath(const std::string& previous, const char* asker) {
    host::Bridge& bridge = host::Bridge::shared();
    engine::log("android paltform");
    const bool found = bridge.hasStaticMethod(host::kHostClass, "getSdPath", host::kSigVoidToString);
    engine::log(found ? "jni:此函数存在" : "jni:此函数不存在");
    std::string folder = previous;
    if (found) {
        std::optional<host::Value> result =
            bridge.callStatic(host::kHostClass, "getSdPath", host::kSigVoidToString);
        const std::string* text = result ? std::get_if<std::string>(&*result) : nullptr;
        std::string given = text ? *text : std::string();
        if (!given.empty() && given.back() != '/') given += '/';
        if (!text) {
            engine::log("%s: getSdPath gave no folder", asker);
        } else if (given.size() > kMaxSdPathBytes) {
            engine::log("%s: storage folder longer than %zu bytes refused: %s", asker, kMaxSdPathBytes,
                        given.c_str());
        } else {
            folder = given;
            engine::log("sdPath = %s", folder.c_str());
        }
    }
    engine::log("jni-java函数执行完毕");
    return folder;
}

void ImgZipGetter::getSdPath() {
    sdPath = hostSdPath(sdPath, "ImgZipGetter");
}

std::string ImgZipGetter::getDownloadParentPath(const std::string& tail) {
    getSdPath();
    return sdPath + tail;
}

bool ImgZipGetter::createDirectory(const std::string& path) {
    return engine::FileUtils::createDirectories(path);
}

void ImgZipGetter::toUnZip(uint64_t) {
    // The worker that transferred the pack unpacks it as soon as its transfer ends.
}

std::optional<ImgZipGetter::Message> ImgZipGetter::thr_fn(const UnzipArgs& args) {
    return unpackEnded(args, uncompress(args));
}

std::optional<ImgZipGetter::Message> ImgZipGetter::unpackEnded(const UnzipArgs& args, bool unpacked) {
    if (unpacked) recordPack(args);
    if (cancelled) return std::nullopt;
    if (unpacked)
        engine::log("解压ZIP文件完成");
    else
        engine::logWarning("解压ZIP文件失败");
    return unpacked ? Message{kMessageUnpacked, 0} : Message{kMessageUnpackFailed, kErrorCodeUncompress};
}

// ---- The record -------------------------------------------------------------------------------

void ImgZipGetter::recordPack(const UnzipArgs& args) {
    // A pack the index does not list has no digest to compare later, so it is not recorded.
    if (args.pack.sha256.empty() || args.recordKey.empty()) return;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        unrecorded[args.recordKey] = args.pack;
        recordFolder = args.storageFolder;
        recordPlaces = args.places;
#if !defined(__EMSCRIPTEN__)
        // Every few packs, so a kill loses the record of few (they are fetched again); written by
        // the record's own thread, while the workers go on.
        if (unrecorded.size() < kRecordBatch) return;
        recordWanted = true;
#endif
    }
#if defined(__EMSCRIPTEN__)
    // One pack at a time, kept by the browser's storage with the record that names it.
    writeRecord();
#else
    recordChanged.notify_all();
#endif
}

void ImgZipGetter::recordEnded() {
    bool write = false;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        if (jobsUnrecorded > 0) --jobsUnrecorded;
        // The last pack under way, with nothing waiting: the record holds every pack before the
        // last one is told.
        write = !unrecorded.empty() && jobsUnrecorded == 0 && !packs.hasWaiting();
    }
    if (write) writeRecord();
}

#if !defined(__EMSCRIPTEN__)
void ImgZipGetter::recordLoop() {
    for (;;) {
        {
            std::unique_lock<std::mutex> lock(recordMutex);
            recordChanged.wait(lock, [&] { return recordWanted || recordStopping; });
            if (recordStopping) return;
            recordWanted = false;
        }
        writeRecord();
    }
}

#endif

void ImgZipGetter::writeRecord() {
    // One writer at a time, each reading what the last one wrote; on a worker, not the main thread:
    // the record is written through to the disk.
    std::lock_guard<std::mutex> writing(recordWriteMutex);
    std::map<std::string, PackRequest> batch;
    std::string folder;
    std::vector<PackPaths> places;
    {
        std::lock_guard<std::mutex> lock(recordMutex);
        batch.swap(unrecorded);
        folder = recordFolder;
        places = recordPlaces;
    }
    if (!batch.empty()) PackRecord::remember(folder, batch, places);
}
