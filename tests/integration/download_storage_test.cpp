// The downloads against a storage folder that something else on the machine has changed: records
// that name paths outside, links where the getter keeps its side files and staging folders, a folder
// where a side file belongs, zips left by a quit, a record that lost a pack, leftovers of a kill, an
// index that starts to arrive and then fails. Nothing may make the game write, delete or open
// anything outside the storage folder, hang, install a pack unchecked, or stop fetching for good.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "download/ImgZipGetter.h"
#include "engine/sha256.h"
#include "menu/MenuLayer.h"
#include "support/content_server.h"
#include "support/file_tree.h"
#include "support/game_fixture.h"
#include "support/hostile_files.h"
#include "support/http_test_server.h"
#include "support/program_process.h"
#include "support/zip_writer.h"

using florimo_test::treeOf;

namespace {

namespace fs = std::filesystem;
using florimo_test::HttpReply;

constexpr const char* kCarrot = "images/vegetable1/carrot.zip";
constexpr const char* kBroccoli = "images/vegetable1/broccoli.zip";
constexpr const char* kSpinach = "images/vegetable2/spinach.zip";
constexpr const char* kFruitVoices = "sound/fruit1.zip";
constexpr const char* kVoiceSeries[] = {"vegetable2", "fruit1", "fruit2", "flower1",
                                        "flower2",    "crops1", "crops2", "quelite"};

// A pack as the planner names it: its index key, its zip from the storage folder, the file that
// tells it is in.
struct Pack {
    std::string key, zip, probe;
};

// Every pack the server has, from the plant catalogue: one per plant not packaged with the app, one
// voice pack per series but vegetable1.
std::vector<Pack> everyPack() {
    std::vector<Pack> packs;
    for (int tag = 10; tag <= 14; ++tag)
        for (int k = 0; k < MenuLayer::getCountOfPlant(tag); ++k) {
            if (tag == 10 && k <= 2) continue;  // cucumber, winter melon and tomato ship with the app
            const std::string probe = MenuLayer::getLoadImageName(tag, k, MenuLayer::getTypeOfPlant(tag, 0));
            // "Images/vegetable1/carrot/carrot_1.png": the series, and the zip named after the file.
            const std::string series = probe.substr(7, probe.find('/', 7) - 7);
            std::string zip = probe.substr(probe.rfind('/') + 1);
            zip = zip.substr(0, zip.size() - std::string("_1.png").size());
            zip.erase(std::remove(zip.begin(), zip.end(), '_'), zip.end());
            packs.push_back(
                {"images/" + series + "/" + zip + ".zip", "Images/" + series + "/" + zip + ".zip", probe});
        }
    for (const char* series : kVoiceSeries)
        packs.push_back({std::string("sound/") + series + ".zip",
                         std::string("Sound/") + series + "/temp.zip",
                         std::string("Sound/") + series + "/guo.mp3"});
    return packs;
}

Pack packNamed(const std::string& key) {
    for (const Pack& pack : everyPack())
        if (pack.key == key) return pack;
    ADD_FAILURE() << "no pack " << key;
    return {};
}

std::string kitPack(const std::string& key) {
    return florimo_test::readFile(florimo_test::generatedServerTree() + key);
}

class DownloadStorageTest : public florimo_test::GameTest {
  protected:
    florimo_test::WorldOptions worldOptions() const override {
        florimo_test::WorldOptions options(1280, 720, florimo_test::realContentDir());
        options.server = server.base();
        return options;
    }
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_TRUE(florimo_test::hasGeneratedPacks()) << "the content kit's packs are not built";
        world().launch();
        world().advance(2.5);
        storage = world().storage();
        outside = world().tempDir() + "/outside/";
        fs::create_directories(outside);
    }

