/*
 * Checks how the program reads its options, chooses its content source and behaves as a child
 * process. The first tests call app::parseOptions and app::contentSource directly; the
 * ProgramCommandLine tests start FLORIMO_PROGRAM and judge it by exit code, terminal output and
 * the files it records. Scripts, storage and records mostly live in a temporary folder made for
 * the test or for one case of it, so cases do not feed each other. Where two or more runs share a
 * storage folder, that is the point: the later run shows what the earlier one left behind.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>

#include "options.h"
#include "support/play_records.h"
#include "support/program_process.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;
using florimo_test::runProcess;

namespace {

TEST(ProgramOptions, ParsesEveryOptionInBothSpellings) {
    // Both spellings are mixed on purpose: "--size" takes its value from the next element, while
    // "--resources=/r" carries it after the equals sign.
    const char* argv[] = {"florimo",        "--headless",
                          "--fullscreen",   "--size",
                          "1920x1080",      "--resources=/r",
                          "--storage",      "/s",
                          "--server",       "http://127.0.0.1:9000",
                          "--script",       "road.txt",
                          "--record=out/r", "--seed",
                          "4294967295",     "--lang=en"};
    app::Options o;
    std::string error;
    ASSERT_EQ(app::parseOptions(std::size(argv), argv, o, error), app::ParseResult::Run) << error;
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.fullscreen);
    EXPECT_EQ(o.width, 1920);
    EXPECT_EQ(o.height, 1080);
    EXPECT_EQ(o.resources, "/r");
    EXPECT_EQ(o.storage, "/s");
    EXPECT_EQ(o.server, "http://127.0.0.1:9000");
    EXPECT_EQ(o.script, "road.txt");
    EXPECT_EQ(o.record, "out/r");
    // 4294967295 is the largest unsigned 32-bit value, so a seed read through a signed int would
    // not come back whole.
    EXPECT_EQ(o.seed, 4294967295u);
    EXPECT_EQ(o.language, "en");

    // A fresh Options, so no value from the full command line above can pass for a default.
    app::Options defaults;
    const char* bare[] = {"florimo"};
    ASSERT_EQ(app::parseOptions(1, bare, defaults, error), app::ParseResult::Run);
    EXPECT_EQ(defaults.width, 1280);
    EXPECT_EQ(defaults.height, 720);
    EXPECT_EQ(defaults.server, "") << "left to contentSource";
    // The seed is optional so that "none given" stays distinct from a given seed of 0.
    EXPECT_FALSE(defaults.seed.has_value());
    EXPECT_EQ(defaults.language, "") << "no --lang: the remembered language";
    EXPECT_FALSE(defaults.fullscreen);
}

// Where the packs come from: --server, else the settings file's `server` entry (one that is no
// server's base is left out, with a warning), else the content package's folder beside the
// resources, else the default server.
TEST(ProgramContentSource, ServerOptionThenSettingsEntryThenContentPackageThenDefault) {
    const florimo_test::TempDir folder("florimo-source");
    // The space in "share florimo" is there to be escaped: the file URL expected below has %20 in
    // its place. Names are joined straight onto folder.path(), which ends in a slash.
    const std::string withPacks = folder.path() + "share florimo", bare = folder.path() + "bare";
    fs::create_directories(withPacks + "/packs");
    fs::create_directories(bare);
    // The packs folder with its index is what sets withPacks apart from bare, where the content
    // package must not be found.
    florimo_test::writeFile(withPacks + "/packs/index.json", "{\"packs\": {}}");
    const std::string packsUrl = "file://" + folder.path() + "share%20florimo/packs";
    // Writes a settings file around one entry and returns its path. The entry is a whole line with
    // its newline, or empty for a file that is valid but names no server.
    auto settingsWith = [&](const std::string& name, const std::string& entry) {
        const std::string file = folder.path() + name + ".xml";
        florimo_test::writeFile(file,
                                "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<settings>\n"
                                "  <entry key=\"IsFirstStart\" type=\"bool\">false</entry>\n" +
                                    entry + "</settings>\n");
        return file;
    };
    const std::string school = settingsWith(
        "school", "  <entry key=\"server\" type=\"string\">http://school.example:8080</entry>\n");
    const std::string wrong =
        settingsWith("wrong", "  <entry key=\"server\" type=\"string\">ftp://school.example</entry>\n");
    const std::string none = settingsWith("none", "");
    // In each row base and from are the expected answer. The rows take the sources away in order
    // of rank: the option, the settings entry, then the packs folder, so each source is seen
    // winning only once the ones above it are gone or left out.
    const struct {
        const char* name;
        std::string option, resources, settings;
        std::string base, from;
        bool warned;
    } cases[] = {
        {"the option first", "https://packs.example", withPacks, school, "https://packs.example", "--server",
         false},
        {"then the settings entry", "", withPacks, school, "http://school.example:8080", "settings.xml",
         false},
        {"a wrong entry is left out", "", withPacks, wrong, packsUrl, "the content package", true},
        {"then the content package", "", withPacks, none, packsUrl, "the content package", false},
        {"no settings file at all", "", withPacks, folder.path() + "missing.xml", packsUrl,
         "the content package", false},
        {"then the default", "", bare, none, "http://127.0.0.1:8765", "the default", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        app::Options options;
        options.server = c.option;
        std::string warning;
        const app::ContentSource source = app::contentSource(options, c.resources, c.settings, warning);
        EXPECT_EQ(source.base, c.base);
        EXPECT_EQ(source.from, c.from);
        // Checked in both directions: the ftp entry must warn, and a settings file that does not
        // exist must stay silent.
        EXPECT_EQ(!warning.empty(), c.warned) << warning;
        if (c.warned) {
            // The warning has to quote the refused value, so that a user can find it in the
            // settings file.
            EXPECT_NE(warning.find("ftp://school.example"), std::string::npos) << warning;
        }
    }
}

TEST(ProgramOptions, RejectsUnknownOptionsAndBadValuesByName) {
    // args leaves out the program's name. The bad values sit at the edges: a size without its
    // second number, a zero width, text left over after "12x8", a seed below 0 and one above 32
    // bits, and a language in capitals.
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    } cases[] = {
        {{"--full-screen"}, "unknown option '--full-screen'"},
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
        // The program's name goes first, as main receives it; without it the first argument under
        // test would stand in the name's place.
        std::vector<const char*> argv = {"florimo"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        app::Options o;
        std::string error;
        EXPECT_EQ(app::parseOptions(static_cast<int>(argv.size()), argv.data(), o, error),
                  app::ParseResult::Error)
            << c.mentions;
        // A substring is enough: the row may give the whole message or just the option that must
        // be named.
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
    }
}

// What the program cannot use it says, naming the folder, pack, file or the values it takes,
// and exits non-zero instead of playing on.
TEST(ProgramCommandLine, WhatCannotBeUsedIsNamedAndTheRunFails) {
    struct Case {
        const char* what;
        std::vector<std::string> args;  // {dir} stands for the case's own folder
        // 2 is for what is found unusable at the start, 1 for a screenshot that fails once the
        // script is running, and 0 for the rows that must succeed.
        int exitCode;
        std::vector<std::string> mentions;
    };
    // /etc exists but holds no pictures, and nothing can be created under /proc, whatever rights
    // the test runs with. The rows with exit code 0 are the counterpart of the failing ones:
    // vegetable1 opens with the same setup in which fruit2 lacks its packs.
    const std::vector<Case> cases = {
        {"no resources folder",
         {"--resources", "{dir}nothing-here"},
         2,
         {"resources folder", "{dir}nothing-here"}},
        {"a folder that holds no resources",
         {"--resources", "/etc"},
         2,
         {"/etc/ is not a resources folder", "Images/common/welcome/welcome.png"}},
        {"a resources folder whose first picture is a folder",
         {"--resources", "{dir}fake"},
         2,
         {"{dir}fake/ is not a resources folder", "Images/common/welcome/welcome.png"}},
        {"storage it cannot write", {"--storage", "/proc/nope"}, 2, {"storage folder /proc/nope"}},
        {"a plant whose packs are missing",
         {"--open", "fruit2", "4"},
         2,
         {"images/fruit2/pear.zip", "sound/fruit2.zip"}},
        {"a voice pack missing", {"--open", "vegetable2", "0"}, 2, {"sound/vegetable2.zip"}},
        {"a screenshot it cannot write", {"--script", "{dir}shot.txt"}, 1, {"/proc/nope/x.png"}},
        {"a server that is no address", {"--server", "notaurl"}, 2, {"'notaurl' for --server", "http://"}},
        {"a server with a path", {"--server", "http://127.0.0.1:1/tv"}, 2, {"--server"}},
        {"a size out of range", {"--size", "5x5"}, 2, {"--size", "16 to 8192"}},
        {"an unknown language", {"--lang", "fr"}, 2, {"bad value 'fr' for --lang", "zh or en"}},
        {"an unknown series",
         {"--open", "fruits", "1"},
         2,
         {"'fruits'", "vegetable1 vegetable2 fruit1 fruit2 flower1 flower2 crops1 crops2 quelite"}},
        {"a packaged plant opens", {"--open", "vegetable1", "2"}, 0, {}},
        {"a server with a port", {"--server", "https://content.example:8443/"}, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Made anew for each case, so the storage one run leaves cannot change the next.
        const florimo_test::TempDir folder("florimo-cli");
        const std::string& dir = folder.path();
        const auto expand = [&dir](std::string text) {
            // Replaces the first {dir} alone, which is enough as no text in the table has two; 5
            // is the length of "{dir}".
            if (const auto at = text.find("{dir}"); at != std::string::npos) text.replace(at, 5, dir);
            return text;
        };
        // The default script, which ends the runs that do start. A case that fails at the start
        // ends before it matters.
        florimo_test::writeFile(dir + "quit.txt", "wait 0.1\nquit\n");
        // This makes a folder named welcome.png. The path exists, so a bare existence check would
        // accept it; the program must see that it is not a file.
        std::filesystem::create_directories(dir + "fake/Images/common/welcome/welcome.png");
        // The script goes on to a normal quit after the shot, yet the run must still report the
        // failure in its exit code.
        florimo_test::writeFile(dir + "shot.txt", "wait 0.1\nshot /proc/nope/x.png\nwait 5\nquit\n");
        std::vector<std::string> argv = {FLORIMO_PROGRAM, "--headless", "--script", dir + "quit.txt",
                                         "--storage",     dir + "s",    "--server", florimo_test::kNoServer};
        // The case's arguments come after the defaults, and the later of two equal options has to
        // win. With "--script quit.txt ... --script shot.txt" it is shot.txt that runs, and the
        // bad --server values replace kNoServer in the same way.
        for (const std::string& arg : c.args) argv.push_back(expand(arg));
        const auto r = runProcess(argv);
        EXPECT_EQ(r.exitCode, c.exitCode) << r.err;
        // The expected words are expanded like the arguments, so the message must carry the real
        // path. Rows without words check the exit code alone.
        for (const std::string& word : c.mentions)
            EXPECT_NE(r.err.find(expand(word)), std::string::npos) << expand(word) << " in: " << r.err;
    }
}

// The game's log goes to the records; the terminal shows warnings alone, or everything with
// --verbose. The menu's first fetch fails against a port where nothing listens: a warning.
TEST(ProgramCommandLine, TheTerminalHearsOnlyWarningsUnlessVerbose) {
    for (const bool verbose : {false, true}) {
        SCOPED_TRACE(verbose ? "--verbose" : "quiet");
        const florimo_test::TempDir folder("florimo-cli");
        const std::string& dir = folder.path();
        // The wait after the tap leaves the fetch time to fail, so its warning is written before
        // the script quits.
        florimo_test::writeFile(dir + "road.txt", "wait 2.5\ntap 370 385\nwait 3.2\nquit\n");
        std::vector<std::string> argv = {FLORIMO_PROGRAM, "--headless", "--script", dir + "road.txt",
                                         "--storage",     dir + "s",    "--server", florimo_test::kNoServer,
                                         "--record",      dir + "rec"};
        if (verbose) argv.push_back("--verbose");
        const auto r = runProcess(argv);
        // An ASSERT, since the records of a run that failed would say nothing about what the
        // terminal shows.
        ASSERT_EQ(r.exitCode, 0) << r.err;
        const std::string log = florimo_test::readFile(dir + "rec/log.txt");
        // The records must hold both kinds of line in both rounds; --verbose changes the terminal
        // alone.
        for (const char* line : {"scene started: MenuLayer", "size probe failed"})
            EXPECT_NE(log.find(line), std::string::npos) << line << " in the records";
        EXPECT_NE(r.err.find("size probe failed"), std::string::npos) << r.err;
        // Comparing with verbose tests both rounds in one line: the scene message must be on the
        // terminal with --verbose and must be absent without it.
        EXPECT_EQ(r.err.find("scene started:") != std::string::npos, verbose) << r.err;
        // The log goes to standard error, so standard output stays empty even with --verbose.
        EXPECT_EQ(r.out, "");
    }
}

TEST(ProgramCommandLine, HelpListsEveryOptionAndScriptCommand) {
    const auto r = runProcess({FLORIMO_PROGRAM, "--help"});
    EXPECT_EQ(r.exitCode, 0);
    // Help was asked for, so it is looked for on standard output and ends with 0, whereas the
    // complaints in the other tests are read from standard error.
    for (const char* word : {"--headless",
                             "--fullscreen",
                             "--full-redraw",
                             "--size WxH",
                             "--resources DIR",
                             "--storage DIR",
                             "--server URL",
                             "--script FILE",
                             "--record DIR",
                             "--seed N",
                             "--lang zh|en",
                             "--verbose",
                             "wait SECONDS",
                             "tap X Y",
                             "drag X1 Y1 X2 Y2 SECONDS",
                             "trace SECONDS X1 Y1 X2 Y2 ...",
                             "key CODE",
                             "back",
                             "shot FILE.png",
                             "quit"}) {
        EXPECT_NE(r.out.find(word), std::string::npos) << word;
    }
}

TEST(ProgramCommandLine, UnknownOptionExitsWithTwoAndSaysWhich) {
    // "red" would be the value of --colour if there were such an option; the message has to name
    // the option itself.
    const auto r = runProcess({FLORIMO_PROGRAM, "--headless", "--colour", "red"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown option '--colour'"), std::string::npos) << r.err;
}

TEST(ProgramCommandLine, BadScriptLineExitsWithTwoNamingTheLine) {
    const florimo_test::TempDir folder("florimo-cli");
    const std::string& dir = folder.path();
    const std::string script = dir + "script.txt";
    florimo_test::writeFile(script, "# a road\nwait 0.5\ntapp 10 20\nquit\n");
    // The run has dir as its current folder and gets the script by its bare name, so the name is
    // resolved from there and the message starts with "script.txt:3".
    const auto r = runProcess(
        {FLORIMO_PROGRAM, "--headless", "--script", "script.txt", "--storage", dir + "s"}, {}, dir);
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("script.txt:3: unknown command 'tapp'"), std::string::npos) << r.err;

    // A script that cannot be opened ends with the same code as one that cannot be read through,
    // and here the message names the file.
    const auto missing = runProcess({FLORIMO_PROGRAM, "--headless", "--script", dir + "none.txt"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.txt"), std::string::npos) << missing.err;
}

TEST(ProgramCommandLine, RecordFolderThatCannotBeMadeExitsWithTwo) {
    const florimo_test::TempDir folder("florimo-cli");
    const std::string& dir = folder.path();
    // A plain file stands where the record folder's parent should be, so "plain/rec" cannot be
    // created whatever rights the test runs with.
    florimo_test::writeFile(dir + "plain", "a file, not a folder");
    florimo_test::writeFile(dir + "road.txt", "quit\n");
    const auto r = runProcess({FLORIMO_PROGRAM, "--headless", "--script", dir + "road.txt", "--storage",
                               dir + "s", "--record", dir + "plain/rec"});
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("plain/rec"), std::string::npos) << r.err;
}

// The storage folder the game was told: the result of the first getSdPath call in the host record.
// If the game never asked, the answer is empty and cannot equal the full path the caller expects.
std::string storageAnswer(const std::string& hostRecord) {
    for (const std::string& line : florimo_test::recordLines(hostRecord))
        if (florimo_test::jsonField(line, "method") == "getSdPath")
            return florimo_test::jsonField(line, "result");
    return "";
}

// A relative storage folder (given, or the fallback without HOME, where a relative XDG_DATA_HOME
// does not count) is the one below the current folder: the game gets it whole, and the first start
// is over after one run.
TEST(ProgramCommandLine, RelativeStorageIsTakenFromTheCurrentFolder) {
    // folder is the expected storage, relative to the run's current folder and with its closing
    // slash. In the second row "./a/../store2" must come out as "store2/" although no folder named
    // a is ever made.
    struct Case {
        std::vector<std::string> args;
        std::map<std::string, std::string> env;
        const char* folder;
    } cases[] = {
        {{"--storage", "store"}, {}, "store/"},
        {{"--storage", "./a/../store2"}, {}, "store2/"},
        {{}, {{"HOME", florimo_test::kUnset}, {"XDG_DATA_HOME", florimo_test::kUnset}}, "florimo-data/"},
        // not a valid XDG folder: ignored
        {{}, {{"HOME", florimo_test::kUnset}, {"XDG_DATA_HOME", "data"}}, "florimo-data/"},
    };
    for (const Case& c : cases) {
        const florimo_test::TempDir folder("florimo-cli");
        // The path is resolved first because the temporary folder may lie behind a symbolic link,
        // while the current folder a process reads back has links resolved; the two strings would
        // then differ. The slash is added for joining names.
        const std::string dir = fs::canonical(folder.path()).string() + "/";
        florimo_test::writeFile(dir + "road.txt", "wait 2.5\ntap 370 385\nwait 3.2\nquit\n");
        // The script and the record folder are relative as well, so they too depend on dir being
        // the current folder.
        std::vector<std::string> argv = {FLORIMO_PROGRAM, "--headless", "--script",
                                         "road.txt",      "--record",   "rec"};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        // Both runs use the same storage, and the second must find what the first saved there.
        for (int run = 1; run <= 2; ++run) {
            const auto r = runProcess(argv, c.env, dir);
            ASSERT_EQ(r.exitCode, 0) << c.folder << r.err;
            // Compared as a whole absolute path, since a relative one would also point to the
            // right place and go unnoticed.
            EXPECT_EQ(storageAnswer(dir + "rec/host.jsonl"), dir + c.folder);
            // The first run's tap closes the first-start box, which opens the vegetables; the
            // second run has no box, and the same tap lands on the fruits.
            const std::string shown =
                run == 1 ? "MenuLayer: category 10 shown" : "MenuLayer: category 11 shown";
            EXPECT_NE(florimo_test::readFile(dir + "rec/log.txt").find(shown), std::string::npos)
                << c.folder << " run " << run << ": the first start is over after the first run";
        }
        // The file shows that the game really wrote into the folder it was told, beyond being
        // given its name.
        EXPECT_TRUE(fs::exists(dir + c.folder + "settings.xml")) << c.folder;
    }
}

// A long headless script stops at once on either signal, and ends as after "quit".
TEST(ProgramCommandLine, SigtermAndSigintEndAHeadlessRunCleanly) {
    for (const int signal : {SIGTERM, SIGINT}) {
        const florimo_test::TempDir folder("florimo-cli");
        const std::string& dir = folder.path();
        // An hour's wait, so a run that ends soon after the signal cannot have got there through
        // its own "quit".
        florimo_test::writeFile(dir + "road.txt", "wait 3600\nquit\n");
        const pid_t child =
            florimo_test::startProcess({FLORIMO_PROGRAM, "--headless", "--script", dir + "road.txt",
                                        "--storage", dir + "s", "--record", dir + "rec"});
        // This has to stop the test before kill below: a pid of 0 would signal the test's own
        // process group, and -1 every process it may signal.
        ASSERT_GT(child, 0);
        // Until it is inside the script: the scenes record gets its first line.
        for (int i = 0; i < 600 && florimo_test::readLines(dir + "rec/scenes.jsonl").empty(); ++i)
            usleep(50000);
        // The loop above gives up after 600 rounds of 50 ms, 30 seconds in all. Sent too early,
        // before the program handles signals, this one would end it by the default action instead
        // of a clean exit.
        kill(child, signal);
        EXPECT_EQ(florimo_test::waitProcess(child, 30), 0) << strsignal(signal);
        const std::string log = florimo_test::readFile(dir + "rec/log.txt");
        // The log must name the signal that was sent. On failure its last 2000 characters are
        // printed: from 3000 on for a log of 5000, the whole of a shorter one.
        EXPECT_NE(log.find(signal == SIGINT ? "SIGINT received" : "SIGTERM received"), std::string::npos)
            << log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
    }
}

}  // namespace

// The language the home screen's button leaves is the next start's; --lang changes only its own
// run. The Back toast on the home screen tells which language a run is in.
TEST(ProgramCommandLine, TheHomeScreensLanguageIsRememberedAndLangChangesOnlyItsOwnRun) {
    const florimo_test::TempDir folder("florimo-cli");
    const std::string& dir = folder.path();
    florimo_test::writeFile(dir + "first.txt", "wait 2.5\nquit\n");  // the first-start box is shown once
    // The tap lands on the language button, and Back then brings up the toast in the language just
    // chosen. Back is pressed just once, since a second press is what the toast says will exit.
    florimo_test::writeFile(dir + "toggle.txt", "wait 2.5\ntap 1140 670\nwait 0.1\nback\nwait 0.1\nquit\n");
    florimo_test::writeFile(dir + "back.txt", "wait 2.5\nback\nwait 0.1\nquit\n");
    struct Run {
        const char* what;
        const char* script;
        std::vector<std::string> args;
        const char* toast;
    };
    // The order matters, as each run starts from the language the one before it left. The first
    // tap leads to English, and the second run starts in it; --lang zh shows Chinese for one run,
    // and the fourth is English again. The fifth taps back to Chinese, which the sixth keeps.
    const std::vector<Run> runs = {
        {"a start without the setting, then the button", "toggle.txt", {}, "Press Back again to exit!"},
        {"the next start", "back.txt", {}, "Press Back again to exit!"},
        {"--lang zh for one run", "back.txt", {"--lang", "zh"}, "再按一次退出!"},
        {"the start after it", "back.txt", {}, "Press Back again to exit!"},
        {"the button again", "toggle.txt", {}, "再按一次退出!"},
        {"and the next start", "back.txt", {}, "再按一次退出!"},
    };
    // Gets the first-start box out of the way in the shared storage; otherwise the first tap of
    // the table would meet the box and not the button.
    ASSERT_EQ(
        runProcess({FLORIMO_PROGRAM, "--headless", "--script", dir + "first.txt", "--storage", dir + "s"})
            .exitCode,
        0);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        const Run& run = runs[i];
        SCOPED_TRACE(run.what);
        // A record folder for each run, so the toasts of one are not counted for another.
        const std::string record = dir + "rec" + std::to_string(i);
        std::vector<std::string> argv = {FLORIMO_PROGRAM, "--headless", "--script", dir + run.script,
                                         "--storage",     dir + "s",    "--record", record};
        argv.insert(argv.end(), run.args.begin(), run.args.end());
        const auto r = runProcess(argv);
        ASSERT_EQ(r.exitCode, 0) << r.err;
        std::vector<std::string> toasts;
        for (const std::string& line : florimo_test::recordLines(record + "/host.jsonl")) {
            // With false as the last argument a malformed line gives a discarded value instead of
            // an exception; it is no object, so the check below passes over it.
            const nlohmann::json call = nlohmann::json::parse(line, nullptr, false);
            if (call.is_object() && call.value("method", "") == "showTost")
                toasts.push_back(call.value("arg", ""));
        }
        // The whole list is compared, so a missing toast or a second one fails as well as one in
        // the wrong language.
        EXPECT_EQ(toasts, std::vector<std::string>{run.toast});
    }
}
