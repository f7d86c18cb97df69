// The zip downloader against a server of our own that misbehaves on purpose: every failure ends
// with one error of the right kind, nothing half-written under a real name, nothing written
// outside the pack's folder; a good pack arrives whole with rising progress and one success.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "download/ImgZipGetter.h"
#include "engine/sha256.h"
#include "support/file_tree.h"
#include "support/game_fixture.h"
#include "support/hostile_files.h"
#include "support/http_test_server.h"
#include "support/program_process.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

using florimo_test::treeOf;

namespace {

namespace fs = std::filesystem;
using florimo_test::HttpReply;
using florimo_test::HttpTestServer;
using florimo_test::makeZip;
using florimo_test::ZipEntry;

constexpr const char* kPackPath = "/tv/ploven/images/crops1/corn.zip";
constexpr const char* kPackRelative = "Images/crops1/corn.zip";
constexpr const char* kPackProbe = "Images/crops1/corn/corn_1.png";

struct RecordingDelegate : LoadDelegateProtocol {
    std::vector<int> percents;
    std::vector<LoadErrorCode> errors;
    int successes = 0;
    void onError(LoadErrorCode code) override { errors.push_back(code); }
    void onProgress(int percent) override { percents.push_back(percent); }
    void onSuccess() override { ++successes; }
    bool ended() const { return successes > 0 || !errors.empty(); }
};

std::string goodPack() {
    return makeZip({{"ARPHICPL.TXT", "licence"},
                    {"corn/", ""},
                    {"corn/corn_1.png", std::string(3000, 'a')},
                    {"corn/corn_2.png", std::string(3000, 'b')},
                    {"yu4/", ""},
                    {"yu4/yu4_1.png", std::string(2000, 'c')}});
}

class DownloadGetterTest : public florimo_test::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        saved = ImgZipGetter::getLimits();
        ImgZipGetter::Limits fast;
        fast.connectSeconds = 2;
        fast.lowSpeedBytesPerSecond = 100;
        fast.lowSpeedSeconds = 1;
        fast.graceSeconds = 1;
        fast.minAverageBytesPerSecond = 4000;
        fast.maxPackBytes = 4 << 20;
        fast.maxUnpackedBytes = 1 << 20;
        fast.maxEntries = 100;
        ImgZipGetter::setLimits(fast);
        getter = ImgZipGetter::create();
        getter->setDelegate(&delegate);
    }
    void TearDown() override {
        getter.reset();
        ImgZipGetter::setLimits(saved);
        GameTest::TearDown();
    }

    // Frames on the main thread until the getter reports an end (the workers run in real time).
    void runUntilEnded(double realSeconds = 20) {
        world().framesInRealTime([this] { return delegate.ended(); }, realSeconds);
        // Whatever else is queued (nothing should be).
        for (int i = 0; i < 10; ++i) world().frame();
    }
    void fetch(const std::string& base, bool unzip = true) {
        getter->download({base + kPackPath, kPackRelative, "", kPackProbe, ""}, unzip);
        runUntilEnded();
    }
    std::string packFolder() const { return world_->storage() + "Images/crops1/"; }

    ImgZipGetter::Limits saved;
    engine::RefPtr<ImgZipGetter> getter;
    RecordingDelegate delegate;
};

TEST_F(DownloadGetterTest, AGoodPackArrivesWholeWithRisingProgressAndOneSuccess) {
    HttpTestServer server;
    HttpReply reply;
    reply.body = goodPack();
    reply.trickleBytes = 4096;  // several progress steps
    reply.trickleMillis = 20;
    server.route(kPackPath, reply);

    fetch(server.base());

    EXPECT_EQ(delegate.successes, 1);
    EXPECT_TRUE(delegate.errors.empty());
    EXPECT_EQ(treeOf(packFolder()), (std::set<std::string>{"ARPHICPL.TXT", "corn", "corn/corn_1.png",
                                                           "corn/corn_2.png", "yu4", "yu4/yu4_1.png"}));
    EXPECT_EQ(florimo_test::readFile(packFolder() + "corn/corn_1.png"), std::string(3000, 'a'));
    ASSERT_FALSE(delegate.percents.empty());
    for (std::size_t i = 0; i < delegate.percents.size(); ++i) {
        EXPECT_GT(delegate.percents[i], i == 0 ? 0 : delegate.percents[i - 1]);
        // Progress is for bytes still to come: the success, after the unpacking, says the rest.
        EXPECT_LT(delegate.percents[i], 100);
    }
    EXPECT_EQ(server.count(std::string("HEAD ") + kPackPath), 1);
    EXPECT_EQ(server.count(std::string("GET ") + kPackPath), 1);
}

