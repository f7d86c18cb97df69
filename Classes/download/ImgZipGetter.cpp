// The zip downloader: the getter, its message pump and the transfer worker. Unpacking is in
// ImgZipGetterUnzip.cpp.
#include "download/ImgZipGetter.h"

#include <curl/curl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <utility>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "host/bridge.h"

namespace {
// The host's storage folder is copied into a 100-byte buffer on the phone.
constexpr std::size_t kMaxSdPathBytes = 99;

// Large blocks: fewer write calls and progress callbacks per pack.
constexpr long kReceiveBufferBytes = 256 * 1024;

std::mutex limitsMutex;
ImgZipGetter::Limits limits;

ImgZipGetter::Limits currentLimits() {
    std::lock_guard<std::mutex> lock(limitsMutex);
    return limits;
}

void initCurlOnce() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t discardBody(char*, size_t size, size_t count, void*) {
    return size * count;
}
}  // namespace

// The libcurl side of one transfer, with access to the getter's cancel flag and sockets.
struct TransferContext {
    ImgZipGetter* getter = nullptr;
    std::FILE* file = nullptr;
    curl_off_t written = 0;
    curl_off_t expected = 0;  // the probed length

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

    // The progress callback: rising percentages below 100 only; a non-zero answer aborts a cancelled
    // transfer.
    static int assetsManagerProgressFunc(void* clientp, curl_off_t total, curl_off_t received, curl_off_t,
                                         curl_off_t) {
        auto* context = static_cast<TransferContext*>(clientp);
        ImgZipGetter* getter = context->getter;
        if (getter->cancelled) return 1;
        if (total <= 0) total = context->expected;
        // Only while bytes are still to come: the pack is not in before its unpacking succeeded.
        if (received <= 0 || total <= 0 || received >= total || !context->file) return 0;
        const int percent = int(received * 100 / total);
        if (getter->helper->comparePercent(percent))
            getter->helper->sendMessage({ImgZipGetter::kMessageProgress, percent});
        return 0;
    }

    // The write callback: a short write ends the transfer with CURLE_WRITE_ERROR.
    static size_t download_thread_runnable_callback(char* data, size_t size, size_t count, void* clientp) {
        auto* context = static_cast<TransferContext*>(clientp);
        if (context->getter->cancelled) return 0;
        const size_t bytes = size * count;
        const size_t done = std::fwrite(data, 1, bytes, context->file);
        context->written += curl_off_t(done);
        if (done != bytes) engine::log("ImgZipGetter: write error: %s", std::strerror(errno));
        return done;
    }

    // Options every request of the getter carries: time-outs, no signals, http(s) only, and the
    // sockets tracked so a cancel can wake the transfer.
    void applyCommonOptions(CURL* curl, const std::string& url) {
        const ImgZipGetter::Limits l = currentLimits();
        curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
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
    }

    // The size probe: the length the server announces, or -1 (failed request or no length).
    curl_off_t probeLength(const std::string& url) {
        CURL* curl = curl_easy_init();
        if (!curl) {
            engine::log("curl is null");
            return -1;
        }
        applyCommonOptions(curl, url);
        const ImgZipGetter::Limits l = currentLimits();
        // Headers only: a server that never answers them ends at the time-out too.
        curl_easy_setopt(curl, CURLOPT_TIMEOUT, l.connectSeconds + l.lowSpeedSeconds);
        curl_easy_setopt(curl, CURLOPT_HEADER, 1L);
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
        curl_easy_cleanup(curl);
        return length;
    }

    // The transfer into `file`; the libcurl result.
    CURLcode transfer(const std::string& url) {
        CURL* curl = curl_easy_init();
        if (!curl) {
            engine::log("curl is null");
            return CURLE_FAILED_INIT;
        }
        applyCommonOptions(curl, url);
        curl_easy_setopt(curl, CURLOPT_BUFFERSIZE, kReceiveBufferBytes);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &TransferContext::download_thread_runnable_callback);
        const CURLcode result = curl_easy_perform(curl);
        curl_easy_cleanup(curl);
        return result;
    }
};

// ---- Limits ---------------------------------------------------------------------------------

