// DataCenter's side of the host: what it asks at start-up, calls by name with their log lines,
// the native entry points, the shared text replacement and the content server's address.
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "desktop/native_entry.h"
#include "engine/notification_center.h"
#include "engine/value.h"
#include "host/bridge.h"
#include "support/game_fixture.h"

namespace {

// Checks both directions between DataCenter and the host. Outward, callJni looks a method up by
// name in the bridge, logs the lookup and returns the answer; inward, the native entry points turn
// remote keys into controlNotity notifications. The fixture supplies a world with a host for each
// test, and only the test that needs frames launches the game. The server test builds its own
// world for each row instead and must fetch DataCenter after that, while the text replacement
// needs no world at all. Tests that compare whole logs or call lists clear them first.
class ShellHostTest : public florimo_test::GameTest {};

TEST_F(ShellHostTest, StartsInChineseWithTheHostsStorageFolder) {
    DataCenter* data = DataCenter::shareInstance();
    EXPECT_EQ(data->language, 1);
    EXPECT_STREQ(data->getLangStr(), "zh");
    EXPECT_EQ(data->getSavePath(), world().storage());
    // getLangStr() follows the field at each call, so a change of language shows without any
    // further step.
    data->language = 0;
    EXPECT_STREQ(data->getLangStr(), "en");
}

TEST_F(ShellHostTest, AHostWithoutGetSdPathLeavesTheStorageFolderEmpty) {
    // The host's methods are removed before this test first touches DataCenter, so the question
    // for the folder finds nobody to answer it.
    host::Bridge::shared().unregisterAll();
    EXPECT_EQ(DataCenter::shareInstance()->getSavePath(), "");
    EXPECT_TRUE(world().logged("jni:此函数不存在"));
}

TEST_F(ShellHostTest, CallJniLogsTheLookupAndReturnsTheHostsAnswerOrZero) {
    DataCenter* data = DataCenter::shareInstance();
    // Cleared after shareInstance(), so that questions DataCenter may already have asked the host
    // do not count in the exact lists below.
    world().clearLog();
    world().clearHostCalls();
    EXPECT_EQ(data->callJni("canUseSdCard", "测试是否能够下载"), 1);
    EXPECT_EQ(world().logLines(), (std::vector<std::string>{"jni:此函数存在", "jni:funName ＝ canUseSdCard",
                                                            "jni-java函数执行完毕"}));
    ASSERT_EQ(world().hostCalls().size(), 1u);
    EXPECT_EQ(world().hostCalls()[0].argument, "测试是否能够下载");

    world().clearLog();
    EXPECT_EQ(data->callJni("noSuchMethod", "x"), 0);
    EXPECT_TRUE(world().logged("jni:此函数不存在"));
    // The list was not cleared after the first call, so 1 is that earlier call and the unknown
    // name added none.
    EXPECT_EQ(world().hostCalls().size(), 1u) << "nothing was called";
}

TEST_F(ShellHostTest, EventsAndToastsReachTheHost) {
    DataCenter* data = DataCenter::shareInstance();
    data->sendUmengEvent("C_Fruit");
    data->callJni("showTost", "再按一次退出!");
    EXPECT_EQ(world().hostCallsNamed("sendUmengEvent"), std::vector<std::string>{"C_Fruit"});
    EXPECT_EQ(world().host().toastHistory(), std::vector<std::string>{"再按一次退出!"});
    const auto events = engine::FileUtils::shared()->readText(world().storage() + "events.jsonl");
    ASSERT_TRUE(events);
    // The name is searched for with its quotes, so it must stand in the file as a complete JSON
    // string, not as part of a longer one.
    EXPECT_NE(events->find("\"C_Fruit\""), std::string::npos);
}

TEST_F(ShellHostTest, RemoteKeysArePostedAsControlNotityBeforeTheEntryPointReturns) {
    std::vector<int> received;
    // Only the address of token matters: it identifies the observer, and the same address is
    // needed to remove it.
    int token = 0;
    engine::NotificationCenter::shared()->addObserver(&token, "controlNotity", [&](engine::Ref* object) {
        auto* key = dynamic_cast<engine::Integer*>(object);
        // A notification that carries something other than an Integer is recorded as -1, so it
        // shows up in the comparison instead of crashing the test.
        received.push_back(key ? key->getValue() : -1);
    });
    Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, 22);
    // No frame runs between the call and this check, so on the main thread the key is delivered
    // inside the call itself.
    EXPECT_EQ(received, std::vector<int>{22});
    Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, 4);
    EXPECT_EQ(received, (std::vector<int>{22, 4})) << "screens decide which codes they use";
    // The observer holds a reference to the local list, so it must be gone before the test
    // returns.
    engine::NotificationCenter::shared()->removeObserver(&token, "controlNotity");
    EXPECT_TRUE(world().logged("==>JNILAYER_H btValue:22"));

    Java_com_zelkin_Florimo_JniTestHelper_setPackageName(nullptr, nullptr, "com.zelkin.Florimo");
    EXPECT_TRUE(world().logged("==>JNILAYER_H packageName:com.zelkin.Florimo"));
}

