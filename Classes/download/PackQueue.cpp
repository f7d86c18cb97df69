/*
 * Keeps two lists behind one mutex: packs waiting, served from the end, and jobs under way, oldest
 * first. A job enters the second list in take() and stays there until finish(), while `busy`
 * counts the worker that holds it and drops earlier, at workerDone(). So a worker may be free
 * again although its job's result is still to be told and its zip still blocks other requests. One
 * condition variable serves next() and waitForWorkers(), so changes that could let either go on
 * wake every waiter.
 */
#include "download/PackQueue.h"

#include <algorithm>
#include <utility>

// At least one worker: with 0, `busy < workers` could never hold and no pack would be taken.
PackQueue::PackQueue(std::size_t workerCount) : workers(std::max<std::size_t>(1, workerCount)) {}

void PackQueue::ask(PackRequest pack, bool unzip) {
    std::lock_guard<std::mutex> lock(mutex);
    // Only the first: a scan may have queued a voice pack twice.
    auto queued = std::find_if(queue.begin(), queue.end(),
                               [&](const Waiting& w) { return w.pack.address == pack.address; });
    if (queued != queue.end()) queue.erase(queued);
    // Checked after the erase: a pack both waiting and under way loses its waiting entry, and the
    // new request is dropped too.
    if (addressUnderWay(pack.address)) return;
    queue.push_back({std::move(pack), unzip});
    changed.notify_all();
}

void PackQueue::append(PackRequest pack, bool unzip) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_back({std::move(pack), unzip});
    changed.notify_all();
}

void PackQueue::insertFirst(PackRequest pack, bool unzip) {
    std::lock_guard<std::mutex> lock(mutex);
    queue.push_front({std::move(pack), unzip});
    changed.notify_all();
}

std::vector<PackRequest> PackQueue::waiting() const {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<PackRequest> packs;
    packs.reserve(queue.size());
    for (const Waiting& w : queue) packs.push_back(w.pack);
    return packs;
}

std::vector<PackRequest> PackQueue::underWayPacks() const {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<PackRequest> packs;
    packs.reserve(underWay.size());
    for (const Job& job : underWay) packs.push_back(job.pack);
    return packs;
}

// A request held back because its zip is being written is still listed at its plain place in the
// queue.
std::vector<PackRequest> PackQueue::inServeOrder() const {
    std::lock_guard<std::mutex> lock(mutex);
    std::vector<PackRequest> packs;
    packs.reserve(underWay.size() + queue.size());
    for (const Job& job : underWay) packs.push_back(job.pack);
    for (auto w = queue.rbegin(); w != queue.rend(); ++w) packs.push_back(w->pack);
    return packs;
}

bool PackQueue::isUnderWay(const std::string& address) const {
    std::lock_guard<std::mutex> lock(mutex);
    return addressUnderWay(address);
}

bool PackQueue::isKnown(const std::string& address) const {
    // One look under one lock: a job taken between two would be in neither.
    std::lock_guard<std::mutex> lock(mutex);
    return addressUnderWay(address) || std::any_of(queue.begin(), queue.end(), [&](const Waiting& w) {
               return w.pack.address == address;
           });
}

std::optional<PackQueue::Job> PackQueue::shownTransfer() const {
    std::lock_guard<std::mutex> lock(mutex);
    // The list is oldest first, so the first job still transferring is the oldest one.
    for (const Job& job : underWay)
        if (job.transferring) return job;
    return std::nullopt;
}

bool PackQueue::isShown(uint64_t seq) const {
    std::lock_guard<std::mutex> lock(mutex);
    // The first transferring job decides: with 4 unpacking and 5 and 6 transferring, only 5 gives
    // true.
    for (const Job& job : underWay)
        if (job.transferring) return job.seq == seq;
    return false;
}

std::vector<PackQueue::Job> PackQueue::open() {
    std::lock_guard<std::mutex> lock(mutex);
    opened = true;
    halted = false;
    std::vector<Job> started;
    // Jobs are taken here on behalf of workers that have not woken yet. With two workers, none
    // busy, and three packs waiting, two are returned and the third waits for a workerDone().
    while (busy < workers && takeable()) {
        Job job = take();
        handedOut.push_back(job);
        started.push_back(std::move(job));
    }
    changed.notify_all();
    return started;
}

void PackQueue::halt() {
    std::lock_guard<std::mutex> lock(mutex);
    // Nobody is woken, since this only takes work away. Jobs already handed out and a wanted index
    // are still given to workers.
    halted = true;
}

bool PackQueue::isHalted() const {
    std::lock_guard<std::mutex> lock(mutex);
    return halted;
}

bool PackQueue::isBusy() const {
    std::lock_guard<std::mutex> lock(mutex);
    return !underWay.empty() || (opened && !halted && !queue.empty());
}

bool PackQueue::hasWaiting() const {
    std::lock_guard<std::mutex> lock(mutex);
    return opened && !halted && !closed && !queue.empty();
}

void PackQueue::askIndex() {
    std::lock_guard<std::mutex> lock(mutex);
    indexWanted = true;
    changed.notify_all();
}