void ImgZipGetter::setLimits(const Limits& value) {
    std::lock_guard<std::mutex> lock(limitsMutex);
    limits = value;
}

ImgZipGetter::Limits ImgZipGetter::getLimits() {
    return currentLimits();
}

// ---- The message pump -------------------------------------------------------------------------

ImgZipGetter::Helper::Helper(ImgZipGetter* owner) : getter(owner) {
    engine::Director::shared()->getScheduler()->scheduleUpdate([this](float dt) { update(dt); }, this);
}

ImgZipGetter::Helper::~Helper() {
    engine::Director::shared()->getScheduler()->unscheduleUpdate(this);
}

void ImgZipGetter::Helper::sendMessage(_Message message) {
    std::lock_guard<std::mutex> lock(mutex);
    // A progress value waiting undelivered is raised, not followed by another: progress never
    // queues up ahead of the completion behind it, which would delay it one frame per value.
    if (message.kind == kMessageProgress && !messages.empty() && messages.back().kind == kMessageProgress) {
        messages.back().value = std::max(messages.back().value, message.value);
        return;
    }
    messages.push_back(message);
}

bool ImgZipGetter::Helper::comparePercent(int percent) {
    std::lock_guard<std::mutex> lock(mutex);
    if (percent <= lastQueuedPercent) return false;
    lastQueuedPercent = percent;
    return true;
}

void ImgZipGetter::Helper::resetPercent() {
    std::lock_guard<std::mutex> lock(mutex);
    lastQueuedPercent = 0;
}

void ImgZipGetter::Helper::clear() {
    std::lock_guard<std::mutex> lock(mutex);
    messages.clear();
}

std::size_t ImgZipGetter::Helper::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex);
    return messages.size();
}

void ImgZipGetter::Helper::update(float) {
    _Message message;
    {
        std::lock_guard<std::mutex> lock(mutex);
        if (messages.empty()) return;
        message = messages.front();
        messages.pop_front();
    }
    // The delegate may start the next download from here; the getter outlives the call.
    engine::RefPtr<ImgZipGetter> keep(getter);
    LoadDelegateProtocol* delegate = getter->getDelegate();
    switch (message.kind) {
        case kMessageSucceed:
            handleUpdateSucceed(message);
            break;
        case kMessageUnzip:
            callUnZip(message);
            break;
        case kMessageProgress:
            if (delegate) delegate->onProgress(message.value);
            break;
        case kMessageError:
            if (delegate) delegate->onError(ErrorCode(message.value));
            break;
        default:
            engine::log("ImgZipGetter::Helper: unknown message %d dropped", message.kind);
    }
}

void ImgZipGetter::Helper::handleUpdateSucceed(const _Message&) {
    if (LoadDelegateProtocol* delegate = getter->getDelegate()) delegate->onSuccess();
    engine::log("Helper::handleUpdateSucceed");
}

void ImgZipGetter::Helper::callUnZip(const _Message&) {
    getter->toUnZip();
}

// ---- The getter -------------------------------------------------------------------------------

ImgZipGetter* ImgZipGetter::create() {
    initCurlOnce();
    return engine::autoreleased(new ImgZipGetter());
}

ImgZipGetter::ImgZipGetter() : helper(engine::adoptRef(new Helper(this))) {}

ImgZipGetter::~ImgZipGetter() {
    delegate = nullptr;
    stopWorkers();
}

void ImgZipGetter::stopWorkers() {
    cancelled = true;
    cancelSocket();
    if (transferThread.joinable()) transferThread.join();
    if (unzipThread.joinable()) unzipThread.join();
    cancelled = false;
    helper->clear();
}

void ImgZipGetter::cancelSocket() {
    std::lock_guard<std::mutex> lock(socketMutex);
    for (int fd : openSockets) ::shutdown(fd, SHUT_RDWR);
}

