// Property lists: every value type, lookups that never fail, malformed files, sheet geometry strings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"
#include "engine/plist.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace engine {
namespace {

// Holds each supported value type once or more, including non-ASCII text, an integer padded with
// spaces inside a string, and an empty string. Two tests read it, so a changed entry affects both.
const char* kStrings = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE plist PUBLIC "-//Apple//DTD PLIST 1.0//EN" "http://www.apple.com/DTDs/PropertyList-1.0.dtd">
<plist version="1.0">
<dict>
    <key>title</key><string>胡萝卜 Carrot</string>
    <key>count</key><integer>15</integer>
    <key>ratio</key><real>0.5</real>
    <key>numeric</key><string> 42 </string>
    <key>on</key><true/>
    <key>off</key><false/>
    <key>empty</key><string></string>
    <key>list</key><array><string>a</string><integer>2</integer><dict><key>k</key><string>v</string></dict></array>
    <key>nested</key><dict><key>inner</key><dict><key>deep</key><string>yes</string></dict></dict>
</dict>
</plist>)";

TEST(Plist, ReadsEveryValueType) {
    auto root = plist::parseString(kStrings);
    ASSERT_TRUE(root);
    ASSERT_TRUE(root->isDictionary());
    const PlistValue& v = *root;
    EXPECT_EQ(v["title"].asString(), "胡萝卜 Carrot");
    EXPECT_EQ(v["count"].type(), PlistValue::Type::Integer);
    EXPECT_EQ(v["count"].asNumber(), 15);
    // Scalars convert both ways: an integer reads as text here, and the string " 42 " reads as the
    // number 42 below, its spaces ignored.
    EXPECT_EQ(v["count"].asString(), "15");
    EXPECT_EQ(v["ratio"].asNumber(), 0.5);
    EXPECT_EQ(v["ratio"].asString(), "0.5");
    EXPECT_EQ(v["numeric"].asNumber(), 42);
    EXPECT_TRUE(v["on"].asBool());
    // The fallback is true on purpose: getting false shows that the stored value was read rather
    // than the default.
    EXPECT_FALSE(v["off"].asBool(true));
    EXPECT_EQ(v["off"].asString(), "false");
    EXPECT_TRUE(v["empty"].isString());
    // An empty string is present, so the fallback is not used; only a missing or unconvertible
    // value brings it in.
    EXPECT_EQ(v["empty"].asString("fallback"), "");
    ASSERT_TRUE(v["list"].isArray());
    ASSERT_EQ(v["list"].array().size(), 3u);
    EXPECT_EQ(v["list"].array()[1].asNumber(), 2);
    EXPECT_EQ(v["list"].array()[2]["k"].asString(), "v");
    EXPECT_EQ(v["nested"]["inner"]["deep"].asString(), "yes");
}

TEST(Plist, LookupsThatMissGiveTheFallback) {
    auto root = plist::parseString(kStrings);
    ASSERT_TRUE(root);
    EXPECT_EQ((*root)["absent"].type(), PlistValue::Type::None);
    // A missed lookup gives a value of type None that can itself be indexed, so a chain of any
    // length ends in the fallback without a check at each step.
    EXPECT_EQ((*root)["absent"]["deeper"]["still"].asString("none"), "none");
    // Unlike the index operator, find tells an absent key apart by returning null.
    EXPECT_EQ((*root).find("absent"), nullptr);
    EXPECT_EQ((*root)["title"]["not a dictionary"].asNumber(7), 7);
    EXPECT_EQ((*root)["title"].asNumber(-1), -1) << "text that is not a number";
    // An array has no text form, so asking for one counts as a miss.
    EXPECT_EQ((*root)["list"].asString("x"), "x");
}

