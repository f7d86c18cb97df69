// Fetches zip packs over HTTP into the host's storage folder and unpacks each next to itself.
//
// The packs asked for wait in the getter's queue (PackQueue); a few workers, each on a thread of its
// own with a libcurl handle whose connection it keeps alive, take the next pack themselves as soon
// as they are free: the queue moves on its own, and the main thread is told what happened. A pack
// goes through three steps on its worker: the transfer (ImgZipGetterTransfer.cpp: a size probe,
// then the body into "<zip>.part", renamed to the zip once it is complete, resumed with a range after
// a cut when the server gave a validator), the unpacking (ImgZipGetterUnzip.cpp: into a staging
// folder moved into place, so a pack appears whole or not at all) and the record of what arrived
// (PackRecord, written once for the packs that arrived together). Each reports through the message
// pump `Helper` (ImgZipGetterPump.cpp), which hands the results to the delegate on the main thread
// in the order the packs were taken. The server's index of packs is ImgZipGetterIndex.cpp. The
// getter joins its workers before it ends: quitting during a transfer or an unpacking is clean.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "download/LoadDelegateProtocol.h"
#include "download/PackQueue.h"
#include "download/PackRequest.h"
#include "engine/ref.h"

struct TransferContext;

class ImgZipGetter final : public engine::Ref {
  public:
    using ErrorCode = LoadErrorCode;

    enum MessageKind : int {
        kMessageSucceed = 0,       // transfer finished without unpacking
        kMessageUnzip = 1,         // transfer finished, the pack unpacks now
        kMessageProgress = 2,      // transfer progress (value: percent)
        kMessageError = 3,         // failure (value: ErrorCode)
        kMessageIndex = 4,         // the server's index was read (or found missing)
        kMessageUnpacked = 5,      // unpacking finished
        kMessageUnpackFailed = 6,  // unpacking failed (value: ErrorCode)
        kMessageStarted = 7,       // a worker took the pack
    };
    struct Message {
        int kind = kMessageSucceed;
        int value = 0;
        uint64_t seq = 0;  // the pack's job (PackQueue::Job); 0: none
    };
    // An end of a pack: told in the order the packs were taken.
    static bool isResult(int kind) {
        return kind == kMessageSucceed || kind == kMessageError || kind == kMessageUnpacked ||
               kind == kMessageUnpackFailed;
    }

    // Packs transferred while an earlier one still unpacks, at most: the next transfer waits beyond
    // that, so a quit during a slow unpacking leaves few zips, not every pack, to unpack at the next
    // start.
    static constexpr std::size_t kMaxTransfersAhead = 2;
#if defined(__EMSCRIPTEN__)
    // In a web page the browser's fetch and the main thread take one pack at a time.
    static constexpr std::size_t kWorkers = 1;
#else
    // Packs under way at once, each on a worker of its own from its transfer to its record: one
    // unpacking and the transfers ahead of it.
    static constexpr std::size_t kWorkers = kMaxTransfersAhead + 1;
#endif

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
    static Limits getLimits();

    // The main-thread end of the workers' messages: a first-in first-out list under a mutex,
    // drained every frame from the engine's scheduler while the pump lives. A pack's end waits
    // behind the ends of the packs taken before it.
    class Helper final : public engine::Ref {
      public:
        explicit Helper(ImgZipGetter* getter);  // `getter` owns the pump
        ~Helper() override;
        // Any thread. A progress value behind another one not yet delivered raises it instead.
        void sendMessage(Message message);
        // Whether a progress value is worth queuing: above the last one queued for this transfer
        // (the job `seq`; without one, the last transfer that queued one).
        bool comparePercent(int percent);
        bool comparePercent(int percent, uint64_t seq);
        void clear();  // drops whatever is queued or held
        void update(float dt);
        void deliver(const Message& message);
        void handleUpdateSucceed(const Message& message);
        void callUnZip(const Message& message);
        std::size_t pendingCount() const;

      private:
        static constexpr std::size_t kMaxMessagesAFrame = 4096;
        void deliverHeld();    // the ends held back whose turn has come
        ImgZipGetter* getter;  // the owner, not owned
        mutable std::mutex mutex;
        std::deque<Message> messages;
        std::map<uint64_t, Message> held;  // main thread: ends of packs whose turn has not come
        int lastQueuedPercent = 0;
        uint64_t percentSeq = 0;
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
        // The zip's bytes when they arrived in memory (else it is read from `zipPath`); a cancelled
        // unpacking leaves them at `zipPath` for the next start.
        const std::string* zipBytes = nullptr;
    };