TEST_F(DownloadGetterTest, WithoutUnzipTheZipItselfIsTheResult) {
    HttpTestServer server;
    HttpReply reply;
    reply.body = goodPack();
    server.route(kPackPath, reply);
    fetch(server.base(), false);
    EXPECT_EQ(delegate.successes, 1);
    EXPECT_EQ(treeOf(packFolder()), (std::set<std::string>{"corn.zip"}));
}

TEST_F(DownloadGetterTest, ASlowTrickleThatKeepsMovingStillFinishes) {
    HttpTestServer server;
    HttpReply reply;
    reply.body = goodPack();
    reply.trickleBytes = 1500;  // about 7 kB/s for a second and a half: above the low-speed limit
    reply.trickleMillis = 200;
    server.route(kPackPath, reply);
    fetch(server.base());
    EXPECT_EQ(delegate.successes, 1);
    EXPECT_TRUE(fs::exists(packFolder() + "corn/corn_1.png"));
}

// Each way the server or the disk can fail: one error of the right kind, nothing under the pack's
// real names, no side file left behind, not even the zip that could not be unpacked.
struct FaultCase {
    const char* name;
    HttpReply reply;
    LoadErrorCode expected;
    const char* logged = "";  // how the getter tells it
};

std::vector<FaultCase> faultCases() {
    const std::string pack = goodPack();
    auto reply = [&](auto change) {
        HttpReply r;
        r.body = pack;
        change(r);
        return r;
    };
    return {
        {"no length", reply([](HttpReply& r) { r.sendLength = false; }), kErrorCodeNetwork},
        {"cut short", reply([&](HttpReply& r) { r.closeAfter = pack.size() / 2; }), kErrorCodeNetwork},
        {"shorter than the probe said", reply([&](HttpReply& r) {
             r.lengthOnHeadOnly = true;
             r.announcedLength = (long long)pack.size();
             r.closeAfter = pack.size() - 100;
         }),
         kErrorCodeNetwork},
        {"silent after accepting", reply([](HttpReply& r) { r.stallBeforeHeaders = true; }),
         kErrorCodeNetwork},
        {"stalls in the middle", reply([&](HttpReply& r) { r.stallAfter = pack.size() / 3; }),
         kErrorCodeNetwork},
        {"an error page", reply([](HttpReply& r) {
             r.status = 404;
             r.body = "<html>404 Not Found</html>";
         }),
         kErrorCodeUncompress},
        {"not a zip", reply([](HttpReply& r) { r.body = std::string(5000, 'x'); }), kErrorCodeUncompress},
        {"an entry climbing out", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/", ""}, {"corn/corn_1.png", "x"}, {"../../escaped.txt", "evil"}});
         }),
         kErrorCodeUncompress},
        {"a hidden climb", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/corn_1.png", "x"}, {"corn/../../../escaped.txt", "evil"}});
         }),
         kErrorCodeUncompress},
        {"a backslash name", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/corn_1.png", "x"}, {"..\\escaped.txt", "evil"}});
         }),
         kErrorCodeUncompress},
        {"a damaged entry", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/", ""},
                               {"corn/corn_1.png", std::string(4000, 'a')},
                               {"corn/corn_2.png", std::string(4000, 'b'), true}});
         }),
         kErrorCodeUncompress},
        {"a folder where a picture belongs", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/", ""}, {"corn/corn_1.png", "x"}, {"corn/corn_5.png/", ""}});
         }),
         kErrorCodeUncompress},
        {"a newline in a name", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/corn_1.png", "x"}, {"corn/corn\n_2.png", "x"}});
         }),
         kErrorCodeUncompress},
        {"an escape in a name", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/corn_1.png", "x"}, {"corn/\x1b[2Jcorn_2.png", "x"}});
         }),
         kErrorCodeUncompress},
        {"without the file its plant is checked by", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/", ""}, {"corn/corn_2.png", "x"}, {"yu4/yu4_1.png", "y"}});
         }),
         kErrorCodeUncompress},
        {"more entries than any pack", reply([](HttpReply& r) {
             std::vector<ZipEntry> entries{{"corn/corn_1.png", "x"}};
             for (int i = 0; i < 100; ++i) entries.push_back({"corn/junk" + std::to_string(i), "j"});
             r.body = makeZip(entries);
         }),
         kErrorCodeUncompress},
        {"unpacks to more than any pack", reply([](HttpReply& r) {
             r.body = makeZip({{"corn/corn_1.png", "x"}, {"corn/corn_2.png", std::string(1100 * 1024, 'z')}});
         }),
         kErrorCodeUncompress},
        {"announces more than any pack", reply([](HttpReply& r) {
             r.announcedLength = 10'000'000'000LL;
             r.lengthOnHeadOnly = true;
         }),
         kErrorCodeNetwork, "announces 10000000000 bytes, more than any pack"},
        {"too slow to finish in time for its size", reply([](HttpReply& r) {
             // 2 kB/s: above the low-speed limit all along, below the average the deadline wants.
             r.trickleBytes = 200;
             r.trickleMillis = 100;
         }),
         kErrorCodeNetwork, "too slow to finish"},
    };
}

