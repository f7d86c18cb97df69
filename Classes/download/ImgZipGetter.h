// Fetches one zip pack over HTTP into the host's storage folder and unpacks it next to itself.
//
// A pack (a PackRequest) goes through three steps: the transfer (ImgZipGetterTransfer.cpp), the
// unpacking (ImgZipGetterUnzip.cpp) and the record of what arrived (PackRecord), each a function
// of its own. The transfer runs on a worker thread (libcurl easy interface, one handle: a size
// probe, then the transfer into "<zip>.part", renamed to the zip once it is complete, resumed with
// a range after a cut when the server gave a validator), the unpacking on a second one (into a
// staging folder moved into place, so a pack appears whole or not at all). Both report through
// the message pump `Helper` (ImgZipGetterPump.cpp), which hands every queued message to the
// delegate on the main thread each frame. The server's index of packs is ImgZipGetterIndex.cpp.
// The getter joins its workers before it ends: quitting during a transfer or an unpacking is clean.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "download/LoadDelegateProtocol.h"
#include "download/PackRequest.h"
#include "engine/ref.h"

struct TransferContext;

class ImgZipGetter final : public engine::Ref {
  public:
    using ErrorCode = LoadErrorCode;

    enum MessageKind : int {
        kMessageSucceed = 0,       // transfer finished without unpacking
        kMessageUnzip = 1,         // transfer finished, unpacking requested
        kMessageProgress = 2,      // transfer progress (value: percent)
        kMessageError = 3,         // failure (value: ErrorCode)
        kMessageIndex = 4,         // the server's index was read (or found missing)
        kMessageUnpacked = 5,      // unpacking finished
        kMessageUnpackFailed = 6,  // unpacking failed (value: ErrorCode)
    };
    struct Message {
        int kind = kMessageSucceed;
        int value = 0;
    };

    // Limits of one pack. A server that accepts and then stalls, trickles, or announces a length
    // no pack has ends as kErrorCodeNetwork; a zip beyond the unpacking limits as kErrorCodeUncompress.
    // The size limits leave room above the content kit's largest pack (4.8 MB, 4.8 MB unpacked,
    // 112 entries).
    struct Limits {
        long connectSeconds = 10;
        long lowSpeedBytesPerSecond = 256;  // slower than this ...
        long lowSpeedSeconds = 20;          // ... for this long aborts the transfer
        // The whole transfer must average at least this rate, after a grace of `graceSeconds`.
        long minAverageBytesPerSecond = 8 * 1024;
        long graceSeconds = 60;
        uint64_t maxPackBytes = uint64_t(32) << 20;
        uint64_t maxUnpackedBytes = uint64_t(128) << 20;
        unsigned long maxEntries = 4096;
    };
    static void setLimits(const Limits& limits);  // for every request started afterwards

    // Packs transferred while an earlier one still unpacks, at most: the next transfer waits beyond
    // that, so a quit during a slow unpacking leaves few zips, not every pack, to unpack at the next
    // start.
    static constexpr std::size_t kMaxTransfersAhead = 2;
    static Limits getLimits();

    // The main-thread end of the workers' messages: a first-in first-out list under a mutex,
    // drained every frame from the engine's scheduler while the pump lives.
    class Helper final : public engine::Ref {
      public:
        explicit Helper(ImgZipGetter* getter);  // `getter` owns the pump
        ~Helper() override;
        // Any thread. A progress value behind another one not yet delivered raises it instead.
        void sendMessage(Message message);
        // Whether a progress value is worth queuing: above the last one queued for this transfer.
        bool comparePercent(int percent);
        void resetPercent();  // a new transfer begins
        void clear();         // drops whatever is queued
        void update(float dt);
        void deliver(const Message& message);
        void handleUpdateSucceed(const Message& message);
        void callUnZip(const Message& message);
        std::size_t pendingCount() const;

      private:
        static constexpr std::size_t kMaxMessagesAFrame = 64;
        ImgZipGetter* getter;  // the owner, not owned
        mutable std::mutex mutex;
        std::deque<Message> messages;
        int lastQueuedPercent = 0;
    };

    // The server's index of packs, "index.json" beside them: each pack's size and SHA-256, by its
    // path relative to the index's folder ("images/vegetable1/carrot.zip").
    struct IndexedPack {
        uint64_t size = 0;
        std::string sha256;
    };
    using PackIndex = std::map<std::string, IndexedPack>;
    // Nothing when `text` is not such an index (entries without a size or a 64-digit digest are left out).
    static std::optional<PackIndex> parseIndex(const std::string& text);

    struct UnzipArgs {
        std::string zipPath;       // the downloaded pack
        std::string targetFolder;  // the zip's folder, ending with "/"
        std::string requiredFile;  // relative to the folder: the pack must bring it (empty: any)
        Limits limits;
        // Once unpacked, `pack` is recorded in the storage folder's PackRecord under `recordKey`
        // (when the index gave it a digest).
        std::string storageFolder, recordKey;
        PackRequest pack;
        std::vector<PackPaths> places;  // the packs the record may name (setPackPlaces)
        const std::atomic<bool>* cancelled = nullptr;
    };

    static ImgZipGetter* create();
    ~ImgZipGetter() override;  // cancels and joins the workers

    void setDelegate(LoadDelegateProtocol* delegate) { this->delegate = delegate; }
    // Main thread, before the first download: where the plant rows put every pack, the only packs
    // the storage's record of packs may name.
    void setPackPlaces(std::vector<PackPaths> places) { packPlaces = std::move(places); }
    LoadDelegateProtocol* getDelegate() const { return delegate; }

