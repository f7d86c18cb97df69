// The real program against the real content server, from an empty storage folder, by the remote:
// the plant menu fetches every missing pack in the background; the Hami melon, picked while its
// pack waits far back in the queue, is fetched right after the packs in progress under the
// overlay, which closes by itself; the next OK opens the melon, which grows with its own pictures
// and the fruits' voices, all from the storage folder. The server gives each connection a few MB a
// second, so the queue is still far from done when the melon is picked, however fast the machine.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "download/ImgZipGetter.h"
#include "support/content_server.h"
#include "support/play_records.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using namespace florimo_test;

namespace {

constexpr const char* kRoad =
    "wait 2.6\n"
    "key 23\n"  // the first-start box: the vegetables; the menu starts fetching
    "wait 3.3\n"
    "key 22\nwait 0.1\nkey 23\n"  // the fruits
    "wait 0.1\n"
    "key 20\nwait 0.1\nkey 20\nwait 0.1\n"
    "key 23\n"  // the Hami melon (fruits, plant 7), its pack missing
    "wait 0.2\n"
    "shot overlay.png\n"
    "downloads 240\n"  // the whole queue, in real time
    "wait 1.1\n"       // the overlay's next poll finds the planner idle
    "shot fetched.png\n"
    "key 23\n"  // the melon again: its play screen; the hand comes 3 s after the entry
    "wait 6.5\n"
    "key 23\nwait 3\nkey 23\nwait 3\nkey 23\nwait 3\n"  // fertilizer
    "key 23\nwait 3\nkey 23\nwait 3\nkey 23\nwait 3.5\n"
    "shot grown.png\n"
    "quit\n";

TEST(DownloadRoad, AFreshInstallFetchesEverythingAndThePickedPlantComesNextThenGrows) {
    const std::string kit = std::string(FLORIMO_CONTENT_DIR) + "/packaged";
    ASSERT_TRUE(florimo_test::contentKitBuilt());
    ContentServer server(4'000'000);
    ASSERT_TRUE(server.running()) << server.error();
    const florimo_test::TempDir folder("florimo-download-road");
    const std::string& dir = folder.path();
    const std::string storage = dir + "storage/";
    writeFile(dir + "road.txt", kRoad);
    const ProcessResult run =
        runProcess({FLORIMO_PROGRAM, "--headless", "--resources", kit, "--storage", storage, "--server",
                    server.base(), "--script", dir + "road.txt", "--record", dir + "rec"},
                   {{"SDL_AUDIODRIVER", "dummy"}, {"SDL_VIDEODRIVER", "dummy"}}, "", 600);
    ASSERT_EQ(run.exitCode, 0) << run.err;

    EXPECT_EQ(fieldsOf(dir + "rec/scenes.jsonl", "scene"),
              (std::vector<std::string>{"ZelkinLayer", "HomeLayer", "LoadingLayer", "MenuLayer",
                                        "LoadingLayer", "MainPlayLayerFruit1"}));

    // The fetches in the order they started, and the pick among them.
    const std::vector<std::string> log = recordLines(dir + "rec/log.txt");
    const std::string base = server.base() + "/tv/ploven/";
    std::vector<std::string> fetched;
    std::size_t fetchedBeforePick = 0;
    int keys = 0;
    for (const std::string& line : log) {
        if (line.starts_with("url = ")) fetched.push_back(line.substr(6));
        if (line.starts_with("==>JNILAYER_H btValue:") && ++keys == 6) fetchedBeforePick = fetched.size();
    }
    ASSERT_EQ(fetched.size(), 71u) << "every pack but the packaged ones, once";
    EXPECT_EQ(std::set<std::string>(fetched.begin(), fetched.end()).size(), 71u);
    // Taken first and last; the workers log their fetches themselves, so the packs taken next to
    // them may log theirs a little sooner or later.
    const auto among = [&](auto first, const std::string& address) {
        return std::find(first, first + std::ptrdiff_t(ImgZipGetter::kWorkers), address) !=
               first + std::ptrdiff_t(ImgZipGetter::kWorkers);
    };
    EXPECT_TRUE(among(fetched.begin(), base + "sound/fruit1.zip"));
    EXPECT_TRUE(among(fetched.rbegin(), base + "sound/crops2.zip"));
    ASSERT_GE(fetchedBeforePick, 1u);
    ASSERT_LT(fetchedBeforePick + 1, fetched.size());
    // A worker logs a fetch's "url = " line once it runs: packs a worker took just before the pick
    // may log after the pick's key, and are among those in progress.
    const auto picked = std::find(fetched.begin(), fetched.end(), base + "images/fruit1/Hamimelon.zip");
    ASSERT_NE(picked, fetched.end());
    const std::size_t pickedAt = std::size_t(picked - fetched.begin());
    EXPECT_TRUE(pickedAt >= fetchedBeforePick && pickedAt < fetchedBeforePick + ImgZipGetter::kWorkers)
        << "the picked plant's pack right after those in progress: " << pickedAt << " after "
        << fetchedBeforePick;
    // The scan has it 25th: 4 voice packs, 5 + 8 vegetables and 7 fruits before it.
    EXPECT_LT(fetchedBeforePick, 24u) << "the scan had it behind the vegetables";

    std::vector<std::string> toasts;
    for (const std::string& line : recordLines(dir + "rec/host.jsonl"))
        if (jsonField(line, "method") == "showTost") toasts.push_back(jsonField(line, "arg"));
    EXPECT_EQ(toasts.size(), 71u);
    EXPECT_EQ(std::count(toasts.begin(), toasts.end(), "哈密瓜下载完成!"), 1);
    for (const std::string& toast : toasts) EXPECT_TRUE(toast.ends_with("下载完成!")) << toast;

    // Everything is on the device, unpacked, with nothing left over from the transfers.
    for (const char* probe :
         {"Images/fruit1/Hamimelon/Hami_melon_1.png", "Images/vegetable1/carrot", "Images/quelite",
          "Sound/fruit1/guo.mp3", "Sound/quelite/guo.mp3", "Sound/crops2/guo.mp3"})
        EXPECT_TRUE(fs::exists(storage + probe)) << probe;
    for (const auto& item : fs::recursive_directory_iterator(storage)) {
        const std::string name = item.path().filename().string();
        EXPECT_FALSE(name.ends_with(".zip") || name.ends_with(".part") || name.starts_with(".unpack-") ||
                     name.starts_with(".replaced-"))
            << item.path();
    }

    // The melon grew to the end with its downloaded pictures and voices.
    EXPECT_EQ(linesContaining(log, "flies to"), 6) << "six tools flew to the melon";
    EXPECT_EQ(linesContaining(log, "PlantSprite: stage 6 frames"), 1) << "grown to the end";
    EXPECT_EQ(linesContaining(log, "can not"), 0);
    EXPECT_EQ(linesContaining(log, "missing"), 0) << "every picture and voice of the melon was found";
    int voices = 0;
    for (const std::string& line : recordLines(dir + "rec/sound.jsonl"))
        if (jsonField(line, "op") == "playEffect" &&
            jsonField(line, "path").starts_with(storage + "Sound/fruit1/"))
            ++voices;
    EXPECT_GE(voices, 6) << "its name and a prompt a stage, from the fetched voices";
}

}  // namespace