    static ImgZipGetter* create();
    ~ImgZipGetter() override;  // cancels and joins the workers

    void setDelegate(LoadDelegateProtocol* delegate) {
        this->delegate = delegate;
    }
    // Main thread, before the first download: where the plant rows put every pack, the only packs
    // the storage's record of packs may name.
    void setPackPlaces(std::vector<PackPaths> places) {
        packPlaces = std::move(places);
    }
    LoadDelegateProtocol* getDelegate() const {
        return delegate;
    }

    // Main thread. Queues `pack` to be served next and serves the queue: `pack.address` is fetched
    // into the host storage folder + `pack.path` and unpacked when `unzip`, refusing a pack that does
    // not bring `pack.probe` (from the storage folder, beside the zip; empty: any). What arrived is
    // recorded as `pack`, with the digest the server's index gives it.
    void download(PackRequest pack, bool unzip = true);
    // The same for `url` saved at `relativePath`, with nothing required of it.
    void download(std::string url, std::string relativePath, bool unzip);
    // The packs waiting and under way; asking for a pack there does not start it (serve does).
    PackQueue& queue() {
        return packs;
    }
    const PackQueue& queue() const {
        return packs;
    }
    // Main thread: free workers take the packs waiting, and go on taking them by themselves until a
    // pack fails (the queue halts) or the getter is cancelled. The packs handed out at once are told
    // to the delegate (onStarted) before this returns.
    void serve();
    // Whether anything is under way, or waits to be served.
    bool isBusy() const {
        return packs.isBusy();
    }
    // During a delegate call from the pump: the pack it is about (empty otherwise).
    const PackRequest& getReportedPack() const {
        return reported;
    }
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
    // The SHA-256 the index gives the pack whose end was told last (empty when it lists none).
    std::string getLastDigest() const;

    // Main thread: stops every pack under way, none of them reports, and puts them back in the
    // queue to be served first at the next serve, in their order; nothing more is taken until then.
    void cancel();
    // Main thread: the transfer of the job `seq` ended and its worker unpacks it: nothing to start.
    void toUnZip(uint64_t seq = 0);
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

    // One pack's unpacking, a bounded step at a time, with the same rules as uncompress (which runs
    // one to its end): a worker runs it through, a page's frame runs one step. `args` outlives it.
    // Left unfinished (destroyed while running), it leaves nothing of the pack but its zip.
    class Unpacking {
      public:
        enum class State { Running, Unpacked, Failed };
        // `wholeEntryBytes`: entries up to this size are read whole, in one step; larger ones a
        // block at a time, so a step stays short.
        explicit Unpacking(const UnzipArgs& args, uint64_t wholeEntryBytes = kWholeEntryBytes);
        ~Unpacking();
        Unpacking(const Unpacking&) = delete;
        Unpacking& operator=(const Unpacking&) = delete;
        // Goes on until the pack is in place or refused, or `budgetSeconds` of real time is spent
        // (at least one entry or block is done each step). Running when more is left.
        State step(double budgetSeconds);
        State state() const { return current; }
        // Entries unpacked so far, of those the archive holds; steps taken.
        unsigned long entriesDone() const { return done; }
        unsigned long entryCount() const { return entries; }
        unsigned long steps() const { return stepCount; }
        // Larger than any picture or voice of a pack: read whole, in one go.
        static constexpr uint64_t kWholeEntryBytes = uint64_t(16) << 20;

      private:
        struct Work;
        bool begin();
        bool nextEntry();  // one entry begun, or finished when it is read whole; false: refused
        bool copyBlock();  // one block of the large entry under way
        bool place();
        bool advance();  // to the entry after the current one
        State finish(bool unpacked, bool keepZip = false);
        const UnzipArgs& args;
        uint64_t wholeEntryBytes;
        std::unique_ptr<Work> work;  // the open archive and the entry under way
        State current = State::Running;
        unsigned long entries = 0, done = 0, stepCount = 0;
    };

