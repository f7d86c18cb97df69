// The getter: one pack at a time through its steps (ImgZipGetter.h), the workers that run them and
// the host's storage folder. In a web page no worker can start: the browser's fetch and the main
// thread take their steps instead (ImgZipGetterFetch.cpp), and the parts marked so are not built.
#include "download/ImgZipGetter.h"

#if !defined(__EMSCRIPTEN__)
#include <sys/socket.h>
#endif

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
void ImgZipGetter::stopWorkers() {
    cancelled = true;
    cancelSocket();
    if (transferThread.joinable()) transferThread.join();
    if (unzipThread.joinable()) unzipThread.join();
    pendingUnzips.clear();
    unzipRunning = false;
    cancelled = false;
    helper->clear();
}

void ImgZipGetter::cancelSocket() {
    std::lock_guard<std::mutex> lock(socketMutex);
    for (int fd : openSockets) ::shutdown(fd, SHUT_RDWR);
}

#endif

void ImgZipGetter::download(std::string url, std::string relativePath, bool unzip) {
    download(PackRequest{std::move(url), std::move(relativePath), "", "", ""}, unzip);
}

#if !defined(__EMSCRIPTEN__)
void ImgZipGetter::download(PackRequest request, bool unzip) {
    if (transferRunning) {
        engine::log("ImgZipGetter: the download of %s is cancelled for %s", storagePath.c_str(),
                    request.address.c_str());
        stopWorkers();
    } else if (transferThread.joinable()) {
        // The last transfer has ended; its unpacking, if any, goes on beside the next one.
        transferThread.join();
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
    transferThread = std::thread([this, url = pack.address, destination = storagePath] {
        std::optional<Message> outcome = DownloadThreadRunnable(url, destination);
        transferRunning = false;
        finishWorker(outcome);
    });
    engine::log("errCode = %d", 0);
}
#endif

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

void ImgZipGetter::finishWorker(std::optional<Message> outcome) {
    // Counted down first, so a delegate that starts the next download sees this worker ended.
    --runningWorkers;
    if (outcome) helper->sendMessage(*outcome);
}

void ImgZipGetter::toUnZip() {
    if (unzipStarted) return;
    unzipStarted = true;
    engine::log("==>toUnZip isLoadComplent = %d", 1);
    UnzipArgs args;
    args.zipPath = storagePath;
    args.targetFolder = engine::FileUtils::directoryOf(storagePath);
    args.requiredFile = requiredFile;
    args.limits = getLimits();
    args.cancelled = &cancelled;
    args.storageFolder = sdPath;
    args.recordKey = indexKey(pack.address);
    args.pack = pack;
    args.pack.sha256 = getLastDigest();
    args.places = packPlaces;
    engine::log("savePath = %s", args.targetFolder.c_str());
    engine::log("toUnZip storagePath = %s", storagePath.c_str());
    // One unpacking at a time: the next waits for the one in progress to report.
    if (unzipRunning) {
        pendingUnzips.push_back(args);
        return;
    }
    startUnzip(args);
}

#if !defined(__EMSCRIPTEN__)
void ImgZipGetter::startUnzip(const UnzipArgs& args) {
    if (unzipThread.joinable()) unzipThread.join();
    ++runningWorkers;
    unzipRunning = true;
    unzipThread = std::thread([this, args] {
        std::optional<Message> outcome = thr_fn(args);
        finishWorker(outcome);
    });
}
#endif

void ImgZipGetter::unzipReported() {
    unzipRunning = false;
    if (pendingUnzips.empty()) return;
    const UnzipArgs next = pendingUnzips.front();
    pendingUnzips.pop_front();
    startUnzip(next);
}

std::optional<ImgZipGetter::Message> ImgZipGetter::thr_fn(const UnzipArgs& args) {
    const bool unpacked = uncompress(args);
    if (unpacked) recordPack(args);
    if (cancelled) return std::nullopt;
    if (unpacked)
        engine::log("解压ZIP文件完成");
    else
        engine::logWarning("解压ZIP文件失败");
    return unpacked ? Message{kMessageUnpacked, 0} : Message{kMessageUnpackFailed, kErrorCodeUncompress};
}

void ImgZipGetter::recordPack(const UnzipArgs& args) {
    // On the worker, not the main thread: the record is written through to the disk. A pack the
    // index does not list has no digest to compare later, so it is not recorded.
    if (!args.pack.sha256.empty() && !args.recordKey.empty())
        PackRecord::remember(args.storageFolder, args.recordKey, args.pack, args.places);
}
