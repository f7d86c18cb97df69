// The queue shared by the main thread and the getter's workers: the end is served first, a request
// asked again moves to the end, at most a few jobs are under way and never two for one zip, a stop
// puts back what was under way in its order, and workers take the next job themselves.
#include "download/PackQueue.h"

#include <gtest/gtest.h>

#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

PackRequest pack(const std::string& name, const std::string& path = "") {
    return {"http://server/tv/ploven/" + name, path.empty() ? name : path, name, "", ""};
}

std::vector<std::string> texts(const std::vector<PackRequest>& packs) {
    std::vector<std::string> out;
    for (const PackRequest& p : packs) out.push_back(p.text);
    return out;
}

std::vector<std::string> texts(const std::vector<PackQueue::Job>& jobs) {
    std::vector<std::string> out;
    for (const PackQueue::Job& j : jobs) out.push_back(j.pack.text);
    return out;
}

TEST(PackQueueTest, TheEndIsServedFirstAndAskingAgainMovesARequestThere) {
    PackQueue queue(2);
    queue.ask(pack("carrot"));
    queue.ask(pack("apple"));
    queue.ask(pack("pear"));
    queue.ask(pack("carrot"));  // asked again: to the end
    queue.insertFirst(pack("changed"));
    EXPECT_EQ(texts(queue.waiting()), (std::vector<std::string>{"changed", "apple", "pear", "carrot"}));
    EXPECT_FALSE(queue.isBusy()) << "nothing moves before the gate opens";

    // Two free workers: the two newest, numbered in the order taken.
    const std::vector<PackQueue::Job> started = queue.open();
    EXPECT_EQ(texts(started), (std::vector<std::string>{"carrot", "pear"}));
    EXPECT_EQ(started[0].seq + 1, started[1].seq);
    EXPECT_TRUE(queue.isBusy());
    EXPECT_TRUE(queue.isUnderWay(pack("carrot").address));
    EXPECT_TRUE(queue.isKnown(pack("apple").address));
    EXPECT_FALSE(queue.isKnown(pack("plum").address));
    // Shown: the oldest transfer still running, as if the packs came one at a time.
    EXPECT_TRUE(queue.isShown(started[0].seq));
    EXPECT_EQ(queue.shownTransfer()->pack.text, "carrot");
    queue.transferEnded(started[0].seq, "");
    EXPECT_EQ(queue.shownTransfer()->pack.text, "pear");
    EXPECT_FALSE(queue.isShown(started[0].seq));

    // Asked while under way: left as it is, not queued a second time.
    queue.ask(pack("carrot"));
    EXPECT_EQ(texts(queue.waiting()), (std::vector<std::string>{"changed", "apple"}));
    EXPECT_TRUE(queue.open().empty()) << "no worker is free";

    // Results are told oldest first; a told job leaves, and its worker takes the next one.
    EXPECT_TRUE(queue.isOldest(started[0].seq));
    EXPECT_FALSE(queue.isOldest(started[1].seq));
    queue.finish(started[0].seq);
    queue.workerDone();
    EXPECT_TRUE(queue.isOldest(started[1].seq));
    EXPECT_EQ(texts(queue.open()), std::vector<std::string>{"apple"});
}

// A scan may queue a voice pack twice: the second copy waits until the first one's result is told,
// so one zip never has two writers; the requests behind it are not held up.
TEST(PackQueueTest, TwoRequestsForOneZipNeverRunAtOnce) {
    PackQueue queue(3);
    queue.append(pack("fruit1", "Sound/fruit1/temp.zip"));
    queue.append(pack("crops1", "Sound/crops1/temp.zip"));
    queue.append(pack("fruit1", "Sound/fruit1/temp.zip"));
    const std::vector<PackQueue::Job> started = queue.open();
    EXPECT_EQ(texts(started), (std::vector<std::string>{"fruit1", "crops1"}));
    EXPECT_EQ(queue.waiting().size(), 1u);
    queue.finish(started[0].seq);
    queue.workerDone();
    EXPECT_EQ(texts(queue.open()), std::vector<std::string>{"fruit1"});
}

// A halt (a pack failed) takes nothing more until the next open; a stop puts every job under way back
// so that the next start serves them first, in the order they were served.
TEST(PackQueueTest, AHaltWaitsForTheNextOpenAndAStopPutsBackWhatWasUnderWay) {
    PackQueue queue(2);
    for (const char* name : {"a", "b", "c", "d"}) queue.ask(pack(name));
    const std::vector<PackQueue::Job> started = queue.open();
    ASSERT_EQ(texts(started), (std::vector<std::string>{"d", "c"}));
    queue.halt();
    queue.finish(started[0].seq);
    queue.workerDone();
    EXPECT_TRUE(queue.isHalted());
    EXPECT_TRUE(queue.isBusy()) << "c is still under way";

    queue.requeueUnderWay();
    EXPECT_FALSE(queue.isBusy()) << "halted, nothing under way";
    EXPECT_EQ(texts(queue.waiting()), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(texts(queue.open()), (std::vector<std::string>{"c", "b"}));
}

// Workers on their own threads take the next job as soon as they are free, each job once and in the
// order served; closing the queue ends them.
TEST(PackQueueTest, WorkersTakeEveryJobOnceOnTheirOwn) {
    constexpr std::size_t kWorkers = 3;
    PackQueue queue(kWorkers);
    std::vector<std::string> names;
    for (int i = 0; i < 200; ++i) names.push_back("pack" + std::to_string(i));
    for (const std::string& name : names) queue.ask(pack(name));

    std::mutex doneMutex;
    std::vector<PackQueue::Job> done;
    std::vector<std::thread> threads;
    for (std::size_t w = 0; w < kWorkers; ++w)
        threads.emplace_back([&] {
            while (std::optional<PackQueue::Job> job = queue.next()) {
                queue.transferEnded(job->seq, "");
                {
                    std::lock_guard<std::mutex> lock(doneMutex);
                    done.push_back(*job);
                }
                queue.workerDone();
            }
        });
    queue.open();
    // The main thread tells the results in order as they come.
    std::size_t told = 0;
    while (told < names.size()) {
        {
            std::lock_guard<std::mutex> lock(doneMutex);
            for (const PackQueue::Job& job : done)
                if (queue.isOldest(job.seq)) {
                    queue.finish(job.seq);
                    ++told;
                }
        }
        std::this_thread::yield();
    }
    queue.close();
    for (std::thread& t : threads) t.join();

    std::set<uint64_t> seqs;
    std::set<std::string> taken;
    for (const PackQueue::Job& job : done) {
        seqs.insert(job.seq);
        taken.insert(job.pack.text);
        // Numbered in the order served: the end first.
        EXPECT_EQ(job.pack.text, names[names.size() - job.seq]) << job.seq;
    }
    EXPECT_EQ(seqs.size(), names.size());
    EXPECT_EQ(taken.size(), names.size());
    EXPECT_FALSE(queue.isBusy());
}

}  // namespace
