// What the plant menu asks the download queue for: on entry every missing pack, voices of the
// first seasons, then every plant's pictures category by category in menu order, then the second
// seasons' voices; again on a second entry; a picked plant's pack next; nothing when nothing is
// missing. The first fetch stalls on a server of our own and the others it started with fail, so the
// queue holds still while it is read.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "download/ImgZipGetter.h"
#include "support/http_test_server.h"
#include "support/screens_fixture.h"

namespace florimo_test {
namespace {

namespace fs = std::filesystem;

struct SeriesPictures {
    const char* series;
    std::vector<const char*> zips;  // in menu order
};

// clang-format off
const std::vector<SeriesPictures> kPictures = {
    {"vegetable1", {"carrot", "broccoli", "Chinesecabbage", "eggplant", "potato"}},  // the first three ship
    {"vegetable2", {"spinach", "bellpepper", "ternip", "celery", "onion", "cabbage", "pumpkin", "lettuce"}},
    {"fruit1",     {"apple", "pitaya", "orange", "cherry", "kiwifruit", "pineapple", "pomegranate", "Hamimelon"}},
    {"fruit2",     {"pawpaw", "waxberry", "Litchichinensis", "carambola", "pear", "peach", "mango", "muskmelon"}},
    {"flower1",    {"rose", "cottonrosehibiscus", "Pharbitisnil", "narcissus", "Lotusflower"}},
    {"flower2",    {"Bushlily", "treepeony", "cactus", "chrysanthemum", "lavender", "tulip", "wintersweet", "Lily"}},
    {"crops1",     {"corn", "soybean", "peanut", "wheat", "rice"}},
    {"crops2",     {"broomcorn", "ormosia", "sesame", "buckwheat", "cotton", "millet", "sweetpotato", "cole"}},
    {"quelite",    {"pepper", "caraway", "Matrimonyvine", "fennel", "scallion", "pimiento", "garlic", "ginger"}},
};
const std::vector<const char*> kFirstVoices = {"fruit1", "flower1", "crops1", "quelite"};
const std::vector<const char*> kSecondVoices = {"vegetable2", "fruit2", "flower2", "crops2"};
// clang-format on

class MenuPackScanTest : public ScreensTest {
  protected:
    WorldOptions worldOptions() const override {
        WorldOptions options;
        options.server = server.base();
        return options;
    }
    void SetUp() override {
        HttpReply stall;
        stall.stallBeforeHeaders = true;
        server.route("/tv/ploven/sound/fruit1.zip", stall);
        ScreensTest::SetUp();
        base = server.base() + "/tv/ploven/";
    }
    std::string voices(const char* series) const { return base + "sound/" + series + ".zip"; }
    std::vector<std::string> pictures() const {
        std::vector<std::string> all;
        for (const SeriesPictures& s : kPictures)
            for (const char* zip : s.zips) all.push_back(base + "images/" + s.series + "/" + zip + ".zip");
        return all;
    }
    // The queue as it will be served: the end first.
    static std::vector<std::string> servingOrder() {
        const std::vector<std::string>& queued = DataCenter::shareInstance()->getQueuedAddresses();
        return {queued.rbegin(), queued.rend()};
    }
    // The packs under way, in the order taken, then the queue as it will be served.
    static std::vector<std::string> takenAndServingOrder() {
        std::vector<std::string> all;
        for (const PackRequest& pack : DataCenter::shareInstance()->getPacksInServeOrder())
            all.push_back(pack.address);
        return all;
    }

    // Every picture and voice probe of every plant written.
    void fillStorage() {
        launchOnce();
        for (int tag = 10; tag <= 14; ++tag)
            for (int k = 0; k < MenuLayer::getCountOfPlant(tag); ++k)
                writeTestPng(world().storage() +
                                 MenuLayer::getLoadImageName(tag, k, MenuLayer::getTypeOfPlant(tag, 0)),
                             4, 4);
        for (const char* s :
             {"vegetable2", "fruit1", "fruit2", "flower1", "flower2", "crops1", "crops2", "quelite"})
            writeTextFile(world().storage() + "Sound/" + s + "/guo.mp3", "voice");
    }

