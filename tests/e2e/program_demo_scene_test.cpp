// The stand-in demo scene played through the real program. It goes when the game's screens replace it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/image.h"
#include "program_fixture.h"
#include "support/program_process.h"

namespace fs = std::filesystem;
using namespace florimo_test;

namespace {

// Image rows are stored from the top down, so the height from the bottom is flipped first: in a
// 360-row picture, 47 from the bottom is row 312. The factor 4 steps over whole RGBA pixels and
// lands on the red byte. x and yFromBottom must lie inside the picture, as nothing here checks
// them.
uint8_t redAt(const engine::Image& image, int x, int yFromBottom) {
    const int row = image.height - 1 - yFromBottom;
    return image.rgba[(static_cast<std::size_t>(row) * image.width + x) * 4];
}

TEST(ProgramDemoScene, ButtonToastAndDoubleBackGoThroughTheHostAndEndTheProgram) {
    const std::string dir = makeTempDir("florimo-demo");
    makeResources(dir + "res/");
    // The toast picture comes 0.5 s after the tap and the last one 2.5 s after it, so they fall on
    // either side of the toast's life. The final wait and shot are there to be cut off by the
    // second back.
    writeFile(dir + "road.txt",
              "wait 0.5\nshot before.png\ntap 640 260\nwait 0.5\nshot toast.png\nwait 2\nshot after.png\n"
              "back\nwait 0.5\nback\nwait 5\nshot never.png\n");
    const auto r =
        runProcess({FLORIMO_PROGRAM, "--headless", "--size", "640x360", "--resources", dir + "res",
                    "--storage", dir + "storage", "--script", dir + "road.txt", "--record", dir + "rec"});
    ASSERT_EQ(r.exitCode, 0) << r.err;

    // The whole list is compared, so a second scene change would fail as well as a wrong name.
    EXPECT_EQ(readLines(dir + "rec/scenes.jsonl"),
              std::vector<std::string>{R"({"t":0.0167,"scene":"DemoLayer"})"});
    const auto sound = readLines(dir + "rec/sound.jsonl");
    // Must be fatal, because sound[0] is read next.
    ASSERT_EQ(sound.size(), 1u);
    EXPECT_NE(sound[0].find(R"("op":"playEffect","path":"Sound/common/shuihu.mp3","handle":1,"loop":false)"),
              std::string::npos)
        << sound[0];

    // Each call is searched for in the whole record, so neither order nor repeats are checked
    // here.
    const std::string hostRecord = readFile(dir + "rec/host.jsonl");
    for (const char* call : {R"("method":"sendUmengEvent","arg":"demo_toast_button","result":"0")",
                             R"("method":"showTost","arg":"你好！Hello from Florimo","result":"0")",
                             R"("method":"showTost","arg":"再按一次退出!","result":"0")",
                             R"("method":"toExit","arg":"","result":"")"}) {
        EXPECT_NE(hostRecord.find(call), std::string::npos) << call << "\n" << hostRecord;
    }
    EXPECT_NE(readFile(dir + "rec/log.txt").find("toast: 你好！Hello from Florimo"), std::string::npos);
    EXPECT_NE(readFile(dir + "storage/events.jsonl").find(R"("event":"demo_toast_button")"),
              std::string::npos);
    EXPECT_FALSE(fs::exists(dir + "rec/never.png")) << "the program went on after toExit";

    // The toast box is dark at the bottom centre while it shows, and gone 2 s later.
    engine::Image before, toast, after;
    ASSERT_TRUE(engine::decodePngFile(dir + "rec/before.png", before));
    ASSERT_TRUE(engine::decodePngFile(dir + "rec/toast.png", toast));
    ASSERT_TRUE(engine::decodePngFile(dir + "rec/after.png", after));
    // The probe sits at half the 640 width; 360 * 0.12 is 43.2, cut to 43, plus 4 gives 47 rows
    // from the bottom. The light background from makeResources has red 250, well above the dark
    // toast's limit of 80.
    const int x = 320, y = static_cast<int>(360 * 0.12f) + 4;
    EXPECT_LT(redAt(toast, x, y), 80);
    EXPECT_GT(redAt(before, x, y), 150);
    EXPECT_EQ(redAt(after, x, y), redAt(before, x, y));
    fs::remove_all(dir);
}

}  // namespace