TEST_F(ShellHostTest, KeysFromAnotherThreadArePostedOnTheMainThreadAtTheNextFrameInOrder) {
    world().launch();
    std::vector<int> received;
    std::vector<std::thread::id> threads;
    int token = 0;
    engine::NotificationCenter::shared()->addObserver(&token, "controlNotity", [&](engine::Ref* object) {
        auto* key = dynamic_cast<engine::Integer*>(object);
        received.push_back(key ? key->getValue() : -1);
        // The thread is recorded along with each key, since correct keys alone would not show
        // where they were delivered.
        threads.push_back(std::this_thread::get_id());
    });
    std::thread hostInput([] {
        for (int key : {21, 22, 23}) Java_com_zelkin_Florimo_JniTestHelper_toControl(nullptr, nullptr, key);
    });
    // Joining first means that all three keys have been sent before the lists are read, and that
    // the two threads never use them at the same time.
    hostInput.join();
    EXPECT_TRUE(received.empty()) << "nothing reaches the screens off the main thread";
    EXPECT_TRUE(world().logged("==>JNILAYER_H btValue:23"));
    EXPECT_TRUE(world().logged("remote key 23 handed over to the main thread"));

    // One frame delivers everything that was waiting. The test's own thread runs the frame, so it
    // counts as the main thread here.
    world().frame();
    EXPECT_EQ(received, (std::vector<int>{21, 22, 23}));
    EXPECT_EQ(threads, std::vector<std::thread::id>(3, std::this_thread::get_id()));
    engine::NotificationCenter::shared()->removeObserver(&token, "controlNotity");
}

TEST(DataCenterText, ReplaceStrReplacesNonOverlappingOccurrencesLeftToRight) {
    // A limit of -1 replaces every occurrence, 0 none and 1 only the first, so a_b_c with limit 1
    // becomes a-b_c.
    struct Case {
        const char *text, *from, *to;
        int limit;
        const char* result;
    };
    // The search goes on after each match: aaaa holds two pairs and gives bb, while aaa holds one
    // and keeps its last letter, giving ba. Inserted text is not searched again, or replacing a
    // dot by two dots would never end. An empty search text leaves the input as it is.
    const Case cases[] = {
        {"bell_pepper_", "_", "", -1, "bellpepper"},
        {"mi2_", "_", "", -1, "mi2"},
        {"Chinese_cabbage_1.png", "_1.png", "", -1, "Chinese_cabbage"},
        {"Images/fruit1", "1", "2", -1, "Images/fruit2"},
        {"a_b_c", "_", "-", 1, "a-b_c"},
        {"a_b_c", "_", "-", 0, "a_b_c"},
        {"aaaa", "aa", "b", -1, "bb"},
        {"aaa", "aa", "b", -1, "ba"},
        {"a.b", ".", "..", -1, "a..b"},
        {"", "_", "", -1, ""},
        {"abc", "", "x", -1, "abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(DataCenter::replaceStr(c.text, c.from, c.to, c.limit), c.result);
    }
}

// The server comes with the world the program sets up, one world after another in one process,
// each with its own; a world given none fetches nothing.
TEST(DataCenterServer, PacksAreAskedFromTheTvPlovenFolderOfTheServerTheWorldWasGiven) {
    // The base is the given address without its closing slash. The packs address adds /tv/ploven/
    // to it, except for a file address, which gets a slash only. An empty server still yields the
    // bare folder path.
    const struct {
        const char* given;
        const char* base;
        const char* packs;
    } cases[] = {
        {"http://packs.example:9000/", "http://packs.example:9000", "http://packs.example:9000/tv/ploven/"},
        {"https://127.0.0.1:8765", "https://127.0.0.1:8765", "https://127.0.0.1:8765/tv/ploven/"},
        // The content package's folder holds the packs as the server's /tv/ploven/ does.
        {"file:///usr/share/florimo/packs", "file:///usr/share/florimo/packs",
         "file:///usr/share/florimo/packs/"},
        {"", "", "/tv/ploven/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.given);
        florimo_test::WorldOptions options;
        options.server = c.given;
        // The world lives for one row and ends with it, so the next row's server starts from a new
        // world.
        florimo_test::GameWorld world(options);
        DataCenter* data = DataCenter::shareInstance();
        EXPECT_EQ(data->getServerBase(), c.base);
        EXPECT_EQ(data->getDownloadBaseAddress(), c.packs);
        const PackRequest corn = data->packRequest(
            {"images/crops1/corn.zip", "Images/crops1/corn.zip", "Images/crops1/corn/corn_1.png"}, "玉米");
        // The first path of the request is appended to the packs address. Without a server that
        // gives /tv/ploven/images/crops1/corn.zip.
        EXPECT_EQ(corn.address, std::string(c.packs) + "images/crops1/corn.zip");
        // Rows with a server stop here, so the test never starts a real fetch. Only the empty one
        // goes on to try.
        if (*c.given) continue;
        data->download(corn);
        data->startDownLoad();
        EXPECT_FALSE(data->getIsLoading());
        EXPECT_EQ(data->getQueuedAddresses().size(), 1u) << "kept for a server";
        EXPECT_TRUE(world.logged("no content server was given; nothing is fetched"));
    }
}

TEST_F(ShellHostTest, AskingAgainForAQueuedPackMovesItToTheEnd) {
    DataCenter* data = DataCenter::shareInstance();
    data->download("http://s/a.zip", "Images/x/a.zip", true, "A");
    data->download("http://s/b.zip", "Images/x/b.zip", true, "B");
    data->download("http://s/a.zip", "Images/x/a.zip", true, "A");
    // The queue goes by address: asking for A, B and A again leaves B, A with no duplicate, and
    // the texts move together with their addresses.
    EXPECT_EQ(data->getQueuedAddresses(), (std::vector<std::string>{"http://s/b.zip", "http://s/a.zip"}));
    EXPECT_EQ(data->getQueuedTexts(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(DataCenter::isContain(data->getQueuedAddresses(), "http://s/a.zip"), 1);
    // An absent address gives -1, which counts as true in a condition, so callers have to compare
    // the result with a number.
    EXPECT_EQ(DataCenter::isContain(data->getQueuedAddresses(), "http://s/c.zip"), -1);
}

}  // namespace
