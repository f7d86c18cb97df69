// Work done on a worker thread and delivered on the main thread, in request order.
//
// A request is a piece of work (run on the worker) and a delivery (run on the main thread with the
// work's result, from deliverCompleted()). Deliveries keep request order: one that is still being
// worked on holds back those behind it. Deterministic mode (headless runs) waits for the work in
// flight first, so a request made in one frame is delivered at the next frame, whatever the timing.
// Where the platform starts no threads (FLORIMO_NO_THREADS: the web), the work is done as it is
// requested and delivered in its turn, as in deterministic mode.
#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace engine {

template <class Result>
class BackgroundLoader {
  public:
    using Work = std::function<Result()>;
    using Delivery = std::function<void(Result&)>;

    // `onWorkerExit` runs on the worker thread as it ends (per-thread state of a library, say).
    explicit BackgroundLoader(std::function<void()> onWorkerExit = nullptr)
        : onWorkerExit_(std::move(onWorkerExit)) {}
    ~BackgroundLoader() { stop(); }
    BackgroundLoader(const BackgroundLoader&) = delete;
    BackgroundLoader& operator=(const BackgroundLoader&) = delete;

    // Queues `work` for the worker (started on the first request, and again after stop()).
    void request(Work work, Delivery delivery) { push(std::move(work), std::move(delivery), std::nullopt); }
    // A result at hand, delivered in its turn behind the earlier requests.
    void requestReady(Result result, Delivery delivery) {
        push(nullptr, std::move(delivery), std::optional<Result>(std::move(result)));
    }

    // Main thread: runs the deliveries of the finished requests at the front of the queue. A
    // delivery may make new requests; they wait for the next call.
    void deliverCompleted() {
        if (deterministic_) waitForPending();
        std::vector<Item> ready;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            while (!items_.empty() && items_.front().result) {
                ready.push_back(std::move(items_.front()));
                items_.pop_front();
            }
        }
        for (Item& item : ready)
            if (item.delivery) item.delivery(*item.result);
    }

    void setDeterministic(bool on) { deterministic_ = on; }
    bool isDeterministic() const { return deterministic_; }
    // Requests not yet delivered.
    std::size_t pendingCount() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return items_.size();
    }
    // Blocks until the worker has nothing left to do (tests, deterministic mode, shutdown).
    void waitForPending() {
        std::unique_lock<std::mutex> lock(mutex_);
        idle_.wait(lock, [this] { return !thread_.joinable() || nextWork() == items_.end(); });
    }
    // Joins the worker after the work in hand; every request not yet delivered is dropped.
    void stop() {
        bool running = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            running = thread_.joinable();
            stopping_ = running;
        }
        if (running) {
            wake_.notify_all();
            thread_.join();
        }
        // Dropped after the lock: a delivery may hold the last reference to something that asks the
        // loader again as it goes.
        std::deque<Item> dropped;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            thread_ = std::thread();
            stopping_ = false;
            dropped.swap(items_);
        }
        idle_.notify_all();
    }

  private:
    struct Item {
        unsigned long id = 0;
        Work work;
        Delivery delivery;
        std::optional<Result> result;  // set once the work is done
    };

    void push(Work work, Delivery delivery, std::optional<Result> result) {
#if FLORIMO_NO_THREADS
        if (!result && work) result.emplace(work());
#endif
        {
            std::lock_guard<std::mutex> lock(mutex_);
            items_.push_back(Item{nextId_++, std::move(work), std::move(delivery), std::move(result)});
            if (!thread_.joinable() && !items_.back().result) thread_ = std::thread([this] { run(); });
        }
        wake_.notify_one();
    }

    // Under the lock: the first request whose work is not done (the one a single worker is on, or
    // takes next).
    typename std::deque<Item>::iterator nextWork() {
        return std::find_if(items_.begin(), items_.end(), [](const Item& item) { return !item.result; });
    }

    void run() {
        struct Exit {
            const std::function<void()>& hook;
            ~Exit() {
                if (hook) hook();
            }
        } exit{onWorkerExit_};
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            auto next = items_.end();
            wake_.wait(lock, [&] {
                if (stopping_) return true;
                next = nextWork();
                return next != items_.end();
            });
            if (stopping_) return;
            const unsigned long id = next->id;
            Work work = next->work;
            lock.unlock();
            Result result = work();
            lock.lock();
            // The queue has changed meanwhile (requests added, earlier ones delivered): find it again.
            for (Item& item : items_) {
                if (item.id != id) continue;
                item.result.emplace(std::move(result));
                break;
            }
            if (nextWork() == items_.end()) idle_.notify_all();
        }
    }

    std::function<void()> onWorkerExit_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Item> items_;  // in request order
    unsigned long nextId_ = 1;
    bool stopping_ = false;
    bool deterministic_ = false;
    std::thread thread_;
};

}  // namespace engine
