/*
 * Exercises host::DesktopHost the way a caller of the bridge reaches it: a static method looked up
 * by class, name and signature, with the answer checked along with its side effects. The fixture
 * gives each test a temporary folder and a shared Director that has been reset, then makeHost
 * builds a host over a storage path and installs it in the bridge. The Director's clock drives
 * everything timed, so event stamps and toast lifetimes move only when a test draws frames.
 * Results are read back from the storage folder, the log, the host's toast lists and overlay, and
 * pixels of a headless renderer.
 */
#include "host/desktop_host.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "host/bridge.h"
#include "support/hostile_files.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A file that cannot be opened gives an empty list, the same as an empty file, and a final line
// reads the same with or without its newline.
std::vector<std::string> readLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The sink holds a pointer to this object, so it is removed in the destructor; lines logged before
// construction are not in the list.
class LogCapture {
  public:
    LogCapture() {
        id_ = engine::addLogSink([this](const std::string& l) { lines.push_back(l); });
    }
    ~LogCapture() { engine::removeLogSink(id_); }
    std::vector<std::string> lines;

  private:
    int id_;
};

class DesktopHostTest : public ::testing::Test {
  protected:
    // Tests append names straight to dir_, so the path must end in a slash for their files to land
    // inside the temporary folder.
    void SetUp() override {
        dir_ = folder_.path();
        ASSERT_FALSE(dir_.empty());
        engine::Director::shared()->reset();
    }
    // The Director keeps a raw pointer to the renderer, so that pointer is cleared before the
    // renderer is destroyed. The host goes first, while the Director still has its scene and
    // renderer.
    void TearDown() override {
        host_.reset();
        engine::Director::shared()->reset();
        engine::Director::shared()->setRenderer(nullptr);
        renderer_.reset();
    }
    // The ids differ from each other so that a mix-up of the two shows. On a second call the new
    // host is constructed before the assignment destroys the old one, so a test that needs the old
    // one gone first must reset host_ itself.
    void makeHost(const std::string& storage) {
        host::DesktopHost::Options options;
        options.storageDir = storage;
        options.cid = 31;
        options.sid = 47;
        options.onExit = [this] { exited_ = true; };
        host_ = std::make_unique<host::DesktopHost>(options);
        host_->install(bridge_);
    }
    // The optional tells an answered call from an unanswered one even for a void method, which is
    // how the toExit test uses it.
    std::optional<host::Value> call(const char* name, const char* signature,
                                    std::vector<host::Value> args = {}) {
        return bridge_.callStatic(host::kHostClass, name, signature, args);
    }
    // An unanswered call becomes -1, which none of the tests expects as a real answer.
    int callInt(const char* name, const std::string& arg) {
        auto v = call(name, host::kSigStringToInt, {arg});
        return v ? std::get<int>(*v) : -1;
    }
    // Steps of 1/60 s; the small tolerance keeps rounding in the summed t from adding a frame. So
    // 1.0 s is 60 frames, 0.95 s is 57 and 0.1 s is 6.
    void runFor(double seconds) {
        for (double t = 0; t + 1e-9 < seconds; t += 1.0 / 60)
            engine::Director::shared()->drawFrame(1.0f / 60);
    }

    // Members are destroyed in reverse order, so the folder, declared first, outlives the host
    // that writes into it.
    florimo_test::TempDir folder_{"florimo-host"};
    std::string dir_;
    host::Bridge bridge_;
    std::unique_ptr<host::DesktopHost> host_;
    std::unique_ptr<engine::Renderer> renderer_;
    bool exited_ = false;
};

TEST_F(DesktopHostTest, AnswersTheHostTableAndEndsTheProgramOnExit) {
    makeHost(dir_ + "storage");  // no trailing slash given
    EXPECT_TRUE(fs::is_directory(dir_ + "storage"));
    EXPECT_EQ(callInt("getCid", "tosetCid"), 31);
    EXPECT_EQ(callInt("getSid", "anything"), 47);
    auto path = call("getSdPath", host::kSigVoidToString);
    ASSERT_TRUE(path.has_value());
    EXPECT_EQ(std::get<std::string>(*path), dir_ + "storage/");
    EXPECT_EQ(callInt("canUseSdCard", "测试是否能够下载"), 1);

    EXPECT_FALSE(engine::Director::shared()->hasEnded());
    ASSERT_TRUE(call("toExit", host::kSigVoidToVoid).has_value());
    EXPECT_TRUE(engine::Director::shared()->hasEnded());
    EXPECT_TRUE(exited_);
}