TEST_F(DownloadGetterTest, EveryServerFaultEndsWithOneErrorAndNothingUnderARealName) {
    HttpTestServer server;
    for (const FaultCase& c : faultCases()) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world().storage() + "Images");
        delegate = RecordingDelegate();
        server.route(kPackPath, c.reply);

        fetch(server.base());

        EXPECT_EQ(delegate.successes, 0);
        EXPECT_EQ(delegate.errors, std::vector<LoadErrorCode>{c.expected});
        EXPECT_EQ(treeOf(packFolder()), std::set<std::string>{});
        EXPECT_TRUE(world().logged(c.logged)) << c.logged;
        EXPECT_FALSE(fs::exists(world().storage() + "escaped.txt"));
        EXPECT_FALSE(fs::exists(world().tempDir() + "/escaped.txt"));
    }
}

TEST_F(DownloadGetterTest, AnAbsoluteEntryNameRefusesThePack) {
    HttpTestServer server;
    const std::string outside = world().tempDir() + "/outside.txt";
    HttpReply reply;
    reply.body = makeZip({{"corn/corn_1.png", "x"}, {outside, "evil"}});
    server.route(kPackPath, reply);
    fetch(server.base());
    EXPECT_EQ(delegate.errors, std::vector<LoadErrorCode>{kErrorCodeUncompress});
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(packFolder() + "corn"));
}

TEST_F(DownloadGetterTest, ARefusedConnectionIsANetworkErrorWithoutATransfer) {
    florimo_test::RefusingPort refusing;
    fetch(refusing.base());
    EXPECT_EQ(delegate.errors, std::vector<LoadErrorCode>{kErrorCodeNetwork});
    EXPECT_TRUE(world().logged("get length fail"));
    EXPECT_TRUE(treeOf(packFolder()).empty());
}