bool PackQueue::addressUnderWay(const std::string& address) const {
    return std::any_of(underWay.begin(), underWay.end(),
                       [&](const Job& job) { return job.pack.address == address; });
}

bool PackQueue::pathUnderWay(const std::string& path) const {
    return std::any_of(underWay.begin(), underWay.end(),
                       [&](const Job& job) { return job.pack.path == path; });
}

std::size_t PackQueue::nextWaiting() const {
    // From the end; a request for a zip that a job under way writes waits for that job, so one file
    // never has two writers.
    for (std::size_t i = queue.size(); i > 0; --i)
        if (!pathUnderWay(queue[i - 1].pack.path)) return i - 1;
    return queue.size();
}

bool PackQueue::takeable() const {
    return opened && !halted && !closed && nextWaiting() < queue.size();
}

PackQueue::Job PackQueue::take() {
    const auto w = queue.begin() + std::ptrdiff_t(nextWaiting());
    // Numbers start at 1, which leaves 0 to the index job. The pack is moved out of the queue, so
    // its entry must be erased right after.
    Job job{++lastSeq, std::move(w->pack), w->unzip, true};
    queue.erase(w);
    // The list keeps its own copy: later changes by transferEnded() do not reach the job the
    // worker holds.
    underWay.push_back(job);
    ++busy;
    return job;
}

std::optional<PackQueue::Job> PackQueue::next() {
    std::unique_lock<std::mutex> lock(mutex);
    // The condition is tested under the lock before sleeping and after each wake, so a job added
    // earlier is not missed and a worker that comes too late sleeps again.
    changed.wait(lock, [&] { return closed || hasJobForFreeWorker(); });
    return nextLocked();
}

std::optional<PackQueue::Job> PackQueue::tryNext() {
    std::lock_guard<std::mutex> lock(mutex);
    if (closed || !hasJobForFreeWorker()) return std::nullopt;
    return nextLocked();
}

bool PackQueue::hasJobForFreeWorker() const {
    // Only a fresh take needs a free place in `busy`: handed-out jobs were counted when open()
    // took them, and the index is read even with the gate shut.
    return !handedOut.empty() || indexWanted || (busy < workers && takeable());
}

std::optional<PackQueue::Job> PackQueue::nextLocked() {
    if (closed) return std::nullopt;
    if (!handedOut.empty()) {
        // `busy` stays as it is here, because take() already counted this job.
        Job job = std::move(handedOut.front());
        handedOut.pop_front();
        return job;
    }
    if (indexWanted) {
        indexWanted = false;
        // The index job is counted although it never joins the jobs under way, so its worker must
        // call workerDone() like any other.
        ++busy;
        return Job{0, {}, false, false};
    }
    return take();
}

void PackQueue::transferEnded(uint64_t seq, const std::string& sha256) {
    std::lock_guard<std::mutex> lock(mutex);
    for (Job& job : underWay)
        if (job.seq == seq) {
            job.transferring = false;
            job.pack.sha256 = sha256;
        }
}

void PackQueue::workerDone() {
    std::lock_guard<std::mutex> lock(mutex);
    // The count is unsigned: going below 0 would wrap to a huge number and no worker would get a
    // pack again.
    if (busy > 0) --busy;
    changed.notify_all();
}

void PackQueue::close() {
    std::lock_guard<std::mutex> lock(mutex);
    closed = true;
    changed.notify_all();
}

void PackQueue::waitForWorkers() {
    std::unique_lock<std::mutex> lock(mutex);
    // Jobs handed out but not picked up count as busy while no worker holds them. With busy 2 and
    // both still handed out, the wait ends at once.
    changed.wait(lock, [&] { return busy <= handedOut.size(); });
}

std::optional<PackQueue::Job> PackQueue::find(uint64_t seq) const {
    std::lock_guard<std::mutex> lock(mutex);
    for (const Job& job : underWay)
        if (job.seq == seq) return job;
    return std::nullopt;
}

bool PackQueue::isOldest(uint64_t seq) const {
    std::lock_guard<std::mutex> lock(mutex);
    // With 4 and 5 under way, 5 is not the oldest until finish(4), even if it was done first.
    return !underWay.empty() && underWay.front().seq == seq;
}

void PackQueue::finish(uint64_t seq) {
    std::lock_guard<std::mutex> lock(mutex);
    std::erase_if(underWay, [seq](const Job& job) { return job.seq == seq; });
    changed.notify_all();  // a request for the same zip may go now
}

void PackQueue::requeueUnderWay() {
    std::lock_guard<std::mutex> lock(mutex);
    // The newest first, so the oldest ends at the end and is served first.
    for (auto job = underWay.rbegin(); job != underWay.rend(); ++job)
        queue.push_back({std::move(job->pack), job->unzip});
    underWay.clear();
    // Jobs nobody picked up will get no workerDone(), so their share is taken off here, before the
    // list that counts them is cleared. The numbering goes on: a pack taken again gets a new
    // number.
    busy -= std::min(busy, handedOut.size());
    handedOut.clear();
    changed.notify_all();
}