void ImgZipGetter::download(std::string url, std::string relativePath, bool unzip) {
    if (runningWorkers > 0) {
        engine::log("ImgZipGetter: the download of %s is cancelled for %s", storagePath.c_str(), url.c_str());
        stopWorkers();
    } else {
        // Both have ended: only their threads are left to collect.
        if (transferThread.joinable()) transferThread.join();
        if (unzipThread.joinable()) unzipThread.join();
    }
    unzipStarted = false;
    storagePath = getDownloadParentPath(relativePath);
    unzipAfterDownload = unzip;
    helper->resetPercent();
    ++runningWorkers;
    transferThread = std::thread([this, url = std::move(url), destination = storagePath] {
        finishWorker(DownloadThreadRunnable(url, destination));
    });
    engine::log("errCode = %d", 0);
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

void ImgZipGetter::finishWorker(std::optional<_Message> outcome) {
    // Counted down first, so a delegate that starts the next download sees this worker ended.
    --runningWorkers;
    if (outcome) helper->sendMessage(*outcome);
}

std::optional<ImgZipGetter::_Message> ImgZipGetter::DownloadThreadRunnable(const std::string& url,
                                                                           const std::string& destination) {
    const _Message failed{kMessageError, kErrorCodeNetwork};
    const std::string folder = engine::FileUtils::directoryOf(destination);
    engine::log("director = %s", folder.c_str());
    if (!createDirectory(folder)) {
        engine::log("ImgZipGetter: can not create folder %s", folder.c_str());
        return failed;
    }
    engine::log("url = %s", url.c_str());
    engine::log("GetTotalFileLenth");
    TransferContext context;
    context.getter = this;
    const curl_off_t length = context.probeLength(url);
    if (cancelled) return std::nullopt;
    if (length < 0) {
        engine::log("get length fail");
        return failed;
    }
    engine::log("downloadFileLenth = %f", double(length));

    // The body goes to a side file that takes the zip's name only once it is complete.
    const std::string part = destination + ".part";
    context.expected = length;
    context.file = std::fopen(part.c_str(), "wb");
    if (!context.file) {
        engine::log("can not open destination file %s: %s", part.c_str(), std::strerror(errno));
        return failed;
    }
    const CURLcode result = context.transfer(url);
    const bool closed = std::fflush(context.file) == 0 && std::fclose(context.file) == 0;
    if (cancelled) {
        std::remove(part.c_str());
        return std::nullopt;
    }
    bool complete = false;
    if (result != CURLE_OK) {
        engine::logWarning("联网超时 %i", int(result));
    } else if (!closed) {
        engine::log("ImgZipGetter: can not write %s: %s", part.c_str(), std::strerror(errno));
    } else if (context.written != length) {
        engine::log("ImgZipGetter: %s gave %lld of %lld bytes", url.c_str(), (long long)context.written,
                    (long long)length);
    } else if (std::rename(part.c_str(), destination.c_str()) != 0) {
        engine::log("ImgZipGetter: can not move %s into place: %s", part.c_str(), std::strerror(errno));
    } else {
        complete = true;
    }
    if (!complete) {
        std::remove(part.c_str());
        return failed;
    }
    engine::log("CURLE_OK");
    engine::log("下载完成");
    return _Message{unzipAfterDownload ? kMessageUnzip : kMessageSucceed, 0};
}

void ImgZipGetter::toUnZip() {
    if (unzipStarted) return;
    unzipStarted = true;
    engine::log("==>toUnZip isLoadComplent = %d", 1);
    UnzipArgs args;
    args.zipPath = storagePath;
    args.targetFolder = engine::FileUtils::directoryOf(storagePath);
    args.cancelled = &cancelled;
    engine::log("savePath = %s", args.targetFolder.c_str());
    if (unzipThread.joinable()) unzipThread.join();
    ++runningWorkers;
    unzipThread = std::thread([this, args] { finishWorker(thr_fn(args)); });
    engine::log("toUnZip storagePath = %s", storagePath.c_str());
}

std::optional<ImgZipGetter::_Message> ImgZipGetter::thr_fn(const UnzipArgs& args) {
    const bool unpacked = uncompress(args);
    if (cancelled) return std::nullopt;
    if (unpacked)
        engine::log("解压ZIP文件完成");
    else
        engine::logWarning("解压ZIP文件失败");
    return unpacked ? _Message{kMessageSucceed, 0} : _Message{kMessageError, kErrorCodeUncompress};
}