    // Serves `body` (the kit's pack when empty) as the pack `key` and lists it in the index.
    void serve(const std::string& key, std::string body = "") {
        if (body.empty()) body = kitPack(key);
        HttpReply reply;
        reply.body = body;
        reply.etag = "\"" + engine::Sha256::ofBytes(body).substr(0, 16) + "\"";
        server.route("/tv/ploven/" + key, reply);
        listed[key] = body;
    }
    std::string indexText() const {
        std::string text = "{\"packs\": {";
        for (const auto& [key, body] : listed)
            text += (text.back() == '{' ? "\"" : ", \"") + key +
                    "\": {\"size\": " + std::to_string(body.size()) + ", \"sha256\": \"" +
                    engine::Sha256::ofBytes(body) + "\"}";
        return text + "}}";
    }
    void publishIndex(HttpReply reply = {}) {
        reply.body = indexText();
        server.route("/tv/ploven/index.json", reply);
    }
    // The device holds every pack but `missing`: stand-ins at their probes.
    void fillStorageBut(const std::set<std::string>& missing) {
        for (const Pack& pack : everyPack())
            if (!missing.count(pack.key)) florimo_test::writeTestPng(storage + pack.probe, 4, 4);
    }
    void writeRecord(const std::string& text) { florimo_test::writeTextFile(storage + "packs.json", text); }
    std::string recordOf(const std::string& key, const std::string& sha256, const std::string& path,
                         const std::string& probe) {
        return "\"" + key + "\": {\"sha256\": \"" + sha256 + "\", \"path\": \"" + path +
               "\", \"text\": \"x\", \"probe\": \"" + probe + "\"}";
    }

    // The plant menu scans the storage and fetches what is missing (or, with nothing missing, reads the
    // index); frames in real time until the server's index has been asked for and the planner is idle.
    bool enterMenuAndFetch(double realSeconds = 60, const std::function<void()>& eachFrame = {}) {
        world().clearLog();
        AppPreference::shareInstance()->currentOption = kPlantOptionVegetable1;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
        world().frame();
        DataCenter* data = DataCenter::shareInstance();
        // Idle for a while after the index was read: its result may still queue a pack.
        auto idleSince = std::chrono::steady_clock::now();
        return world().framesInRealTime(
            [&] {
                if (eachFrame) eachFrame();
                const bool indexRead = world().logged("index lists") || world().logged("no index at") ||
                                       world().logged("index could not be read") ||
                                       world().logged("not an index");
                const auto now = std::chrono::steady_clock::now();
                if (!indexRead || data->getIsLoading()) idleSince = now;
                return now - idleSince > std::chrono::milliseconds(300);
            },
            realSeconds, std::chrono::microseconds(200));
    }
    std::vector<std::string> toasts() const { return world_->hostCallsNamed("showTost"); }
    bool present(const std::string& relative) const { return fs::exists(storage + relative); }
    std::string read(const std::string& relative) const { return florimo_test::readFile(storage + relative); }
    // The first picture of the kit's pack, as unpacked.
    static bool isKitPicture(const std::string& bytes) {
        return bytes.size() > 200 && bytes.substr(1, 3) == "PNG";
    }

    florimo_test::HttpTestServer server;
    std::map<std::string, std::string> listed;
    std::string storage, outside;
};

// A record's paths come from the plant rows, never from the file: entries that name a folder outside
// the storage (climbing out or absolute), whose digest differs from the server's, are dropped with a
// log line, and nothing lands outside; the pack they claimed is fetched again into its own folder.
TEST_F(DownloadStorageTest, ARecordNamingAPathOutsideIsDroppedAndNothingLandsThere) {
    fillStorageBut({});
    serve(kSpinach);
    serve(kFruitVoices);
    publishIndex();
    const std::string absolute = outside + "absolute/";
    writeRecord(
        "{\"packs\": {" +
        recordOf(kSpinach, std::string(64, '0'), "../escape/spinach.zip", "../escape/spinach/spinach_1.png") +
        ", " + recordOf(kFruitVoices, std::string(64, '0'), absolute + "temp.zip", absolute + "guo.mp3") +
        "}}");
    ASSERT_TRUE(enterMenuAndFetch());

    EXPECT_FALSE(fs::exists(world().tempDir() + "/escape"));
    EXPECT_TRUE(treeOf(outside).empty());
    EXPECT_TRUE(world().logged("dropped"));
    EXPECT_TRUE(isKitPicture(read(packNamed(kSpinach).probe)));
    const std::string record = read("packs.json");
    EXPECT_EQ(record.find("escape"), std::string::npos) << record;
    EXPECT_EQ(record.find(absolute), std::string::npos) << record;
}