TEST_F(DesktopHostTest, StorageThatCannotBeWrittenIsReported) {
    std::ofstream(dir_ + "plain-file") << "x";
    makeHost(dir_ + "plain-file/storage");  // a folder under a regular file: not even root can make it
    EXPECT_EQ(callInt("canUseSdCard", "测试是否能够下载"), 0);
    // procfs takes no new folders, not even from root.
    makeHost("/proc/1/florimo");
    EXPECT_EQ(callInt("canUseSdCard", "测试是否能够下载"), 0);
}

TEST_F(DesktopHostTest, EventsAreAppendedOneJsonObjectALine) {
    makeHost(dir_ + "storage/");
    // 0.5 and 0.75 are exact in binary, so the stamps print as exactly 0.5 and then 1.25.
    engine::Director::shared()->drawFrame(0.5f);
    EXPECT_EQ(callInt("sendUmengEvent", "m_vegetableBt"), 0);
    engine::Director::shared()->drawFrame(0.75f);
    callInt("sendUmengEvent", "Chinese_Miaohong");
    // Quote, backslash, newline and tab must come out escaped, or the event would break its line
    // or its JSON; the Chinese characters stay as plain UTF-8.
    callInt("sendUmengEvent", "say \"hi\"\\\n\t番茄");
    // Closes the first host before the second opens the same storage. The Director is not reset,
    // so the next event still carries 1.25.
    host_.reset();
    makeHost(dir_ + "storage/");  // a restart appends
    callInt("sendUmengEvent", "Back_Mainmenu");
    EXPECT_EQ(readLines(dir_ + "storage/events.jsonl"), (std::vector<std::string>{
                                                            R"({"t":0.5,"event":"m_vegetableBt"})",
                                                            R"({"t":1.25,"event":"Chinese_Miaohong"})",
                                                            R"({"t":1.25,"event":"say \"hi\"\\\n\t番茄"})",
                                                            R"({"t":1.25,"event":"Back_Mainmenu"})",
                                                        }));
}

// Anything else on the machine may put something else at the events' name: a link to a file outside,
// a pipe, a folder. The event goes into a new regular file of its own, without waiting, and what
// lies outside the storage folder stays as it was.
TEST_F(DesktopHostTest, EventsGoIntoARegularFileWhateverStoodAtItsName) {
    const std::string storage = dir_ + "storage/", events = storage + "events.jsonl";
    const std::string outside = dir_ + "outside.txt";
    for (const char* what : {"link", "pipe", "folder"}) {
        SCOPED_TRACE(what);
        // Removes a link left by the previous round without following it, so the outside file is
        // untouched here.
        fs::remove_all(storage);
        fs::create_directories(storage);
        std::ofstream(outside) << "keep\n";
        std::unique_ptr<florimo_test::PipeRelief> relief;
        // Wrapped in std::string to compare the text; two char pointers would compare addresses.
        if (what == std::string("link")) fs::create_symlink(outside, events);
        if (what == std::string("pipe")) relief = std::make_unique<florimo_test::PipeRelief>(events);
        // The folder has something in it, so removing it as if it were empty would fail.
        if (what == std::string("folder")) fs::create_directories(events + "/inside");
        makeHost(storage);
        callInt("sendUmengEvent", "m_fruitBt");
        if (relief) {
            EXPECT_FALSE(relief->wasNeeded()) << "it waited on the pipe";
        }
        EXPECT_TRUE(florimo_test::isRegularFile(events));
        EXPECT_EQ(readLines(events), std::vector<std::string>{R"({"t":0,"event":"m_fruitBt"})"});
        EXPECT_EQ(readLines(outside), std::vector<std::string>{"keep"});
    }
}

// The events only ever grow: past 1 MiB the file makes way for a new one (the one before is kept
// beside it, the older ones go), so the folder never holds more than about 2 MiB of them.
TEST_F(DesktopHostTest, AFullEventsFileMakesWayForANewOne) {
    const std::string storage = dir_ + "storage/", events = storage + "events.jsonl";
    fs::create_directories(storage);
    const std::string line = R"({"t":0,"event":"old"})";
    {
        std::ofstream out(events);
        // Each line is 21 characters and a newline, so the loop stops after 47,663 lines at
        // 1,048,586 bytes, just past 1 MiB. The enclosing block closes the stream so that the size
        // read below is complete.
        for (std::size_t written = 0; written < (1u << 20); written += line.size() + 1) out << line << "\n";
    }
    std::ofstream(events + ".1") << "oldest\n";
    const auto full = fs::file_size(events);
    makeHost(storage);
    callInt("sendUmengEvent", "new");
    EXPECT_EQ(readLines(events), std::vector<std::string>{R"({"t":0,"event":"new"})"});
    // The size shows that the full file took the place of the "oldest" one.
    EXPECT_EQ(fs::file_size(events + ".1"), full);
}

