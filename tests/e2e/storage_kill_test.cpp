// The real program killed at random moments while it fetches every pack from the real content
// server (between a transfer and its unpacking, inside an unpacking, between moving a pack into
// place and recording it), then started again to the end: the storage is then as if nothing had
// happened. Every pack the server's index lists is in and recorded with the index's digest (so it
// is fetched again when it changes), and nothing a kill left stays behind.
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/content_server.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace florimo_test;

namespace {

// Into the plant menu (a touch opens the vegetables, with or without the first-start box), which
// fetches every missing pack; then until nothing is fetched.
constexpr const char* kRoad = "wait 2.5\ntap 370 385\nwait 3.2\ndownloads 240\nquit\n";

TEST(StorageKill, AStartAfterKillsMakesTheStorageWholeAndTrue) {
    const std::string kit = std::string(FLORIMO_CONTENT_DIR) + "/packaged";
    ASSERT_TRUE(fs::exists(kit + "/Images/common/home/shouye_01.png") && hasGeneratedPacks())
        << "the content kit is not built";
    ContentServer server;
    ASSERT_TRUE(server.running()) << server.error();
    const TempDir folder("florimo-storage-kill");
    const std::string storage = folder.path() + "storage/";
    writeFile(folder.path() + "road.txt", kRoad);
    const std::vector<std::string> argv = {
        FLORIMO_PROGRAM, "--headless", "--resources", kit,        "--storage",
        storage,         "--server",   server.base(), "--script", folder.path() + "road.txt"};

    std::mt19937 random(20270104);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const pid_t child = startProcess(argv);
        ASSERT_GT(child, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200 + random() % 1500));
        kill(child, SIGKILL);
        waitProcess(child, 10);
    }
    const ProcessResult last =
        runProcess(argv, {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}}, "", 600);
    ASSERT_EQ(last.exitCode, 0) << last.err;

    const nlohmann::json index = nlohmann::json::parse(readFile(generatedServerTree() + "index.json"));
    const nlohmann::json record = nlohmann::json::parse(readFile(storage + "packs.json"), nullptr, false);
    ASSERT_TRUE(record.is_object() && record.contains("packs"));
    for (const auto& [key, pack] : index["packs"].items()) {
        SCOPED_TRACE(key);
        ASSERT_TRUE(record["packs"].contains(key)) << "in, but not recorded";
        EXPECT_EQ(record["packs"][key]["sha256"], pack["sha256"]);
        EXPECT_TRUE(fs::exists(storage + record["packs"][key]["probe"].get<std::string>()));
    }
    std::vector<std::string> left;
    for (const auto& item : fs::recursive_directory_iterator(storage)) {
        const std::string name = item.path().filename().string();
        if (name.starts_with(".unpack-") || name.starts_with(".replaced-") ||
            name.find(".tmp") != std::string::npos || name.ends_with(".zip") || name.ends_with(".part") ||
            name.ends_with(".validator"))
            left.push_back(fs::relative(item.path(), storage).string());
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << "what the kills left";
}

}  // namespace