// Links named like a pack's staging or replaced folder, or like its side files, are never followed:
// the folder or file they point to keeps everything, and the pack arrives.
TEST_F(DownloadStorageTest, LinksWhereThePackKeepsItsWorkAreNeverFollowed) {
    const Pack carrot = packNamed(kCarrot);
    const std::string folder = storage + "Images/vegetable1/";
    const struct {
        const char* name;
        std::string link;  // beside the zip
        bool toFolder;
    } cases[] = {
        {"the staging folder", ".unpack-carrot.zip", true},
        {"the replaced folder", ".replaced-carrot.zip", true},
        {"the side file", "carrot.zip.part", false},
        {"the validator beside the side file", "carrot.zip.part.validator", false},
        {"the zip itself", "carrot.zip", false},
    };
    fillStorageBut({kCarrot});
    serve(kCarrot);
    publishIndex();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world().restartProgram();
        world().launch();
        world().clearLog();
        fs::remove_all(folder + "carrot");
        for (const auto& other : cases) fs::remove(folder + other.link);
        fs::remove_all(outside);
        florimo_test::writeTextFile(outside + "victim/a.txt", "keep a");
        florimo_test::writeTextFile(outside + "victim/b/c.txt", "keep c");
        florimo_test::writeTextFile(outside + "victim.txt", "keep");
        fs::create_directories(folder);
        fs::create_symlink(c.toFolder ? outside + "victim" : outside + "victim.txt", folder + c.link);

        ASSERT_TRUE(enterMenuAndFetch());
        EXPECT_EQ(treeOf(outside), (std::set<std::string>{"victim", "victim/a.txt", "victim/b",
                                                          "victim/b/c.txt", "victim.txt"}));
        EXPECT_EQ(florimo_test::readFile(outside + "victim/a.txt"), "keep a");
        EXPECT_EQ(florimo_test::readFile(outside + "victim.txt"), "keep");
        EXPECT_TRUE(isKitPicture(read(carrot.probe))) << "the pack arrives";
        EXPECT_FALSE(florimo_test::isLink(folder + c.link));
    }
}

// A side file that is not a regular file (a folder at "temp.zip.part") is removed, inside the storage:
// the pack and every one after it install, instead of none at every start.
TEST_F(DownloadStorageTest, AFolderWhereASideFileBelongsDoesNotStopTheQueue) {
    const Pack voices = packNamed(kFruitVoices), carrot = packNamed(kCarrot);
    fillStorageBut({kFruitVoices, kCarrot});
    serve(kFruitVoices);
    serve(kCarrot);
    publishIndex();
    florimo_test::writeTextFile(storage + voices.zip + ".part/inside.txt", "x");
    ASSERT_TRUE(enterMenuAndFetch());
    EXPECT_TRUE(present(voices.probe));
    EXPECT_TRUE(isKitPicture(read(carrot.probe)));
    EXPECT_EQ(toasts(), (std::vector<std::string>{"水果第1季配音下载完成!", "胡萝卜下载完成!"}));
}

// A whole zip already on the device (a quit while it waited for its unpacking) is unpacked when its
// size and digest match the index, not fetched again; one that does not match is fetched.
TEST_F(DownloadStorageTest, AWholeZipLeftOnTheDeviceIsUnpackedNotFetchedAgain) {
    const Pack carrot = packNamed(kCarrot);
    const std::string pack = kitPack(kCarrot);
    const struct {
        const char* name;
        std::string left;
        int fetches;
    } cases[] = {
        {"matching the index", pack, 0},
        {"cut short", pack.substr(0, pack.size() - 10), 1},
        {"another pack", kitPack(kBroccoli), 1},
    };
    fillStorageBut({kCarrot});
    serve(kCarrot);
    publishIndex();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world().restartProgram();
        world().launch();
        fs::remove_all(storage + "Images/vegetable1/carrot");
        const int before = server.count(std::string("GET /tv/ploven/") + kCarrot);
        florimo_test::writeTextFile(storage + carrot.zip, c.left);
        ASSERT_TRUE(enterMenuAndFetch());
        EXPECT_EQ(server.count(std::string("GET /tv/ploven/") + kCarrot) - before, c.fetches);
        EXPECT_TRUE(isKitPicture(read(carrot.probe)));
        EXPECT_FALSE(present(carrot.zip));
    }
}