// Pixel colour in window coordinates with the origin at the bottom left.
engine::Color4B pixelAt(engine::Renderer& renderer, int x, int yFromBottom) {
    engine::Image image;
    if (!renderer.readPixels(image) || image.empty()) return {};
    // Image rows run from the top: in a picture 360 high, 47 from the bottom is row 312.
    const int row = image.height - 1 - yFromBottom;
    const uint8_t* p = &image.rgba[(static_cast<std::size_t>(row) * image.width + x) * 4];
    return {p[0], p[1], p[2], p[3]};
}

TEST_F(DesktopHostTest, ToastsAreDrawnAndLoggedForTwoSecondsThenGone) {
    renderer_ = engine::createHeadlessRenderer(640, 360);
    ASSERT_NE(renderer_, nullptr);
    engine::Director* director = engine::Director::shared();
    director->setRenderer(renderer_.get());
    director->setWinSize(renderer_->pixelSize());
    engine::Scene* scene = engine::Scene::create();
    // A white background, so that the dark toast box stands out in the red channel.
    scene->addChild(engine::LayerColor::create({255, 255, 255, 255}));
    director->runWithScene(scene);
    makeHost(dir_ + "storage");
    director->drawFrame(1.0f / 60);

    // Just above the toast box's bottom edge, below its text, in the middle of the window.
    const int x = 320, y = static_cast<int>(360 * 0.12f) + 4;
    EXPECT_GT(pixelAt(*renderer_, x, y).r, 200);

    LogCapture log;
    EXPECT_EQ(callInt("showTost", "再按一次退出!"), 0);
    EXPECT_EQ(log.lines, std::vector<std::string>{"toast: 再按一次退出!"});
    runFor(1.0);
    callInt("showTost", "下载完成");
    EXPECT_EQ(host_->visibleToasts(), (std::vector<std::string>{"再按一次退出!", "下载完成"}));
    // The first toast is now 1.95 s old and the second 0.95 s, so both still show.
    runFor(0.95);
    EXPECT_EQ(host_->visibleToasts(), (std::vector<std::string>{"再按一次退出!", "下载完成"}));
    EXPECT_LT(pixelAt(*renderer_, x, y).r, 80) << "no dark toast box at the bottom centre";

    runFor(0.1);  // the first one's 2 s are over
    EXPECT_EQ(host_->visibleToasts(), std::vector<std::string>{"下载完成"});
    // Brings the second toast to 2.05 s.
    runFor(1.0);
    EXPECT_TRUE(host_->visibleToasts().empty());
    EXPECT_GT(pixelAt(*renderer_, x, y).r, 200) << "the toast box stayed on screen";
    EXPECT_EQ(host_->toastHistory(), (std::vector<std::string>{"再按一次退出!", "下载完成"}));
}

TEST_F(DesktopHostTest, ToastsArrivingTogetherStackWithoutOverlapAndTheOldestMakesWayAfterThree) {
    renderer_ = engine::createHeadlessRenderer(640, 360);
    ASSERT_NE(renderer_, nullptr);
    engine::Director* director = engine::Director::shared();
    director->setRenderer(renderer_.get());
    director->setWinSize(renderer_->pixelSize());
    director->runWithScene(engine::Scene::create());
    makeHost(dir_ + "storage");
    director->drawFrame(1.0f / 60);

    // As when packs finish one after another.
    for (const char* text : {"黄瓜下载完成!", "南瓜下载完成!", "菠菜下载完成!", "胡萝卜下载完成!"}) {
        callInt("showTost", text);
        director->drawFrame(1.0f / 60);
    }
    EXPECT_EQ(host_->visibleToasts(),
              (std::vector<std::string>{"南瓜下载完成!", "菠菜下载完成!", "胡萝卜下载完成!"}));
    const auto& boxes = host_->overlay()->getChildren();
    ASSERT_EQ(boxes.size(), 3u) << "the oldest toast's box left the screen";
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const engine::Rect box = boxes[i]->boundingBox();
        EXPECT_GE(box.origin.y, 0.0f);
        EXPECT_LE(box.origin.y + box.size.height, 360.0f) << "toast " << i << " off the top";
        // Starting at i + 1 checks each pair once: 0-1, 0-2 and 1-2.
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(box.intersectsRect(boxes[j]->boundingBox()))
                << "toasts " << i << " and " << j << " overlap";
    }

    runFor(2.0);
    EXPECT_TRUE(host_->visibleToasts().empty());
    EXPECT_EQ(host_->overlay()->getChildrenCount(), 0u);
    // The history also counts the toast that was pushed out early.
    EXPECT_EQ(host_->toastHistory().size(), 4u);
}

}  // namespace
