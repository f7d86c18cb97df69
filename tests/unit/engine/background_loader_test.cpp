// The background loader under the texture cache and the sound engine: work runs off the main
// thread, deliveries come in request order (a ready result waits behind earlier work), the
// deterministic mode delivers at the next call whatever the timing, and stopping frees what was
// never delivered.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "engine/background_loader.h"

namespace engine {
namespace {

using namespace std::chrono_literals;

// A result that counts how many of its kind are alive, so a dropped one shows.
struct Counted {
    explicit Counted(std::string v, std::atomic<int>* alive) : value(std::move(v)), alive_(alive) {
        ++*alive_;
    }
    // The moved-from object still counts until its own destructor runs, so each construction adds
    // one and each destruction takes one off.
    Counted(Counted&& o) noexcept : value(std::move(o.value)), alive_(o.alive_) { ++*alive_; }
    Counted& operator=(Counted&&) = delete;
    ~Counted() { --*alive_; }
    std::string value;
    std::atomic<int>* alive_;
};

class BackgroundLoaderTest : public ::testing::Test {
  protected:
    // Atomic because work builds its results on the loader's thread. As a fixture member it also
    // outlives the loaders, which are local to the test bodies.
    std::atomic<int> alive_{0};
    std::vector<std::string> delivered_;
    BackgroundLoader<Counted>::Delivery record() {
        return [this](Counted& c) { delivered_.push_back(c.value); };
    }
};

TEST_F(BackgroundLoaderTest, DeliversInRequestOrderAndAReadyResultWaitsBehindEarlierWork) {
    std::atomic<bool> release{false};
    const auto mainThread = std::this_thread::get_id();
    std::thread::id workerThread;
    {
        // The inner scope destroys the loader before the thread id and the number of live results
        // are checked.
        BackgroundLoader<Counted> loader;
        loader.request(
            [&] {
                workerThread = std::this_thread::get_id();
                while (!release) std::this_thread::sleep_for(1ms);
                return Counted("slow", &alive_);
            },
            record());
        loader.requestReady(Counted("ready", &alive_), record());
        loader.request([&] { return Counted("quick", &alive_); }, record());

        // The slow work cannot finish while release is false, so finding nothing delivered here
        // does not depend on timing.
        loader.deliverCompleted();
        EXPECT_TRUE(delivered_.empty()) << "nothing overtakes the work still under way";
        EXPECT_EQ(loader.pendingCount(), 3u);
        // Must come before the wait: the slow work loops until it sees this flag.
        release = true;
        loader.waitForPending();
        loader.deliverCompleted();
        EXPECT_EQ(delivered_, (std::vector<std::string>{"slow", "ready", "quick"}));
        EXPECT_EQ(loader.pendingCount(), 0u);
    }
    EXPECT_NE(workerThread, mainThread);
    EXPECT_EQ(alive_, 0);
}

TEST_F(BackgroundLoaderTest, DeterministicModeDeliversAtTheNextCallAndDeliveriesMayRequestMore) {
    BackgroundLoader<Counted> loader;
    loader.setDeterministic(true);
    loader.request(
        [&] {
            // Long enough that the result is unlikely to be ready when deliverCompleted is called,
            // so its delivery shows that the call waited for it.
            std::this_thread::sleep_for(20ms);
            return Counted("first", &alive_);
        },
        [&](Counted& c) {
            delivered_.push_back(c.value);
            // Asked for from inside a delivery, this one arrives with the next deliverCompleted,
            // not with the call that is still running.
            loader.request([&] { return Counted("asked by the first", &alive_); }, record());
        });
    loader.deliverCompleted();
    EXPECT_EQ(delivered_, (std::vector<std::string>{"first"}));
    loader.deliverCompleted();
    EXPECT_EQ(delivered_, (std::vector<std::string>{"first", "asked by the first"}));
}

TEST_F(BackgroundLoaderTest, StoppingFreesWhatWasNeverDeliveredAndALaterRequestStartsAgain) {
    BackgroundLoader<Counted> loader;
    std::atomic<int> calls{0};
    std::atomic<bool> started{false};
    loader.request(
        [&] {
            // Tells the test that this work has left the queue, so stop() meets one item in hand
            // and one still waiting.
            started = true;
            std::this_thread::sleep_for(20ms);
            // Counted after the sleep, so a count of 1 right after stop() shows that stop() waited
            // for the work in hand.
            ++calls;
            return Counted("in hand", &alive_);
        },
        record());
    // The comma operator counts the call before the result is built, so even a dropped result
    // would show that the work ran.
    loader.request([&] { return ++calls, Counted("queued", &alive_); }, record());
    while (!started) std::this_thread::sleep_for(1ms);
    loader.stop();
    EXPECT_EQ(alive_, 0) << "the result in hand and the queue are dropped";
    EXPECT_EQ(calls, 1) << "the queued work never ran";
    EXPECT_EQ(loader.pendingCount(), 0u);

    loader.request([&] { return Counted("after", &alive_); }, record());
    loader.waitForPending();
    loader.deliverCompleted();
    EXPECT_EQ(delivered_, (std::vector<std::string>{"after"}));
}

}  // namespace
}  // namespace engine