// The disk side: the folder cannot be made (a network error, as nothing could be fetched), or the
// disk fills while the pack, arrived in memory, is unpacked (an unpacking error). The body goes
// nowhere (not to standard output either).
TEST_F(DownloadGetterTest, StorageThatCannotTakeThePackIsReportedAndNothingIsWrittenElsewhere) {
    HttpTestServer server;
    HttpReply reply;
    reply.body = goodPack();
    server.route(kPackPath, reply);
    struct StorageCase {
        const char* name;
        void (*prepare)(const std::string& folder);
        LoadErrorCode expected;
        bool diskFull = false;
    };
    const StorageCase cases[] = {
        {"the folder is a file",
         [](const std::string& folder) {
             florimo_test::writeTextFile(folder.substr(0, folder.size() - 1), "x");
         },
         kErrorCodeNetwork},
        {"the disk is full", [](const std::string&) {}, kErrorCodeUncompress, true},
    };
    for (const StorageCase& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world().storage() + "Images");
        c.prepare(packFolder());
        delegate = RecordingDelegate();
        testing::internal::CaptureStdout();
        {
            std::optional<florimo_test::FileSizeLimit> full;
            if (c.diskFull) full.emplace(2000);
            fetch(server.base());
        }
        const std::string printed = testing::internal::GetCapturedStdout();
        EXPECT_EQ(delegate.errors, std::vector<LoadErrorCode>{c.expected});
        EXPECT_EQ(printed.find("PK"), std::string::npos);
        EXPECT_FALSE(fs::exists(packFolder() + "corn.zip"));
        EXPECT_FALSE(fs::exists(packFolder() + "corn"));
    }
}

// The queue moves on its own: the packs asked for are fetched and unpacked by the getter's workers
// while the main thread runs no frame at all; their ends are told at the next frames, in the order
// the packs were taken, though the first one taken arrives last. Each worker keeps its connection
// from pack to pack, so a few connections serve every pack.
TEST_F(DownloadGetterTest, PacksArriveWithoutTheMainThreadOverKeptConnectionsAndAreToldInOrder) {
    struct Told : LoadDelegateProtocol {
        std::vector<std::string> started, ended;
        void onStarted(const PackRequest& pack) override { started.push_back(pack.text); }
        void onUnpacked(const PackRequest& pack) override { ended.push_back(pack.text); }
        void onPackError(const PackRequest& pack, LoadErrorCode) override {
            ended.push_back("failed " + pack.text);
        }
    } told;
    getter->setDelegate(&told);
    HttpTestServer server;
    server.keepConnectionsAlive(true);
    constexpr int kPacks = 8;
    std::vector<std::string> probes, served;
    for (int i = 0; i < kPacks; ++i) {
        const std::string name = "p" + std::to_string(i);
        HttpReply reply;
        reply.body =
            makeZip({{name + "/", ""}, {name + "/" + name + "_1.png", std::string(2000 + 100 * i, 'a' + i)}});
        if (i == kPacks - 1) {  // served first, in slow pieces: it ends after the others
            reply.trickleBytes = reply.body.size() / 4;
            reply.trickleMillis = 150;
        }
        server.route("/tv/ploven/images/crops1/" + name + ".zip", reply);
        const std::string probe = "Images/crops1/" + name + "/" + name + "_1.png";
        getter->queue().ask({server.base() + "/tv/ploven/images/crops1/" + name + ".zip",
                             "Images/crops1/" + name + ".zip", name, probe, ""});
        probes.push_back(probe);
        served.insert(served.begin(), name);  // the end of the queue is served first
    }
    getter->serve();
    EXPECT_EQ(told.started, std::vector<std::string>(served.begin(), served.begin() + ImgZipGetter::kWorkers))
        << "the first ones told at once";

    // No frame runs: the workers alone fetch and unpack every pack.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    auto allIn = [&] {
        return std::all_of(probes.begin(), probes.end(),
                           [&](const std::string& probe) { return fs::exists(world().storage() + probe); });
    };
    while (!allIn() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    EXPECT_TRUE(allIn());
    EXPECT_TRUE(told.ended.empty()) << "told on the main thread only";

    world().framesInRealTime([&] { return told.ended.size() == probes.size(); }, 20);
    EXPECT_EQ(told.ended, served);
    EXPECT_EQ(told.started, served);
    for (const std::string& name : served) {
        EXPECT_EQ(server.count("HEAD /tv/ploven/images/crops1/" + name + ".zip"), 1) << name;
        EXPECT_EQ(server.count("GET /tv/ploven/images/crops1/" + name + ".zip"), 1) << name;
    }
    EXPECT_LE(server.connectionsAccepted(), int(ImgZipGetter::kWorkers)) << "kept alive from pack to pack";
    EXPECT_FALSE(getter->isBusy());
}