    HttpTestServer server;
    std::string base;
};

TEST_F(MenuPackScanTest, AFreshInstallAsksForEveryMissingPackInItsOrder) {
    openMenu(kPlantOptionVegetable1);
    DataCenter* data = DataCenter::shareInstance();
    EXPECT_TRUE(data->getIsLoading());
    EXPECT_EQ(data->getCurrentAddress(), voices("fruit1"));
    EXPECT_EQ(data->getNameOfLoad(), "水果第1季配音");

    std::vector<std::string> expected;
    for (const char* s : kFirstVoices) expected.push_back(voices(s));
    for (const std::string& p : pictures()) expected.push_back(p);
    for (const char* s : kSecondVoices) expected.push_back(voices(s));
    EXPECT_EQ(takenAndServingOrder(), expected);
    EXPECT_EQ(data->getPacksUnderWay().size(), ImgZipGetter::kWorkers) << "a few at once";

    // Where the packs land, and what the overlay calls them.
    const auto& addresses = data->getQueuedAddresses();
    auto entry = [&](const std::string& address) {
        return std::size_t(std::find(addresses.begin(), addresses.end(), address) - addresses.begin());
    };
    const struct {
        std::string address, path, text;
    } rows[] = {
        {base + "images/vegetable1/carrot.zip", "Images/vegetable1/carrot.zip", "胡萝卜"},
        {base + "images/fruit1/Hamimelon.zip", "Images/fruit1/Hamimelon.zip", "哈密瓜"},
        {base + "images/vegetable2/bellpepper.zip", "Images/vegetable2/bellpepper.zip", "灯笼椒"},
        {voices("quelite"), "Sound/quelite/temp.zip", "调味品配音"},
        {voices("crops2"), "Sound/crops2/temp.zip", "庄稼第2季配音"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.address);
        [&] {  // an ASSERT ends this row only: the next rows still run
            const std::size_t i = entry(row.address);
            ASSERT_LT(i, addresses.size());
            EXPECT_EQ(data->getQueuedPaths()[i], row.path);
            EXPECT_EQ(data->getQueuedTexts()[i], row.text);
        }();
    }
    for (const std::string& address : addresses) {
        EXPECT_EQ(address.find("tomato"), std::string::npos);
        EXPECT_EQ(address.find("sound/vegetable1"), std::string::npos) << "the first vegetables' voices ship";
        EXPECT_EQ(address.find("sound/quelite1"), std::string::npos) << "the seasonings have one pack";
    }
}

// A second entry before anything arrived: each picture pack once (moved to the end again, in menu
// order), each voice pack of the scan once more, those under way among them, as the scan appends
// voices without looking at the queue.
TEST_F(MenuPackScanTest, EnteringTheMenuTwiceQueuesEachPictureOnceAndTheVoicesAgain) {
    openMenu(kPlantOptionVegetable1);
    EXPECT_EQ(takenAndServingOrder().size(), 71u);
    openMenu(kPlantOptionFruit1);
    DataCenter* data = DataCenter::shareInstance();
    EXPECT_EQ(data->getCurrentAddress(), voices("fruit1")) << "still the first fetch";

    const std::vector<std::string> all = takenAndServingOrder();
    EXPECT_EQ(all.size(), 71u + 8u);
    auto count = [&](const std::string& address) { return std::count(all.begin(), all.end(), address); };
    for (const std::string& p : pictures()) EXPECT_EQ(count(p), 1) << p;
    for (const std::vector<const char*>* season : {&kFirstVoices, &kSecondVoices})
        for (const char* s : *season) EXPECT_EQ(count(voices(s)), 2) << s;
    // The pictures still waiting are served in menu order.
    std::vector<std::string> waitingPictures, expected;
    for (const std::string& address : servingOrder())
        if (address.find("/images/") != std::string::npos) waitingPictures.push_back(address);
    for (const std::string& p : pictures())
        if (std::find(waitingPictures.begin(), waitingPictures.end(), p) != waitingPictures.end())
            expected.push_back(p);
    EXPECT_EQ(waitingPictures, expected);
    EXPECT_GE(waitingPictures.size(), pictures().size() - ImgZipGetter::kWorkers);
}

// The pick goes to the end of the queue: it is the next pack taken (at once when a worker whose pack
// failed is free again), and it is moved there, not asked for twice.
TEST_F(MenuPackScanTest, APickedPlantsPackIsServedNextWithoutASecondRequest) {
    MenuLayer* menu = openMenu(kPlantOptionFruit1);
    DataCenter* data = DataCenter::shareInstance();
    const std::size_t before = data->getPacksUnderWay().size();
    const std::size_t all = takenAndServingOrder().size();
    keys({kDown, kDown, kOk});  // from the fruits' point to plant 7, the Hami melon
    const std::vector<std::string> order = takenAndServingOrder();
    ASSERT_GT(order.size(), before);
    EXPECT_EQ(order[before], base + "images/fruit1/Hamimelon.zip") << "right after those under way";
    EXPECT_EQ(order.size(), all) << "moved, not added";
    std::vector<PackRequest> packs = data->getPacksUnderWay();
    for (const std::string& path : data->getQueuedPaths()) packs.push_back({"", path, "", "", ""});
    const std::vector<std::string> texts = data->getQueuedTexts();
    const bool taken = data->getPacksUnderWay().size() > before;
    EXPECT_EQ(taken ? packs[before].path : data->getQueuedPaths().back(), "Images/fruit1/Hamimelon.zip");
    EXPECT_EQ(taken ? packs[before].text : texts.back(), "哈密瓜");
    EXPECT_EQ(data->getCurrentAddress(), voices("fruit1")) << "the fetch in progress goes on";
    EXPECT_NE(menu->getChildByTag(MenuLayer::kDownloadLayerTag), nullptr);
}

// Every pack on the device but a folder where carrot's first picture and the second fruits' voice
// probe belong: those two count as missing, each asked for with the file that tells it arrived.
TEST_F(MenuPackScanTest, AFolderWhereAPictureOrVoiceBelongsIsMissing) {
    HttpReply stall;
    stall.stallBeforeHeaders = true;
    server.route("/tv/ploven/images/vegetable1/carrot.zip", stall);  // the queue holds still
    fillStorage();
    for (const char* folder : {"Images/vegetable1/carrot/carrot_1.png", "Sound/fruit2/guo.mp3"}) {
        fs::remove(world().storage() + folder);
        fs::create_directories(world().storage() + folder);
    }
    openMenu(kPlantOptionQuelite);
    DataCenter* data = DataCenter::shareInstance();
    EXPECT_EQ(data->getCurrentAddress(), base + "images/vegetable1/carrot.zip");
    std::vector<std::string> addresses, probes;
    for (const PackRequest& pack : data->getPacksUnderWay()) {
        addresses.push_back(pack.address);
        probes.push_back(pack.probe);
    }
    for (const std::string& address : data->getQueuedAddresses()) addresses.push_back(address);
    for (const std::string& probe : data->getQueuedProbes()) probes.push_back(probe);
    EXPECT_EQ(addresses, (std::vector<std::string>{base + "images/vegetable1/carrot.zip", voices("fruit2")}));
    EXPECT_EQ(probes,
              (std::vector<std::string>{"Images/vegetable1/carrot/carrot_1.png", "Sound/fruit2/guo.mp3"}));
}

// Nothing to fetch: only the server's index is read, for packs that changed there.
TEST_F(MenuPackScanTest, WithEveryPackOnTheDeviceTheMenuAsksOnlyForTheIndex) {
    fillStorage();
    openMenu(kPlantOptionQuelite);
    DataCenter* data = DataCenter::shareInstance();
    EXPECT_TRUE(data->getQueuedAddresses().empty());
    EXPECT_FALSE(data->getIsLoading());
    world().framesInRealTime([this] { return !server.requests().empty(); }, 10);
    world().advance(0.5);
    EXPECT_EQ(server.requests(), std::vector<std::string>{"GET /tv/ploven/index.json"});
    EXPECT_FALSE(data->getIsLoading());
}

}  // namespace
}  // namespace florimo_test