// Transfers never run ahead of the unpacking by more than a few packs: while one large pack unpacks,
// the small ones behind it wait rather than pile up as zips on the device (a quit then leaves few).
TEST_F(DownloadStorageTest, TransfersRunAheadOfTheUnpackingByAFewPacksAtMost) {
    constexpr std::size_t kAhead = ImgZipGetter::kMaxTransfersAhead;
    std::vector<florimo_test::ZipEntry> entries{{"guo.mp3", "voice"}};
    for (int i = 0; i < 3000; ++i)
        entries.push_back({"slow/" + std::to_string(i) + ".mp3", std::string(8192, char('a' + i % 26))});
    std::set<std::string> missing{kFruitVoices};
    serve(kFruitVoices, florimo_test::makeZip(entries));
    const std::vector<Pack> packs = everyPack();
    for (const Pack& pack : packs) {
        if (!pack.key.starts_with("images/vegetable") || missing.size() == 9) continue;
        missing.insert(pack.key);
        serve(pack.key);
    }
    fillStorageBut(missing);
    publishIndex();
    std::size_t most = 0;
    auto zipsOnDevice = [&] {
        std::size_t n = 0;
        for (const Pack& pack : packs) n += florimo_test::isRegularFile(storage + pack.zip);
        return n;
    };
    ASSERT_TRUE(enterMenuAndFetch(120, [&] { most = std::max(most, zipsOnDevice()); }));
    EXPECT_LE(most, kAhead + 1) << "zips waiting beside the one unpacking";
    for (const std::string& key : missing) EXPECT_TRUE(present(packNamed(key).probe)) << key;
}

// A kill between moving a pack into place and recording it leaves the pack unrecorded: at the next
// start the record is made true from the disk, so the pack is fetched again when the server's copy is
// not known to be the one on the device. Leftovers of a kill (a record's temporary file, a replaced
// folder, a zip beside a pack already in) are cleaned.
TEST_F(DownloadStorageTest, TheNextStartMakesTheRecordTrueAndCleansWhatAKillLeft) {
    const Pack carrot = packNamed(kCarrot), broccoli = packNamed(kBroccoli);
    fillStorageBut({});
    serve(kCarrot);
    serve(kBroccoli);
    publishIndex();
    // The carrot is on the device but not recorded, and differs from the server's; the broccoli is
    // recorded as the server has it, with the leftovers of a kill beside it.
    florimo_test::writeTextFile(storage + carrot.probe, "old");
    writeRecord(
        "{\"packs\": {" +
        recordOf(kBroccoli, engine::Sha256::ofBytes(kitPack(kBroccoli)), broccoli.zip, broccoli.probe) +
        "}}");
    florimo_test::writeTextFile(storage + "packs.json.tmp.4242.0", "{\"packs\": {");
    florimo_test::writeTextFile(storage + "Images/vegetable1/.replaced-broccoli.zip/broccoli/broccoli_1.png",
                                "x");
    florimo_test::writeTextFile(storage + "Images/vegetable1/.unpack-broccoli.zip/broccoli/broccoli_2.png",
                                "x");
    florimo_test::writeTextFile(storage + broccoli.zip, kitPack(kBroccoli));

    ASSERT_TRUE(enterMenuAndFetch());
    EXPECT_TRUE(isKitPicture(read(carrot.probe))) << "fetched again";
    EXPECT_NE(read("packs.json").find(kCarrot), std::string::npos);
    EXPECT_FALSE(present("packs.json.tmp.4242.0"));
    EXPECT_FALSE(present("Images/vegetable1/.replaced-broccoli.zip"));
    EXPECT_FALSE(present("Images/vegetable1/.unpack-broccoli.zip"));
    EXPECT_FALSE(present(broccoli.zip));
    EXPECT_EQ(server.count(std::string("GET /tv/ploven/") + kBroccoli), 0);
}

