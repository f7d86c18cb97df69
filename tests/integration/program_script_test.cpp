/*
 * Script text goes through parseScript() into a list of commands, and ScriptRunner plays that list
 * on a ScriptTarget as advance() is given clock times. The parser tests check the commands and the
 * error texts. The runner tests go through play() with a Recording target; play() sets the
 * target's frame number before each advance(), so the noted events and the answer of downloading()
 * follow the same counter. The last test puts the real Input, Director and Menu behind the runner
 * and resets the shared director before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/director.h"
#include "engine/layer.h"
#include "engine/menu.h"
#include "input.h"
#include "script.h"

namespace {

TEST(ScriptParser, ReadsCommandsCommentsAndBlankLines) {
    app::Script script;
    std::string error;
    ASSERT_TRUE(app::parseScript("road.txt",
                                 "# start\n\nwait 1.5   # settle\ntap 640 360\n"
                                 "drag 100 100 300 100 0.5\nkey 23\nback\nshot out/a#1.png\nquit\n",
                                 script, error))
        << error;
    using Kind = app::ScriptCommand::Kind;
    std::vector<Kind> kinds;
    for (const auto& c : script.commands) kinds.push_back(c.kind);
    EXPECT_EQ(kinds, (std::vector<Kind>{Kind::Wait, Kind::Tap, Kind::Drag, Kind::Key, Kind::Back, Kind::Shot,
                                        Kind::Quit}));
    EXPECT_EQ(script.commands[0].line, 3);
    EXPECT_EQ(script.commands[0].numbers, std::vector<double>{1.5});
    EXPECT_EQ(script.commands[2].numbers, (std::vector<double>{100, 100, 300, 100, 0.5}));
    // A '#' inside a word belongs to the word; the ones that open a comment above stand at a line
    // start or after spaces.
    EXPECT_EQ(script.commands[5].file, "out/a#1.png");
}

TEST(ScriptParser, BadLinesAreNamedByFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    } cases[] = {
        {"wait 1\ntapp 1 2\n", "s.txt:2: unknown command 'tapp'"},
        {"tap 1\n", "s.txt:1: expected 'tap X Y'"},
        {"\n\ntap 1 two\n", "s.txt:3: bad number 'two'"},
        {"wait -1\n", "s.txt:1: a duration cannot be negative"},
        {"drag 1 2 3 4\n", "s.txt:1: expected 'drag X1 Y1 X2 Y2 SECONDS'"},
        {"key 22.5\n", "s.txt:1: a key code is a whole number"},
        {"shot picture.jpg\n", "s.txt:1: screenshot file 'picture.jpg' must end in .png"},
        {"quit now\n", "s.txt:1: expected 'quit'"},
        {"downloads\n", "s.txt:1: expected 'downloads SECONDS'"},
        {"downloads 4000\n", "s.txt:1: a duration is at most 3600 seconds"},
        {"wait nan\n", "s.txt:1: bad number 'nan'"},
        {"wait 0x10\n", "s.txt:1: bad number '0x10'"},
        {"tap 0x1p4 5\n", "s.txt:1: bad number '0x1p4'"},
        {"wait 3600.5\n", "s.txt:1: a duration is at most 3600 seconds"},
        {"drag 1 2 3 4 1e9\n", "s.txt:1: a duration is at most 3600 seconds"},
        {"tap 1e300 5\n", "s.txt:1: a coordinate is at most 100000"},
        {"drag 1 2 3 -4e38 1\n", "s.txt:1: a coordinate is at most 100000"},
        {"trace 1 2 3\n", "s.txt:1: expected 'trace SECONDS X1 Y1 X2 Y2 ...'"},
        {"trace 1 2 3 4 5 6\n", "s.txt:1: expected 'trace SECONDS X1 Y1 X2 Y2 ...'"},
        {"trace -1 2 3 4 5\n", "s.txt:1: a duration cannot be negative"},
        {"trace 4000 2 3 4 5\n", "s.txt:1: a duration is at most 3600 seconds"},
        {"trace 1 2 3 4 5 6 2e5\n", "s.txt:1: a coordinate is at most 100000"},
    };
    for (const Case& c : cases) {
        // Made anew for each row, so a message left by the row before cannot pass for this one.
        app::Script script;
        std::string error;
        EXPECT_FALSE(app::parseScript("s.txt", c.text, script, error)) << c.text;
        // rfind with position 0 can match only at the start, so this is a "begins with" check: the
        // parser may add words after the expected text, but file and line must come first.
        EXPECT_EQ(error.rfind(c.error, 0), 0u) << "got: " << error;
    }
}

TEST(ScriptParser, ByteOrderMarkIsSkippedAndNulBytesAreRefused) {
    app::Script script;
    std::string error;
    // A hex escape swallows every hex digit that follows it. It ends after BF here because 'w' is
    // not one; a command starting with a to f, such as "back", would need the literal split in
    // two.
    ASSERT_TRUE(app::parseScript("s.txt", "\xEF\xBB\xBFwait 1\nquit\n", script, error)) << error;
    EXPECT_EQ(script.commands.size(), 2u);

    // Text after a NUL must not be dropped silently: "wait 1\0" would otherwise read as "wait 1".
    using namespace std::string_literals;
    // The s suffix keeps the full length of the literal. As plain C strings these would stop at
    // the first NUL, and the parser would get "wait 1", "wait 1\nquit" and an empty text.
    for (const std::string& text : {"wait 1\0junk\n"s, "wait 1\nquit\0\n"s, "\0"s}) {
        EXPECT_FALSE(app::parseScript("s.txt", text, script, error));
        EXPECT_NE(error.find("a NUL byte"), std::string::npos) << error;
    }
    EXPECT_FALSE(app::parseScript("s.txt", "wait 1\n\xEF\xBB\xBFquit\n", script, error))
        << "a mark is skipped on the first line only";
}

// What the runner asked for, frame by frame.
class Recording final : public app::ScriptTarget {
  public:
    void touchBegan(const engine::Vec2& p) override { add("began", p); }
    void touchMoved(const engine::Vec2& p) override { add("moved", p); }
    void touchEnded(const engine::Vec2& p) override { add("ended", p); }
    // The code goes into the text, so remoteKey(22) is noted as "key 22"; the point stays at its
    // default for events that are not touches.
    void remoteKey(int code) override { events.push_back({frame, "key " + std::to_string(code), {}}); }
    void back() override { events.push_back({frame, "back", {}}); }
    void screenshot(const std::string& f) override { events.push_back({frame, "shot " + f, {}}); }
    // True for the frames before downloadsUntilFrame: with 42, frame 41 is still downloading and
    // frame 42 is the first that is not. The default of 0 means no download at all.
    bool downloading() const override { return frame < downloadsUntilFrame; }
    struct Event {
        int frame;
        std::string what;
        engine::Vec2 at;
    };
    std::vector<Event> events;
    // Written by play() from outside; each event copies the value it has at that moment.
    int frame = 0;
    int downloadsUntilFrame = 0;  // a pack is fetched before this frame

  private:
    void add(const char* what, const engine::Vec2& p) { events.push_back({frame, what, p}); }
};

// Runs a script on a 1/60 s clock the way the headless loop does; returns the frames it took.
int play(const std::string& text, Recording& target, app::ScriptRunner::State expected,
         int maxFrames = 10000) {
    app::Script script;
    std::string error;
    // EXPECT rather than ASSERT, since a fatal assertion can only be used in a function that
    // returns void.
    EXPECT_TRUE(app::parseScript("t", text, script, error)) << error;
    // 1920 x 1080 window: design (x, y) -> (1.5 x, 1080 - 1.5 y)
    app::ScriptRunner runner(std::move(script), target, [](const engine::Vec2& d) {
        // Design y grows downwards and window y upwards, hence the flip: (640, 360) becomes (960,
        // 540), and (400, 200) becomes (600, 780).
        return engine::Vec2(d.x * 1.5f, 1080 - d.y * 1.5f);
    });
    double clock = 0;
    for (target.frame = 0; target.frame < maxFrames; ++target.frame) {
        // The clock moves on only after this call, so frame 0 sees time 0 and frame n sees n
        // steps.
        const auto state = runner.advance(clock);
        if (state != app::ScriptRunner::State::Running) {
            EXPECT_EQ(state, expected);
            // The frame, counted from 0, whose advance() first gave something other than Running.
            return target.frame;
        }
        // The float step is a hair above 1/60, so 60 steps add up to slightly more than 1 s and
        // "wait 1" is over on frame 60. A step a hair below would push the frame numbers the tests
        // expect back by one.
        clock += static_cast<double>(1.0f / 60);  // as the director adds float frame times
    }
    ADD_FAILURE() << "the script never ended";
    return maxFrames;
}

TEST(ScriptRunner, TapEndsOneFrameAfterItBeganInWindowPixels) {
    Recording r;
    // A script that runs out of commands ends as Finished; the Quit state is for one that reaches
    // "quit".
    play("tap 640 360\ntap 0 720\n", r, app::ScriptRunner::State::Finished);
    ASSERT_EQ(r.events.size(), 4u);
    EXPECT_EQ(r.events[0].what, "began");
    EXPECT_EQ(r.events[0].at, engine::Vec2(960, 540));
    EXPECT_EQ(r.events[1].what, "ended");
    // Press and release fall on separate frames, so a frame is drawn between them when the runner
    // drives a real scene.
    EXPECT_EQ(r.events[1].frame, r.events[0].frame + 1);
    EXPECT_EQ(r.events[2].what, "began");
    EXPECT_EQ(r.events[2].at, engine::Vec2(0, 0));  // design top left is the window's origin
    EXPECT_EQ(r.events[3].frame, r.events[2].frame + 1);
}

TEST(ScriptRunner, TraceMovesThroughEveryPointEvenlyAndEnds) {
    Recording r;
    // Three points over 1 s: the corner at 0.5 s, the end at 1 s.
    play("trace 1 0 0 400 0 400 200\n", r, app::ScriptRunner::State::Finished);
    // Stops here if there are too few events, because front(), back() and the loop below rely on
    // them.
    ASSERT_GE(r.events.size(), 3u);
    EXPECT_EQ(r.events.front().what, "began");
    EXPECT_EQ(r.events.front().at, engine::Vec2(0, 1080));
    EXPECT_EQ(r.events.back().what, "ended");
    EXPECT_EQ(r.events.back().at, engine::Vec2(600, 780));
    // 1 s at 60 frames per second.
    EXPECT_EQ(r.events.back().frame - r.events.front().frame, 60);
    // Leaves out the first and last events, which are the begin and the end. Writing i + 1 <
    // size() avoids subtracting from an unsigned size.
    for (std::size_t i = 1; i + 1 < r.events.size(); ++i) {
        SCOPED_TRACE(i);
        const int frame = r.events[i].frame - r.events.front().frame;
        EXPECT_EQ(r.events[i].what, "moved");
        if (frame <= 30) {
            // Both legs take half of the time although their lengths differ. The first covers 600
            // pixels in 30 frames, 20 a frame, so frame 15 is near x = 300.
            EXPECT_NEAR(r.events[i].at.x, 600.0f * float(frame) / 30, 0.5f);
            EXPECT_EQ(r.events[i].at.y, 1080);
        } else {
            EXPECT_EQ(r.events[i].at.x, 600);
            // The second leg covers 300 pixels in 30 frames, 10 a frame: frame 45 is near y = 930.
            EXPECT_NEAR(r.events[i].at.y, 1080 - 300.0f * float(frame - 30) / 30, 0.5f);
        }
    }
}

TEST(ScriptRunner, WaitCountsVirtualFramesExactly) {
    Recording r;
    const int frames =
        play("wait 1\nkey 22\nwait 0.5\nback\nquit\nkey 19\n", r, app::ScriptRunner::State::Quit);
    ASSERT_EQ(r.events.size(), 2u);  // nothing after quit
    EXPECT_EQ(r.events[0].what, "key 22");
    // Key, back and quit take no frame of their own. The first wait ends on frame 60 and the key
    // goes out there; the next 30 frames lead to 90, where back and quit both happen.
    EXPECT_EQ(r.events[0].frame, 60);
    EXPECT_EQ(r.events[1].what, "back");
    EXPECT_EQ(r.events[1].frame, 90);
    EXPECT_EQ(frames, 90);
}

TEST(ScriptRunner, DragMovesInAStraightLineEveryFrameAndEndsOnTime) {
    Recording r;
    play("drag 0 0 400 0 0.5\n", r, app::ScriptRunner::State::Finished);
    ASSERT_GE(r.events.size(), 3u);
    EXPECT_EQ(r.events.front().what, "began");
    EXPECT_EQ(r.events.front().at, engine::Vec2(0, 1080));
    EXPECT_EQ(r.events.back().what, "ended");
    EXPECT_EQ(r.events.back().at, engine::Vec2(600, 1080));
    EXPECT_EQ(r.events.back().frame - r.events.front().frame, 30);
    float lastX = 0;
    for (std::size_t i = 1; i + 1 < r.events.size(); ++i) {
        EXPECT_EQ(r.events[i].what, "moved");
        // Ties the index to the frame: the i-th event lies i frames after the touch began, so no
        // frame is skipped and none has two moves.
        EXPECT_EQ(r.events[i].frame, r.events.front().frame + static_cast<int>(i));
        // Strictly growing from the starting x of 0, so a move that repeats the last point fails.
        EXPECT_GT(r.events[i].at.x, lastX);
        // 400 design units are 600 pixels, spread over 30 frames: 20 pixels a frame.
        EXPECT_NEAR(r.events[i].at.x, 600.0f * static_cast<float>(i) / 30, 0.5f);
        EXPECT_EQ(r.events[i].at.y, 1080);
        lastX = r.events[i].at.x;
    }
}

// Downloads run in real time: the script waits for them frame by frame, and a limit in real
// seconds keeps a stalled download from holding the road for good.
TEST(ScriptRunner, DownloadsWaitsForTheFetchToEndOrForItsLimit) {
    Recording r;
    r.downloadsUntilFrame = 42;
    play("downloads 600\nkey 23\n", r, app::ScriptRunner::State::Finished);
    ASSERT_EQ(r.events.size(), 1u);
    // The key goes out in the very frame in which downloading() first answers false.
    EXPECT_EQ(r.events[0].frame, 42);

    Recording idle;
    play("downloads 600\nkey 23\n", idle, app::ScriptRunner::State::Finished);
    ASSERT_EQ(idle.events.size(), 1u);
    EXPECT_EQ(idle.events[0].frame, 0) << "nothing fetched: no wait";

    Recording stalled;
    // Above the frame cap given below, so downloading() stays true for the whole run and only the
    // time limit can end the wait. The cap is huge because the loop spins without sleeping and may
    // pass very many frames in 0.05 real seconds.
    stalled.downloadsUntilFrame = 1 << 30;
    play("downloads 0.05\nkey 23\n", stalled, app::ScriptRunner::State::Finished, 1 << 29);
    EXPECT_EQ(stalled.events.size(), 1u) << "the road goes on after the limit";
}

// A scripted tap reaches a real menu through the director's touch dispatch on a window larger than
// the design space, and only the item under the tap fires.
TEST(ScriptInput, ScriptedTapActivatesTheMenuItemUnderIt) {
    engine::Director* director = engine::Director::shared();
    director->reset();
    // The window is 1.5 times the 1280 x 720 design space, so a tap passed on without conversion
    // would land elsewhere.
    director->setWinSize({1920, 1080});
    std::vector<std::string> fired;
    auto item = [&](const char* name, float x, float y) {
        // The callback refers to the local `fired`, so the menu must not fire after this test
        // returns.
        auto* i = engine::MenuItem::create([&fired, name](engine::Node*) { fired.push_back(name); });
        i->setContentSize({150, 150});
        // Anchored at its middle, the "centre" item covers x 885 to 1035 and y 465 to 615.
        i->setAnchorPoint({0.5f, 0.5f});
        i->setPosition(x, y);
        return i;
    };
    engine::Menu* menu = engine::Menu::create({item("left", 300, 540), item("centre", 960, 540)});
    menu->setPosition(0, 0);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(menu);
    director->runWithScene(scene);
    director->drawFrame(1.0f / 60);

    app::Input input;
    // Passes touches on to Input and drops the rest, as the script below has only taps and a wait.
    struct Forward final : app::ScriptTarget {
        explicit Forward(app::Input& i) : in(i) {}
        void touchBegan(const engine::Vec2& p) override { in.touchBegan(p); }
        void touchMoved(const engine::Vec2& p) override { in.touchMoved(p); }
        void touchEnded(const engine::Vec2& p) override { in.touchEnded(p); }
        void remoteKey(int) override {}
        void back() override {}
        void screenshot(const std::string&) override {}
        app::Input& in;
    } forward(input);
    app::Script script;
    std::string error;
    // The first tap becomes (960, 540), the middle of "centre". The second becomes (1500, 30),
    // where no item lies.
    ASSERT_TRUE(app::parseScript("t", "tap 640 360\nwait 0.1\ntap 1000 700\n", script, error));
    app::ScriptRunner runner(std::move(script), forward, [](const engine::Vec2& d) {
        // The order matters: 1920 / 1280 on its own is an integer division and gives 1.
        return engine::Vec2(d.x * 1920 / 1280, 1080 - d.y * 1080 / 720);
    });
    // The runner reads the director's own time, which drawFrame() moves on, so each round must
    // draw. The cap of 100 frames ends the loop if the script never does.
    for (int frame = 0;
         frame < 100 && runner.advance(director->getTotalTime()) == app::ScriptRunner::State::Running;
         ++frame) {
        director->drawFrame(1.0f / 60);
    }
    // The loop stops without drawing once the runner is done, so this gives the last advance() a
    // frame after it.
    director->drawFrame(1.0f / 60);
    EXPECT_EQ(fired, std::vector<std::string>{"centre"});
    director->reset();
}

}  // namespace