// The pump: rising percentages only, measured against the last one queued; a value not yet
// delivered is raised rather than followed by another; everything queued is delivered in the next
// frame, in order.
TEST_F(DownloadGetterTest, ThePumpQueuesRisingPercentsAndDeliversAllInTheNextFrame) {
    ImgZipGetter::Helper* pump = getter->getHelper();
    auto report = [&](int percent) {
        if (pump->comparePercent(percent)) pump->sendMessage({ImgZipGetter::kMessageProgress, percent});
    };
    for (int percent : {0, 5, 5, 3}) report(percent);
    EXPECT_EQ(pump->pendingCount(), 1u);
    world().frame();
    EXPECT_EQ(delegate.percents, std::vector<int>{5});

    // The main thread is busy: 5, 7 and 9 arrive as one value, ahead of the error behind them.
    for (int percent : {5, 7, 9}) report(percent);
    pump->sendMessage({ImgZipGetter::kMessageError, kErrorCodeNetwork});
    report(12);  // behind the error: a message of its own
    EXPECT_EQ(pump->pendingCount(), 3u);
    world().frame();
    EXPECT_EQ(pump->pendingCount(), 0u);
    EXPECT_EQ(delegate.percents, (std::vector<int>{5, 9, 12}));
    EXPECT_EQ(delegate.errors, std::vector<LoadErrorCode>{kErrorCodeNetwork});
    // Drained: 10 is still not above the last one queued.
    EXPECT_FALSE(pump->comparePercent(10));
}

TEST_F(DownloadGetterTest, RepeatedUnzipRequestsUnpackOnce) {
    HttpTestServer server;
    HttpReply reply;
    reply.body = goodPack();
    server.route(kPackPath, reply);
    getter->download(server.base() + kPackPath, kPackRelative, true);
    // Two more completion messages as a lying progress callback would send them. No frames while
    // waiting: the first completion must still be queued when the extra two go in.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!world().logged("下载完成") && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ASSERT_TRUE(world().logged("下载完成")) << "the transfer never finished";
    getter->getHelper()->sendMessage({ImgZipGetter::kMessageUnzip, 0});
    getter->getHelper()->sendMessage({ImgZipGetter::kMessageUnzip, 0});
    runUntilEnded();
    EXPECT_EQ(delegate.successes, 1);
    int unpackings = 0;
    for (const std::string& line : world().logLines()) unpackings += line == "start uncompressing";
    EXPECT_EQ(unpackings, 1);
}

// Quitting while a worker runs: the getter cancels and joins it, nothing is reported afterwards,
// and the pack is whole or absent, with no side files.
TEST_F(DownloadGetterTest, EndingTheGetterDuringATransferOrAnUnpackingIsClean) {
    HttpTestServer server;
    HttpReply stalled;
    stalled.body = goodPack();
    stalled.stallAfter = 100;
    server.route(kPackPath, stalled);
    getter->download(server.base() + kPackPath, kPackRelative, true);
    while (server.count(std::string("GET ") + kPackPath) == 0)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    getter.reset();
    world().advance(0.2);
    EXPECT_FALSE(delegate.ended());
    EXPECT_TRUE(treeOf(packFolder()).empty());

    // A large pack, ended as soon as its unpacking starts.
    ImgZipGetter::Limits roomy = ImgZipGetter::getLimits();
    roomy.maxPackBytes = roomy.maxUnpackedBytes = 64 << 20;
    roomy.maxEntries = 1000;
    ImgZipGetter::setLimits(roomy);
    std::vector<ZipEntry> entries{{"corn/", ""}};
    for (int i = 0; i < 300; ++i)
        entries.push_back(
            {"corn/corn_" + std::to_string(i + 1) + ".png", std::string(64 * 1024, char('a' + i % 26))});
    HttpReply large;
    large.body = makeZip(entries);
    server.route("/tv/ploven/images/crops1/big.zip", large);
    getter = ImgZipGetter::create();
    getter->setDelegate(&delegate);
    getter->download(server.base() + "/tv/ploven/images/crops1/big.zip", "Images/crops1/big.zip", true);
    world().framesInRealTime([this] { return world().logged("toUnZip storagePath"); }, 20);
    getter.reset();
    world().advance(0.2);
    EXPECT_FALSE(delegate.ended());
    const std::set<std::string> tree = treeOf(packFolder());
    const bool whole = tree.size() == 301 && !tree.count("big.zip");  // the folder and its 300 pictures
    const bool absent = tree == std::set<std::string>{"big.zip"};     // the zip stays for the next try
    EXPECT_TRUE(whole || absent) << tree.size() << " items";
}

