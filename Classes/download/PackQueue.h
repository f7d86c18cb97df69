// The packs asked for and the packs under way, shared by the main thread, which asks for packs, and
// the getter's workers, which take the next one themselves as soon as they are free: the queue moves
// on its own, and the main thread is told what happened. The newest request is at the end, and the
// end is served first. A pack is under way from the moment it is taken until its result has been told
// on the main thread; jobs are numbered as they are taken, and their results are told in that order.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "download/PackRequest.h"

class PackQueue {
  public:
    struct Job {
        uint64_t seq = 0;  // 1, 2, ... in the order taken; 0: the index alone (not a pack)
        PackRequest pack;
        bool unzip = true;
        bool transferring = true;  // until its transfer ended
    };

    // `workers`: how many jobs may be under way at once, and so how many zips a quit can leave.
    explicit PackQueue(std::size_t workers);
    PackQueue(const PackQueue&) = delete;
    PackQueue& operator=(const PackQueue&) = delete;

    // ---- Asking (main thread) ----
    // A queued request of the same address moves to the end (served next); one under way stays as it is.
    void ask(PackRequest pack, bool unzip = true);
    // At the end as it comes, even when it is there already (a scan of the storage).
    void append(PackRequest pack, bool unzip = true);
    // At the front: served after everything else.
    void insertFirst(PackRequest pack, bool unzip = true);
    std::vector<PackRequest> waiting() const;        // oldest first
    std::vector<PackRequest> underWayPacks() const;  // oldest first
    // Every pack in the order it is served: those under way in the order taken, then those waiting
    // from the end.
    std::vector<PackRequest> inServeOrder() const;
    bool isUnderWay(const std::string& address) const;
    bool isKnown(const std::string& address) const;  // waiting or under way
    // The oldest job whose transfer runs: the one a screen shows, as if the packs came one at a time.
    std::optional<Job> shownTransfer() const;
    bool isShown(uint64_t seq) const;

    // ---- The gate ----
    // Workers take while packs wait. The jobs handed at once to free workers are returned, oldest
    // first, so the caller knows at once what started.
    std::vector<Job> open();
    // Nothing more is taken until the next open (any thread: a worker whose pack failed).
    void halt();
    bool isHalted() const;
    // Anything under way, or waiting behind the open gate.
    bool isBusy() const;
    // Packs waiting behind the open gate: a free worker takes one soon.
    bool hasWaiting() const;
    // The index alone is to be read by the next free worker.
    void askIndex();

    // ---- Workers ----
    // The next job for a free worker; waits for one. Nothing once the queue is closed.
    std::optional<Job> next();
    // The same without waiting: nothing when no job is to be had now (a page's main thread).
    std::optional<Job> tryNext();
    // The job's transfer ended; `sha256` is the digest the server's index gives what arrived.
    void transferEnded(uint64_t seq, const std::string& sha256);
    void workerDone();  // the worker that held a job is free again
    // Every worker's next() returns nothing from now on.
    void close();
    // Waits until no worker holds a job (after the workers were told to stop what they do).
    void waitForWorkers();

    // ---- Results (main thread, as they are told) ----
    std::optional<Job> find(uint64_t seq) const;
    // Whether `seq` is the oldest job under way: the one whose result is told next.
    bool isOldest(uint64_t seq) const;
    void finish(uint64_t seq);  // its result was told: it leaves
    // Once the workers stopped: every job under way goes back to the end, to be served first again in
    // the order it was; nothing is under way afterwards.
    void requeueUnderWay();

  private:
    struct Waiting {
        PackRequest pack;
        bool unzip = true;
    };
    bool takeable() const;            // under the lock: a free worker would find a job
    std::size_t nextWaiting() const;  // the index of the request to take next; size() when none
    bool addressUnderWay(const std::string& address) const;  // under the lock
    bool pathUnderWay(const std::string& path) const;        // under the lock
    Job take();                                              // under the lock, with a takeable job
    bool hasJobForFreeWorker() const;                        // under the lock
    std::optional<Job> nextLocked();                         // under the lock, with a job for a free worker

    const std::size_t workers;
    mutable std::mutex mutex;
    std::condition_variable changed;
    std::deque<Waiting> queue;  // the end is served first
    std::deque<Job> underWay;   // oldest first
    std::deque<Job> handedOut;  // taken by open() for free workers, not yet picked up
    std::size_t busy = 0;       // workers holding a job, and jobs handed out
    uint64_t lastSeq = 0;
    bool opened = false, halted = false, closed = false, indexWanted = false;
};
