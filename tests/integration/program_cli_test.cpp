#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "options.h"
#include "support/program_process.h"

namespace fs = std::filesystem;
using florimo_test::runProcess;

namespace {

TEST(ProgramOptions, ParsesEveryOptionInBothSpellings) {
    const char* argv[] = {"florimo",   "--headless",     "--size",
                          "1920x1080", "--resources=/r", "--storage",
                          "/s",        "--server",       "http://127.0.0.1:9000",
                          "--script",  "road.txt",       "--record=out/r",
                          "--seed",    "4294967295",     "--lang=en"};
    app::Options o;
    std::string error;
    ASSERT_EQ(app::parseOptions(std::size(argv), argv, o, error), app::ParseResult::Run) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.storage, "/s");
    EXPECT_EQ(o.server, "http://127.0.0.1:9000");
    EXPECT_EQ(o.script, "road.txt");
    EXPECT_EQ(o.record, "out/r");
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.language, "en");

    app::Options defaults;
    const char* bare[] = {"florimo"};
    ASSERT_EQ(app::parseOptions(1, bare, defaults, error), app::ParseResult::Run);
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_EQ(defaults.server, "http://127.0.0.1:8765");
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_EQ(defaults.language, "zh");
}

TEST(ProgramOptions, RejectsUnknownOptionsAndBadValuesByName) {
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--fullscreen"}, "unknown option '--fullscreen'"},
        {{"--size", "1280"}, "--size"},
        {{"--size", "0x720"}, "--size"},
        {{"--size", "12x8x"}, "--size"},
        {{"--seed", "-1"}, "--seed"},
        {{"--seed", "99999999999"}, "--seed"},
        {{"--script"}, "--script needs a value"},
        {{"--lang", "fr"}, "bad value 'fr' for --lang"},
        {{"--lang", "ZH"}, "--lang"},
        {{"headless"}, "unknown option 'headless'"},
    };
    for (const Case& c : cases) {
        std::vector<const char*> argv = {"florimo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        app::Options o;
        std::string error;
        EXPECT_EQ(app::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error),
                  app::ParseResult::Error)
            << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

TEST(ProgramCommandLine, HelpListsEveryOptionAndScriptCommand) {
    const auto r = runProcess({FLORIMO_PROGRAM, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* word :
         {"--headless", "--size WxH", "--resources DIR", "--storage DIR", "--server URL", "--script FILE",
          "--record DIR", "--seed N", "--lang zh|en", "wait SECONDS", "tap X Y", "drag X1 Y1 X2 Y2 SECONDS",
          "key CODE", "back", "shot FILE.png", "quit"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

TEST(ProgramCommandLine, UnknownOptionExitsWithTwoAndSaysWhich) {
    const auto r = runProcess({FLORIMO_PROGRAM, "--headless", "--colour", "red"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown option '--colour'"), std::string::npos) << r.err;
}

TEST(ProgramCommandLine, BadScriptLineExitsWithTwoNamingTheLine) {
    const std::string dir = florimo_test::makeTempDir("florimo-cli");
    const std::string script = dir + "script.txt";
    florimo_test::writeFile(script, "# a road\nwait 0.5\ntapp 10 20\nquit\n");
    const auto r = runProcess(
        {FLORIMO_PROGRAM, "--headless", "--script", "script.txt", "--storage", dir + "s"}, {}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script.txt:3: unknown command 'tapp'"), std::string::npos) << r.err;

    const auto missing = runProcess({FLORIMO_PROGRAM, "--headless", "--script", dir + "none.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
    fs::remove_all(dir);
}

TEST(ProgramCommandLine, RecordFolderThatCannotBeMadeExitsWithTwo) {
    const std::string dir = florimo_test::makeTempDir("florimo-cli");
    florimo_test::writeFile(dir + "plain", "a file, not a folder");
    florimo_test::writeFile(dir + "road.txt", "quit\n");
    const auto r = runProcess({FLORIMO_PROGRAM, "--headless", "--script", dir + "road.txt", "--storage",
                               dir + "s", "--record", dir + "plain/rec"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("plain/rec"), std::string::npos) << r.err;
    fs::remove_all(dir);
}

}  // namespace