// One huge entry (a small zip of 3 GiB of zeros, seconds to copy): quitting while it is copied
// stops the copy itself, not after the entry, and leaves the zip for the next start and nothing
// unpacked.
TEST_F(DownloadGetterTest, EndingTheGetterStopsInsideALargeEntry) {
    ImgZipGetter::Limits roomy = ImgZipGetter::getLimits();
    roomy.maxUnpackedBytes = uint64_t(8) << 30;
    ImgZipGetter::setLimits(roomy);
    HttpTestServer server;
    HttpReply reply;
    reply.body = makeZip({{"corn/", ""}, {"corn/corn_1.png", "", false, uint64_t(3) << 30}});
    server.route(kPackPath, reply);
    getter->download({server.base() + kPackPath, kPackRelative, "", kPackProbe, ""});
    // Ended once the entry's copy has begun.
    const std::string copying = packFolder() + ".unpack-corn.zip/corn/corn_1.png";
    world().framesInRealTime(
        [&] {
            std::error_code ec;
            return fs::file_size(copying, ec) > 0 && !ec;
        },
        20);
    getter.reset();
    EXPECT_TRUE(world().logged("ImgZipGetter: unpacking cancelled in corn/corn_1.png"));
    EXPECT_EQ(treeOf(packFolder()), std::set<std::string>{"corn.zip"});
}

// A transfer cut at half keeps what arrived when the server named its file (ETag); the next try
// asks for the rest, guarded by If-Range, and the pack arrives whole. A file changed on the server
// in between is asked for whole.
TEST_F(DownloadGetterTest, ACutTransferResumesWithARangeUnlessTheFileChanged) {
    const std::string first = goodPack();
    const std::string changed = makeZip({{"corn/", ""}, {"corn/corn_1.png", std::string(7000, 'n')}});
    const struct {
        const char* name;
        std::string secondEtag, secondBody;
        bool ranged;
    } cases[] = {
        {"the same file", "\"v1\"", first, true},
        {"a changed file", "\"v2\"", changed, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world().storage() + "Images");
        delegate = RecordingDelegate();
        HttpTestServer server;
        // The index gives what the second try must bring: a resumed pack is checked whole.
        HttpReply index;
        index.body =
            "{\"packs\": {\"images/crops1/corn.zip\": {\"size\": " + std::to_string(c.secondBody.size()) +
            ", \"sha256\": \"" + engine::Sha256::ofBytes(c.secondBody) + "\"}}}";
        server.route("/tv/ploven/index.json", index);
        getter = ImgZipGetter::create();
        getter->setDelegate(&delegate);
        getter->setIndexUrl(server.base() + "/tv/ploven/index.json");
        HttpReply cut;
        cut.body = first;
        cut.etag = "\"v1\"";
        cut.closeAfter = first.size() / 2;
        server.route(kPackPath, cut);
        fetch(server.base());
        EXPECT_EQ(delegate.errors, std::vector<LoadErrorCode>{kErrorCodeNetwork});
        EXPECT_EQ(fs::file_size(packFolder() + "corn.zip.part"), first.size() / 2);

        HttpReply whole;
        whole.body = c.secondBody;
        whole.etag = c.secondEtag;
        server.route(kPackPath, whole);
        delegate = RecordingDelegate();
        fetch(server.base());
        EXPECT_EQ(delegate.successes, 1);
        const std::string head = server.heads().back();
        EXPECT_TRUE(head.starts_with(std::string("GET ") + kPackPath)) << head;
        // A probe that names another file asks for it whole at once.
        EXPECT_EQ(florimo_test::headerValue(head, "range:"),
                  c.ranged ? "bytes=" + std::to_string(first.size() / 2) + "-" : "");
        EXPECT_EQ(florimo_test::headerValue(head, "if-range:"), c.ranged ? "\"v1\"" : "");
        const std::string picture = florimo_test::readFile(packFolder() + "corn/corn_1.png");
        EXPECT_EQ(picture, c.ranged ? std::string(3000, 'a') : std::string(7000, 'n'));
        EXPECT_EQ(treeOf(packFolder()).count("corn.zip.part"), 0u);
        EXPECT_EQ(treeOf(packFolder()).count("corn.zip.part.validator"), 0u);
        EXPECT_EQ(getter->getLastDigest(), engine::Sha256::ofBytes(c.secondBody));
    }
}