// An index that starts to arrive and then fails (or a server that answers with an error of its own)
// is not "no index": the packs wait (a network error) and are retried at the next start, checked
// then, instead of being installed unchecked. A server without an index (404) installs them as before.
TEST_F(DownloadStorageTest, AnIndexThatFailsHalfWayHoldsThePacksBack) {
    const Pack carrot = packNamed(kCarrot);
    struct FastLimits {
        ImgZipGetter::Limits saved = ImgZipGetter::getLimits();
        FastLimits() {
            ImgZipGetter::Limits fast = saved;
            fast.connectSeconds = 2;
            fast.lowSpeedBytesPerSecond = 100;
            fast.lowSpeedSeconds = 1;
            ImgZipGetter::setLimits(fast);
        }
        ~FastLimits() { ImgZipGetter::setLimits(saved); }
    } fastLimits;
    HttpReply trickle, cut, busy, missing;
    trickle.trickleBytes = 10;
    trickle.trickleMillis = 1000;
    cut.closeAfter = 20;
    busy.status = 503;
    missing.status = 404;
    const struct {
        const char* name;
        HttpReply index;
        bool waits;
    } cases[] = {
        {"trickling at 10 bytes a second", trickle, true},
        {"cut after 20 bytes", cut, true},
        {"a server error (503)", busy, true},
        {"missing (404)", missing, false},
    };
    fillStorageBut({kCarrot});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        world().restartProgram();
        world().launch();
        world().clearHostCalls();
        fs::remove_all(storage + "Images/vegetable1/carrot");
        listed.clear();
        serve(kCarrot);  // what the index lists ...
        publishIndex(c.index);
        if (c.waits) {
            HttpReply other;  // ... and what the server gives instead: a pack the index would refuse
            other.body = florimo_test::makeZip({{"carrot/", ""}, {"carrot/carrot_1.png", "unchecked"}});
            server.route(std::string("/tv/ploven/") + kCarrot, other);
        }

        ASSERT_TRUE(enterMenuAndFetch());
        if (!c.waits) {
            EXPECT_EQ(toasts(), std::vector<std::string>{"胡萝卜下载完成!"}) << "no index: as before";
            continue;
        }
        EXPECT_FALSE(present(carrot.probe)) << "installed unchecked";
        EXPECT_EQ(toasts(), std::vector<std::string>{"文件下载错误，请检查网络!"});

        // The next start: the index arrives whole, the pack is checked against it.
        serve(kCarrot);
        publishIndex();
        world().restartProgram();
        world().launch();
        world().clearLog();
        ASSERT_TRUE(enterMenuAndFetch());
        EXPECT_TRUE(isKitPicture(read(carrot.probe)));
        EXPECT_NE(read("packs.json").find(engine::Sha256::ofBytes(kitPack(kCarrot))), std::string::npos);
    }
}

// With nothing missing the index is read alone; one that is cut half-way ends that read all the
// same (a script's "downloads" waits for it), with nothing fetched, and the next start asks again.
TEST_F(DownloadStorageTest, AnIndexCutWithNothingMissingEndsItsRead) {
    fillStorageBut({});
    serve(kCarrot);
    HttpReply cut;
    cut.closeAfter = 20;
    publishIndex(cut);
    ASSERT_TRUE(enterMenuAndFetch());
    EXPECT_TRUE(world().logged("the index could not be read"));
    EXPECT_FALSE(DataCenter::shareInstance()->isReadingIndex());
    EXPECT_EQ(server.count(std::string("GET /tv/ploven/") + kCarrot), 0);
    const int reads = server.count("GET /tv/ploven/index.json");
    world().restartProgram();
    world().launch();
    ASSERT_TRUE(enterMenuAndFetch());
    EXPECT_EQ(server.count("GET /tv/ploven/index.json"), reads + 1);
}

}  // namespace