TEST(Plist, MalformedTextIsRefusedWithALogLine) {
    struct Case {
        const char* what;
        const char* xml;
    };
    // The integer just out of range is one below the smallest signed 64-bit value,
    // -9223372036854775808. As doubles the two are equal, so a range check made after conversion
    // to double could not tell them apart. That case also starts at an array with no plist element
    // around it, so its root must not be what gets it refused.
    const Case cases[] = {
        {"not xml", "this is not xml at all"},
        {"unclosed", "<plist><dict><key>a</key><string>b</string>"},
        {"wrong root", "<html><body/></html>"},
        {"empty plist", "<plist version=\"1.0\"></plist>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>b</string></dict></plist>"},
        {"bad integer", "<plist><dict><key>n</key><integer>12abc</integer></dict></plist>"},
        {"integer out of range", "<plist><dict><key>n</key><integer>1e300</integer></dict></plist>"},
        {"integer just out of range", "<array><integer>-9223372036854775809e0</integer></array>"},
        {"unknown element", "<plist><dict><key>n</key><colour>red</colour></dict></plist>"},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so a log line from an earlier case cannot satisfy the
        // check for this one.
        LogCapture logs;
        std::string error;
        EXPECT_FALSE(plist::parseString(c.xml, &error)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        EXPECT_TRUE(logs.contains("Plist:")) << c.what;
    }
}

// A file nested thousands of levels deep once overflowed the stack: what lies below the limit is
// left out with a log line, and everything above it is read.
TEST(Plist, DeepNestingIsCutWithALogLineAndTheRestIsRead) {
    // The counts must be even. Levels alternate from a dictionary at 0, so 50 levels end at index
    // 49, an empty array; an odd count would end in a dictionary whose key has no value, which is
    // malformed.
    for (const int levels : {50, 5000, 200000}) {
        std::string nested;
        for (int i = 0; i < levels; ++i) nested += i % 2 ? "<array>" : "<dict><key>k</key>";
        // Closes from the innermost level outwards, with the same parity test, so each closing tag
        // matches its opening one.
        for (int i = levels - 1; i >= 0; --i) nested += i % 2 ? "</array>" : "</dict>";
        const std::string xml = "<plist><dict><key>title</key><string>Carrot</string><key>deep</key>" +
                                nested + "<key>after</key><integer>7</integer></dict></plist>";
        LogCapture logs;
        const auto root = plist::parseString(xml);
        ASSERT_TRUE(root) << levels;
        EXPECT_EQ((*root)["title"].asString(), "Carrot") << levels;
        // This key follows the deep value, so reading it shows that the parser skipped the whole
        // cut part and resumed at the right closing tag.
        EXPECT_EQ((*root)["after"].asNumber(), 7) << levels;
        EXPECT_TRUE((*root)["deep"].isDictionary()) << levels;
        // The 60 only separates the tested depths: 50 must pass without the log line, 5000 and
        // 200000 must give it. It does not pin down the exact limit.
        EXPECT_EQ(logs.contains("nests deeper than"), levels > 60) << levels;
    }
}

TEST(Plist, FilesThatAreMissingOrBrokenAreRefused) {
    namespace fs = std::filesystem;
    const florimo_test::TempDir folder("florimo-plist");
    const fs::path broken = folder.path() + "broken.plist";
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before parseFile opens it.
    std::ofstream(broken) << "<plist><dict><key>a</key>";
    LogCapture logs;
    EXPECT_FALSE(plist::parseFile(broken.string()));
    // The log line must name the file. One capture serves both calls, which is enough because each
    // check looks for a different path.
    EXPECT_TRUE(logs.contains(broken.string()));
    EXPECT_FALSE(plist::parseFile("/nonexistent/strings.xml"));
    EXPECT_TRUE(logs.contains("Plist: cannot read /nonexistent/strings.xml"));
}

TEST(Plist, SheetGeometryStrings) {
    struct Case {
        const char* text;
        bool ok;
        float x, y, w, h;
    };
    // Spaces around numbers are accepted. Refused are too few or too many numbers, text in place
    // of a number, a missing closing brace, a value too large for a float such as 1e300, and an
    // empty string.
    const Case rects[] = {
        {"{{1,2},{30,40}}", true, 1, 2, 30, 40},  {"{{ 1.5, -2 }, { 3, 4 }}", true, 1.5f, -2, 3, 4},
        {"{{1,2},{3}}", false, 0, 0, 0, 0},       {"{{1,2},{3,4,5}}", false, 0, 0, 0, 0},
        {"{{1,2},{3,x}}", false, 0, 0, 0, 0},     {"{{1,2},{3,4}", false, 0, 0, 0, 0},
        {"{{1,2},{1e300,4}}", false, 0, 0, 0, 0}, {"", false, 0, 0, 0, 0},
    };
    for (const Case& c : rects) {
        float x = 0, y = 0, w = 0, h = 0;
        EXPECT_EQ(plist::parseRect(c.text, x, y, w, h), c.ok) << c.text;
        // The outputs are compared only on success; the zeros in the refused rows are fillers, and
        // what a refused call leaves in the outputs is not checked.
        if (c.ok) {
            EXPECT_EQ(x, c.x) << c.text;
            EXPECT_EQ(y, c.y) << c.text;
            EXPECT_EQ(w, c.w) << c.text;
            EXPECT_EQ(h, c.h) << c.text;
        }
    }
    float x = 0, y = 0;
    EXPECT_TRUE(plist::parsePoint("{-3,4.25}", x, y));
    EXPECT_EQ(x, -3);
    EXPECT_EQ(y, 4.25f);
    // A complete point followed by more text is refused as a whole, not read up to the first
    // closing brace.
    EXPECT_FALSE(plist::parsePoint("{1,2},{3,4}", x, y));
    EXPECT_FALSE(plist::parsePoint("{1}", x, y));
}

}  // namespace
}  // namespace engine