// The server's index, read before the first pack: a pack it lists must match its size and digest
// before it is unpacked; a pack it does not list, a server without one, or an index that is not
// one, behave as without.
TEST_F(DownloadGetterTest, TheServersIndexChecksEveryPackItListsBeforeUnpacking) {
    const std::string pack = goodPack();
    const std::string digest = engine::Sha256::ofBytes(pack);
    auto indexOf = [](const std::string& key, std::size_t size, const std::string& sha) {
        return "{\"packs\": {\"" + key + "\": {\"size\": " + std::to_string(size) + ", \"sha256\": \"" + sha +
               "\"}}}";
    };
    const std::string other(64, 'e');
    std::string upper = digest;
    for (char& c : upper) c = char(std::toupper((unsigned char)c));
    const struct {
        const char* name;
        int status;  // of the index
        std::string index;
        bool accepted;
        std::string recorded;  // the digest the getter gives the pack
    } cases[] = {
        {"listed with its digest", 200, indexOf("images/crops1/corn.zip", pack.size(), digest), true, digest},
        {"listed with its digest in upper case", 200, indexOf("images/crops1/corn.zip", pack.size(), upper),
         true, digest},
        {"listed with another digest in upper case", 200,
         indexOf("images/crops1/corn.zip", pack.size(), std::string(64, 'E')), false, ""},
        {"listed with another digest", 200, indexOf("images/crops1/corn.zip", pack.size(), other), false, ""},
        {"listed with another size", 200, indexOf("images/crops1/corn.zip", pack.size() + 1, digest), false,
         ""},
        {"not listed", 200, indexOf("images/crops1/rice.zip", 10, other), true, ""},
        {"no index", 404, "<html>404</html>", true, ""},
        {"not an index", 200, "{\"packs\": [1, 2]", true, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(world().storage() + "Images");
        world().clearLog();
        delegate = RecordingDelegate();
        HttpTestServer server;
        HttpReply reply;
        reply.body = pack;
        server.route(kPackPath, reply);
        HttpReply index;
        index.status = c.status;
        index.body = c.index;
        server.route("/tv/ploven/index.json", index);
        getter = ImgZipGetter::create();
        getter->setDelegate(&delegate);
        getter->setIndexUrl(server.base() + "/tv/ploven/index.json");
        fetch(server.base());

        EXPECT_EQ(server.requests().front(), "GET /tv/ploven/index.json") << "read first";
        EXPECT_EQ(getter->hasIndex(), c.status == 200 && c.name != std::string("not an index"));
        EXPECT_EQ(delegate.successes, c.accepted ? 1 : 0);
        EXPECT_EQ(delegate.errors, c.accepted ? std::vector<LoadErrorCode>{}
                                              : std::vector<LoadErrorCode>{kErrorCodeUncompress});
        EXPECT_EQ(world().logged("start uncompressing"), c.accepted);
        EXPECT_EQ(fs::exists(packFolder() + "corn/corn_1.png"), c.accepted);
        if (!c.accepted) {
            EXPECT_TRUE(treeOf(packFolder()).empty());
        }
        EXPECT_EQ(getter->getLastDigest(), c.recorded);
    }
}

// A folder of packs (the content package) is read through the same road as a server: the index
// checks the pack, a pack that is not there is a network error, and what an earlier try left is
// never resumed (a local file comes whole).
TEST_F(DownloadGetterTest, AFolderOfPacksIsFetchedAndCheckedAsAServersAre) {
    const std::string pack = goodPack();
    const std::string digest = engine::Sha256::ofBytes(pack);
    const std::string other(64, 'e');
    const struct {
        const char* name;
        bool packThere;
        std::string listedDigest;
        bool leftover;  // a ".part" and its validator from a cut try
        std::vector<LoadErrorCode> errors;
    } cases[] = {
        {"listed with its digest", true, digest, false, {}},
        {"with a leftover of a cut try", true, digest, true, {}},
        {"listed with another digest", true, other, false, {kErrorCodeUncompress}},
        {"not in the folder", false, digest, false, {kErrorCodeNetwork}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const florimo_test::TempDir packs("florimo-packs folder");  // a blank, escaped in the URL
        fs::create_directories(packs.path() + "images/crops1");
        if (c.packThere) florimo_test::writeFile(packs.path() + "images/crops1/corn.zip", pack);
        florimo_test::writeFile(
            packs.path() + "index.json",
            "{\"packs\": {\"images/crops1/corn.zip\": {\"size\": " + std::to_string(pack.size()) +
                ", \"sha256\": \"" + c.listedDigest + "\"}}}");
        fs::remove_all(world().storage() + "Images");
        if (c.leftover) {
            fs::create_directories(packFolder());
            florimo_test::writeFile(world().storage() + kPackRelative + std::string(".part"),
                                    pack.substr(0, 100) + "X");
            // The validator a local file's probe gives: its time of change, as a server's would.
            struct stat st {};
            ASSERT_EQ(::stat((packs.path() + "images/crops1/corn.zip").c_str(), &st), 0);
            char modified[64];
            std::strftime(modified, sizeof modified, "%a, %d %b %Y %H:%M:%S GMT", std::gmtime(&st.st_mtime));
            florimo_test::writeFile(world().storage() + kPackRelative + std::string(".part.validator"),
                                    modified);
        }
        world().clearLog();
        delegate = RecordingDelegate();
        std::string base = "file://";
        for (char ch : packs.path()) base += ch == ' ' ? std::string("%20") : std::string(1, ch);
        getter = ImgZipGetter::create();
        getter->setDelegate(&delegate);
        getter->setIndexUrl(base + "index.json");
        getter->download({base + "images/crops1/corn.zip", kPackRelative, "", kPackProbe, ""}, true);
        runUntilEnded();

        EXPECT_TRUE(getter->hasIndex());
        EXPECT_EQ(delegate.errors, c.errors);
        EXPECT_EQ(delegate.successes, c.errors.empty() ? 1 : 0);
        EXPECT_EQ(fs::exists(packFolder() + "corn/corn_1.png"), c.errors.empty());
        if (c.errors.empty()) {
            EXPECT_EQ(florimo_test::readFile(packFolder() + "corn/corn_1.png"), std::string(3000, 'a'));
        }
        EXPECT_FALSE(world().logged("resuming"));
        EXPECT_FALSE(fs::exists(world().storage() + kPackRelative + std::string(".part")));
    }
}

TEST_F(DownloadGetterTest, CreateDirectoryMakesEveryMissingParent) {
    const std::string deep = world().storage() + "a/b/c/";
    EXPECT_TRUE(ImgZipGetter::createDirectory(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(ImgZipGetter::createDirectory(deep));  // already there
    florimo_test::writeTextFile(world().storage() + "file", "x");
    EXPECT_FALSE(ImgZipGetter::createDirectory(world().storage() + "file"));
    EXPECT_FALSE(ImgZipGetter::createDirectory(world().storage() + "file/below"));
}

}  // namespace