    // Main thread. Fetches `pack.address` into the host storage folder + `pack.path`; unpacks it
    // when `unzip`, refusing a pack that does not bring `pack.probe` (from the storage folder,
    // beside the zip; empty: any). A transfer still running is cancelled first (its messages are
    // dropped); the unpacking of the last pack goes on beside the new transfer, and unpackings stay
    // in order. What arrived is recorded as `pack`, with the digest the server's index gives it.
    void download(PackRequest pack, bool unzip = true);
    // The same for `url` saved at `relativePath`, with nothing required of it.
    void download(std::string url, std::string relativePath, bool unzip);
    // Main thread. Where the server's index is; the transfer worker reads it once, before its
    // first pack (or on checkIndex), and checks every pack it lists against it before unpacking.
    void setIndexUrl(const std::string& url);
    // Main thread: reads only the index, when nothing else is to be fetched (kMessageIndex); true
    // when a read started (the index is unread and no worker runs).
    bool checkIndex();
    // After kMessageIndex: whether the server has an index, and what it lists.
    bool hasIndex() const;
    PackIndex getIndex() const;
    // The index key of `url`, or empty when it is not below the index's folder.
    std::string indexKey(const std::string& url) const;
    // The SHA-256 the index gives the pack that arrived last (empty when it lists none).
    std::string getLastDigest() const;

    // Main thread: stops the transfer and the unpackings under way; none of them reports.
    void cancel() { stopWorkers(); }
    // Main thread: starts unpacking the finished download (once per download).
    void toUnZip();
#if defined(__EMSCRIPTEN__)
    // The browser's storage has written an unpacked pack through (or refused it: full).
    static void storageKept(int ticket, bool ok);
#endif
    void sendErrorMessage(ErrorCode code);

    // The host's storage folder (refreshed from the host), followed by `tail`.
    std::string getDownloadParentPath(const std::string& tail);
    Helper* getHelper() const {
        return helper.get();
    }

    // Asks the host for its storage folder ("getSdPath"); `previous` when the host lacks the method,
    // gives none or gives a folder longer than 99 bytes (refused, logged in the name of `asker`).
    static std::string hostSdPath(const std::string& previous, const char* asker);

    // Creates `path` and its missing parents; true when it is a folder afterwards.
    static bool createDirectory(const std::string& path);
    // Unpacks the zip into its target folder through a staging folder beside it. Refuses the whole
    // pack on an entry that would land outside the folder or has a control character in its name,
    // a folder named like a file, a corrupt entry, a write error, too many entries or bytes, or a
    // missing required file. The zip is removed afterwards, unless the unpacking was cancelled.
    static bool uncompress(const UnzipArgs& args);

  private:
    ImgZipGetter();
    static void initTransfers();  // once per process, before the first getter
    // The record step: the unpacked pack in the storage folder's record (on the unpacking worker).
    static void recordPack(const UnzipArgs& args);
    void getSdPath();
    void stopWorkers();
    // The workers: their last message, or none when the getter cancelled them.
    std::optional<Message> DownloadThreadRunnable(const std::string& url, const std::string& destination);
    std::optional<Message> thr_fn(const UnzipArgs& args);
    void finishWorker(std::optional<Message> outcome);
    void startUnzip(const UnzipArgs& args);
    void unzipReported();  // main thread: the unpacking in progress has reported; the next may start
    // On the transfer worker: the index, once. Failed: it began to arrive, or the server could not
    // give it (not a 4xx); it is read again for the next pack.
    enum class IndexRead { kReady, kCancelled, kFailed };
    IndexRead readIndexOnce(TransferContext& context);
    // On the transfer worker: why the complete side file (of `digest`) does not match the index, or null.
    const char* indexRefusal(const std::string& url, const std::string& digest, long long length);
    void cancelSocket();

    friend struct TransferContext;
#if defined(__EMSCRIPTEN__)
    // The browser's transport (ImgZipGetterFetch.cpp), on the main thread.
    void indexArrived(const std::string* text, int status);  // null: no index
    std::optional<Message> keepPack(const std::string& url, const std::string& destination,
                                    const std::string& body);
    void transferEnded(std::optional<Message> outcome);
    void* activeFetch = nullptr;  // the request in flight, not owned
    bool indexThenPack = false;   // the index is fetched first, then the pack
    unsigned long unzipGeneration = 0;
#endif

    std::vector<PackPaths> packPlaces;
    PackRequest pack;         // the download in progress
    std::string storagePath;  // its zip: the storage folder + its path
    bool unzipAfterDownload = false;
    std::string requiredFile;  // its probe, relative to the zip's folder
    bool unzipStarted = false;
    std::string sdPath;
    LoadDelegateProtocol* delegate = nullptr;  // not owned
    engine::RefPtr<Helper> helper;

    mutable std::mutex indexMutex;
    std::string indexUrl;
    enum class IndexState { Unread, Read, Absent } indexState = IndexState::Unread;
    PackIndex index;
    std::string lastDigest;

    std::thread transferThread;
    std::thread unzipThread;
    std::atomic<int> runningWorkers{0};
    std::atomic<bool> transferRunning{false};
    bool unzipRunning = false;            // main thread: started and not yet reported
    std::deque<UnzipArgs> pendingUnzips;  // transferred, waiting for the unpacking in progress
    std::atomic<bool> cancelled{false};
    // The transfer's open sockets, shut down to wake a blocked transfer when it is cancelled.
    std::mutex socketMutex;
    std::vector<int> openSockets;
};