  private:
    ImgZipGetter();
    static void initTransfers();  // once per process, before the first getter
    void getSdPath();
    void stopWorkers();
    void startWorkers();  // main thread, once
    // A worker: takes the next job as long as the queue is open.
    void workerLoop();
    void runJob(const PackQueue::Job& job, TransferContext& context, std::string& zipBytes);
    // The steps on a worker: their outcome, or none when the getter cancelled them. The transfer
    // gives the digest the index lists for what arrived in `digest`, and a pack to unpack in
    // `zipBytes` (empty when it is to be read from its zip on the device).
    std::optional<Message> DownloadThreadRunnable(const PackQueue::Job& job, const std::string& destination,
                                                  TransferContext& context, std::string& digest,
                                                  std::string& zipBytes);
    std::optional<Message> thr_fn(const UnzipArgs& args);
    // After an unpacking: the pack recorded when it is in, and the outcome to tell (none: cancelled).
    std::optional<Message> unpackEnded(const UnzipArgs& args, bool unpacked);
    // The record step: the unpacked pack into the storage folder's record, with the others that
    // arrived meanwhile; written now when nothing else is under way, else by a later one.
    void recordPack(const UnzipArgs& args);
    void recordEnded();  // a job ended: the record is written when it was the last under way
    void recordLoop();   // the record's own thread: a batch written as soon as it is full
    void writeRecord();  // every pack not yet recorded, in one write
    UnzipArgs unzipArgsOf(const PackQueue::Job& job, const std::string& zip, const std::string& digest,
                          const std::string& zipBytes) const;
    // Main thread, from the pump.
    void tellStarted(uint64_t seq);
    void tellResult(const Message& message);
    void tellTransferred(uint64_t seq);
    // On a worker: the index, once; the other workers wait for the one reading it. Failed: it began
    // to arrive, or the server could not give it (not a 4xx); it is read again for the next pack.
    enum class IndexRead { kReady, kCancelled, kFailed };
    IndexRead readIndexOnce(TransferContext& context);
    // On a worker: why the complete side file (of `digest`) does not match the index, or null;
    // `listed` is the digest the index gives it (empty when it lists none).
    const char* indexRefusal(const std::string& url, const std::string& digest, long long length,
                             std::string& listed);
    void cancelSocket();
    static TransferContext* newTransferContext(ImgZipGetter* getter);
    static void deleteTransferContext(TransferContext* context);

    friend struct TransferContext;
#if defined(__EMSCRIPTEN__)
    // The browser's transport (ImgZipGetterFetch.cpp), on the main thread: the next job taken when
    // none runs, the index read first when it is unread, the pack checked and unpacked in memory.
    void startNextFetch();
    void indexArrived(const std::string* text, int status);  // null: no index
    std::optional<Message> keepPack(std::string body);
    void jobEnded(std::optional<Message> outcome);  // the job in flight ends (none: cancelled)
    void unpackJob();
    void unpackSlice(unsigned long generation);  // one frame's step of the job's unpacking
    void dropUnpacking();                        // the unpacking under way stops, leaving nothing
    struct WebUnpack;
    std::shared_ptr<WebUnpack> webUnpack;  // the job's unpacking, step by step
    void* activeFetch = nullptr;           // the request in flight, not owned
    bool indexThenPack = false;            // the index is fetched first, then the pack
    unsigned long unzipGeneration = 0;
    std::optional<PackQueue::Job> webJob;  // the job in flight
    std::string webZip, webDigest;         // its zip, as it arrived, and the index's digest of it
#endif

    PackQueue packs{kWorkers};
    std::vector<PackPaths> packPlaces;
    std::string sdPath;                        // main thread
    LoadDelegateProtocol* delegate = nullptr;  // not owned
    engine::RefPtr<Helper> helper;
    PackRequest reported;          // main thread: the pack of the delegate call under way
    uint64_t lastStartedTold = 0;  // main thread

    mutable std::mutex indexMutex;
    std::string indexUrl;
    enum class IndexState { Unread, Read, Absent } indexState = IndexState::Unread;
    PackIndex index;
    std::string lastDigest;
    std::string storageFolder;  // the host storage folder the workers write below (under indexMutex)
    std::mutex indexReadMutex;  // one worker reads the index; the others wait for it

    // Packs unpacked and not yet recorded, at most, before the record is written again.
    static constexpr std::size_t kRecordBatch = 16;
    std::mutex recordMutex;
    std::mutex recordWriteMutex;
    std::map<std::string, PackRequest> unrecorded;  // by index key: unpacked, not yet in the record
    std::string recordFolder;
    std::vector<PackPaths> recordPlaces;
    std::size_t jobsUnrecorded = 0;  // jobs under way that may still bring a record entry
    std::condition_variable recordChanged;
    bool recordWanted = false, recordStopping = false;
    std::thread recordWriter;

    std::vector<std::thread> workers;
    std::atomic<bool> cancelled{false};
    // The workers' open sockets, shut down to wake a blocked transfer when it is cancelled.
    std::mutex socketMutex;
    std::vector<int> openSockets;
};
