// The plant menu with the real downloader. Against the real content server from an empty storage
// folder: entering the menu fetches every missing pack in the background, a picked plant's pack
// comes next, the badges go in place as the packs arrive, and the plant then opens. Against a
// server of our own that trickles the picked pack: the overlay names it with a rising percentage
// and closes by itself once nothing is fetched, handing the remote back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "download/ImgZipGetter.h"
#include "download/overlay/DownloadLayer.h"
#include "engine/label.h"
#include "menu/MenuLayer.h"
#include "play/MainPlayLayers.h"
#include "screens/ControlDelegate.h"
#include "support/content_server.h"
#include "support/game_fixture.h"
#include "support/hostile_files.h"
#include "support/http_test_server.h"
#include "support/program_process.h"

namespace {

namespace fs = std::filesystem;

std::string generatedPack(const std::string& relative) {
    return florimo_test::readFile(florimo_test::generatedServerTree() + relative);
}

class DownloadMenuTest : public florimo_test::GameTest {
  protected:
    florimo_test::WorldOptions worldOptions() const override {
        florimo_test::WorldOptions options(1280, 720, florimo_test::realContentDir());
        options.server = serverBase;
        return options;
    }
    // Starts the world against `base`, past the welcome screen.
    void start(const std::string& base) {
        serverBase = base;
        GameTest::SetUp();
        world().launch();
        world().advance(2.5);
    }
    void SetUp() override { ASSERT_TRUE(florimo_test::contentKitBuilt()); }
    // Frames in real time (the transfers run on their threads) until `done` or the limit.
    bool runUntil(const std::function<bool()>& done, double realSeconds = 120) {
        return world().framesInRealTime(done, realSeconds, std::chrono::microseconds(500));
    }
    MenuLayer* openMenu(PlantOption series) {
        AppPreference::shareInstance()->currentOption = series;
        AppManager::shareInstance()->runSceneWithId(kSceneTypeMainMenu);
        world().frame();
        return world().layerAs<MenuLayer>();
    }
    bool present(const std::string& probe) const { return fs::exists(world_->storage() + probe); }
    static engine::Node* plantLayer(MenuLayer* menu) {
        return menu->getChildByTag(MenuLayer::kPlantLayerTag);
    }
    static engine::Node* plantButton(MenuLayer* menu, int k) {
        engine::Node* plants = plantLayer(menu);
        engine::Node* buttons = plants ? plants->getChildByTag(MenuLayer::kPlantMenuTag) : nullptr;
        return buttons ? buttons->getChildByTag(MenuLayer::kPlantButtonTagBase + k) : nullptr;
    }
    static engine::Node* badge(MenuLayer* menu, int k) {
        return plantLayer(menu)->getChildByTag(MenuLayer::kBadgeTagBase + k);
    }
    static DownloadLayer* overlay(MenuLayer* menu) {
        return dynamic_cast<DownloadLayer*>(menu->getChildByTag(DownloadLayer::kTag));
    }
    bool opened(const std::type_info& layer) { return world().layer() && typeid(*world().layer()) == layer; }

    std::string serverBase;
};

TEST_F(DownloadMenuTest, AFreshInstallFetchesEveryPackThePickedOneNextAndTheBadgesGoInPlace) {
    // A few MB a second on each connection: the spinach is still waiting when it is picked.
    florimo_test::ContentServer server(8'000'000);
    ASSERT_TRUE(server.running()) << server.error();
    start(server.base());
    MenuLayer* menu = openMenu(kPlantOptionVegetable1);
    ASSERT_NE(menu, nullptr);
    DataCenter* data = DataCenter::shareInstance();
    const std::string base = DataCenter::shareInstance()->getDownloadBaseAddress();
    EXPECT_EQ(data->getPacksUnderWay().front().address, base + "sound/fruit1.zip") << "the first served";
    EXPECT_EQ(data->getPacksUnderWay().size() + data->getQueuedAddresses().size(), 71u);

    engine::Node* layer = plantLayer(menu);
    std::vector<engine::Node*> badges;
    for (int k = 0; k < 16; ++k) badges.push_back(badge(menu, k));
    for (int k = 3; k < 16; ++k) EXPECT_TRUE(badges[k]->isVisible()) << k;

    // The spinach (plant 8, vegetable2), queued behind the first vegetables, is picked: it is the
    // next pack taken, right after those under way. The packs' ends are told in the order they were
    // taken, so the toasts follow the order of the queue as it stood after the pick.
    menu->plantClickHandler(plantButton(menu, 8));
    ASSERT_NE(overlay(menu), nullptr);
    auto arrived = [&] {
        std::vector<std::string> done;
        for (const std::string& toast : world().hostCallsNamed("showTost"))
            if (toast.ends_with("下载完成!")) done.push_back(toast);
        return done;
    };
    std::vector<std::string> order = arrived();
    const std::vector<PackRequest> ahead = data->getPacksInServeOrder();
    const std::size_t underWay = data->getPacksUnderWay().size();  // at least as many as then
    for (const PackRequest& pack : ahead) order.push_back(pack.text + "下载完成!");
    const auto spinach = std::find_if(ahead.begin(), ahead.end(), [](const PackRequest& p) {
        return p.path == "Images/vegetable2/spinach.zip";
    });
    ASSERT_NE(spinach, ahead.end());
    EXPECT_LE(std::size_t(spinach - ahead.begin()), underWay) << "taken, or the next to be";
    ASSERT_TRUE(runUntil([&] { return !badges[8]->isVisible(); })) << "its badge goes when it arrives";
    EXPECT_TRUE(present("Images/vegetable2/spinach/spinach_15.png"));

    // The rest in the background; the overlay closes by itself once nothing is fetched.
    ASSERT_TRUE(runUntil([&] { return !data->getIsLoading(); }));
    world().advance(1.1);
    EXPECT_EQ(overlay(menu), nullptr);
    EXPECT_EQ(plantLayer(menu), layer) << "the grid was not rebuilt";
    for (int k = 0; k < 16; ++k) {
        EXPECT_EQ(badge(menu, k), badges[k]) << k;
        EXPECT_FALSE(badges[k]->isVisible()) << k;
    }
    for (int tag = 10; tag <= 14; ++tag)
        for (int k = 0; k < MenuLayer::getCountOfPlant(tag); ++k)
            EXPECT_TRUE(MenuLayer::checkIsExitPlantImage(tag, k, MenuLayer::getTypeOfPlant(tag, 0)))
                << tag << " " << k;
    for (const char* series :
         {"vegetable2", "fruit1", "fruit2", "flower1", "flower2", "crops1", "crops2", "quelite"})
        EXPECT_TRUE(present(std::string("Sound/") + series + "/guo.mp3")) << series;
    for (const auto& item : fs::recursive_directory_iterator(world().storage())) {
        const std::string name = item.path().filename().string();
        EXPECT_FALSE(name.ends_with(".zip") || name.ends_with(".part") || name.starts_with(".unpack-"))
            << item.path();
    }
    EXPECT_FALSE(world().logged("解压ZIP文件失败"));
    EXPECT_EQ(arrived(), order);

    // Everything present: entering the menu again asks for nothing, and the spinach opens.
    menu = openMenu(kPlantOptionVegetable1);
    EXPECT_TRUE(data->getQueuedAddresses().empty());
    EXPECT_FALSE(data->getIsLoading());
    menu->plantClickHandler(plantButton(menu, 8));
    EXPECT_EQ(overlay(menu), nullptr);
    world().advance(3.5);
    EXPECT_TRUE(opened(typeid(MainPlayLayerVegetable2)));
}

TEST_F(DownloadMenuTest, TheOverlayNamesThePickedPackWithItsPercentAndClosesByItself) {
    florimo_test::HttpTestServer server;
    florimo_test::HttpReply carrot;
    carrot.body = generatedPack("images/vegetable1/carrot.zip");
    ASSERT_GT(carrot.body.size(), 100000u);
    // About four seconds: several of the overlay's once-a-second polls fall inside the transfer,
    // the only time it shows a percentage, even on a slow (sanitizer) build.
    carrot.trickleBytes = carrot.body.size() / 40;
    carrot.trickleMillis = 100;
    server.route("/tv/ploven/images/vegetable1/carrot.zip", carrot);
    start(server.base());  // every other pack is a 404 page: it fails at unpacking

    MenuLayer* menu = openMenu(kPlantOptionVegetable1);
    DataCenter* data = DataCenter::shareInstance();
    ASSERT_TRUE(runUntil([&] { return !data->getIsLoading(); })) << "the first voices fail";
    EXPECT_TRUE(world().logged("toast: 解压失败!"));

    engine::Node* carrotBadge = badge(menu, 3);
    ASSERT_TRUE(carrotBadge->isVisible());
    for (int key : {kControlKeyDown, kControlKeyRight, kControlKeyRight, kControlKeyRight})
        world().remoteKey(key);
    ASSERT_EQ(menu->getFocusItem()->getTag(), MenuLayer::kPlantFocusTagBase + 3);
    world().remoteKey(kControlKeyConfirm);
    DownloadLayer* shown = overlay(menu);
    ASSERT_NE(shown, nullptr);
    engine::RefPtr<DownloadLayer> keep(shown);  // read after it left the menu
    EXPECT_EQ(shown->getTextLabel()->getString(), "胡萝卜\n准备下载");

    // Every text the overlay showed, until it closed itself.
    std::vector<std::string> texts{shown->getTextLabel()->getString()};
    ASSERT_TRUE(runUntil([&] {
        const std::string text = shown->getTextLabel()->getString();
        if (text != texts.back()) texts.push_back(text);
        return overlay(menu) == nullptr;
    }));
    // The carrot's texts first; after it the queue moves on (to a 404 page that fails).
    std::vector<int> percents;
    const std::string prefix = "胡萝卜\n已经下载：";
    for (std::size_t i = 1; i < texts.size() && texts[i].starts_with("胡萝卜\n"); ++i) {
        ASSERT_TRUE(texts[i].starts_with(prefix) && texts[i].ends_with("%")) << texts[i];
        percents.push_back(std::stoi(texts[i].substr(prefix.size())));
    }
    ASSERT_GE(percents.size(), 2u) << "the percentage followed the transfer";
    for (std::size_t i = 1; i < percents.size(); ++i) EXPECT_GT(percents[i], percents[i - 1]);
    EXPECT_GT(percents.front(), 0);
    EXPECT_LE(percents.back(), 100);

    EXPECT_TRUE(world().logged("toast: 胡萝卜下载完成!"));
    EXPECT_FALSE(carrotBadge->isVisible());
    EXPECT_EQ(badge(menu, 3), carrotBadge);
    EXPECT_TRUE(badge(menu, 4)->isVisible());
    EXPECT_TRUE(menu->getFocusItem()->isVisible()) << "the hand is back on the carrot";
    EXPECT_EQ(menu->getFocusItem()->getTag(), MenuLayer::kPlantFocusTagBase + 3);

    world().remoteKey(kControlKeyConfirm);  // the carrot, now on the device
    EXPECT_EQ(overlay(menu), nullptr);
    world().advance(3.5);
    EXPECT_TRUE(opened(typeid(MainPlayLayerVegetables1)));
}

// The server or the disk fails the carrot while its overlay is up: the fault's toast, the planner
// idle, the rest of the queue untouched, the overlay gone at its next poll with the hand back on
// the carrot, nothing under the carrot's real names; the next start fetches it.
TEST_F(DownloadMenuTest, AFaultUnderTheOverlayEndsWithItsToastAndTheNextStartFetchesThePack) {
    const std::string pack = generatedPack("images/vegetable1/carrot.zip");
    const std::string network = "文件下载错误，请检查网络!", unpacking = "解压失败!",
                      done = "胡萝卜下载完成!";
    struct Case {
        const char* name;
        florimo_test::HttpReply reply;
        std::string toast;
        bool refused = false, diskFull = false;
    };
    auto reply = [&](auto change) {
        florimo_test::HttpReply r;
        r.body = pack;
        change(r);
        return r;
    };
    const std::vector<Case> cases = {
        {"connection refused", reply([](auto&) {}), network, true},
        {"no Content-Length", reply([](auto& r) { r.sendLength = false; }), network},
        {"a 404 page", reply([](auto& r) {
             r.status = 404;
             r.body = "<html><body>404 Not Found</body></html>";
         }),
         unpacking},
        {"a truncated zip", reply([&](auto& r) { r.body = pack.substr(0, pack.size() / 2); }), unpacking},
        {"cut short", reply([&](auto& r) { r.closeAfter = pack.size() / 2; }), network},
        {"stalls in the middle", reply([&](auto& r) { r.stallAfter = pack.size() / 3; }), network},
        {"a full disk", reply([](auto&) {}), unpacking, false, true},
        {"a slow trickle that keeps moving", reply([&](auto& r) {
             r.trickleBytes = pack.size() / 8;
             r.trickleMillis = 100;
         }),
         done},
    };
    florimo_test::HttpTestServer server;
    florimo_test::RefusingPort refusing;
    florimo_test::HttpReply broccoli;
    broccoli.body = generatedPack("images/vegetable1/broccoli.zip");
    server.route("/tv/ploven/images/vegetable1/broccoli.zip", broccoli);
    // A stall ends within a second; the limits go back whatever happens below.
    struct FastLimits {
        ImgZipGetter::Limits saved = ImgZipGetter::getLimits();
        FastLimits() { ImgZipGetter::setLimits({2, 1000, 1}); }
        ~FastLimits() { ImgZipGetter::setLimits(saved); }
    } fastLimits;
    start(server.base());
    // Everything is on the device but the carrot's and the broccoli's pictures.
    const std::string storage = world().storage();
    for (int tag = 10; tag <= 14; ++tag)
        for (int k = 0; k < MenuLayer::getCountOfPlant(tag); ++k)
            if (tag != 10 || (k != 3 && k != 4))
                florimo_test::writeTestPng(
                    storage + MenuLayer::getLoadImageName(tag, k, MenuLayer::getTypeOfPlant(tag, 0)), 4, 4);
    for (const char* s :
         {"vegetable2", "fruit1", "fruit2", "flower1", "flower2", "crops1", "crops2", "quelite"})
        florimo_test::writeTextFile(storage + "Sound/" + s + "/guo.mp3", "voice");
    const std::string pictures = storage + "Images/vegetable1/";

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world().restartProgram(c.refused ? refusing.base() : server.base());
        world().launch();
        fs::remove_all(pictures + "carrot");
        fs::remove_all(pictures + "broccoli");
        fs::remove(pictures + "carrot.zip");
        server.route("/tv/ploven/images/vegetable1/carrot.zip", c.reply);
        // A disk that stops taking bytes while the carrot is unpacked (its largest pictures).
        std::optional<florimo_test::FileSizeLimit> diskFull;
        if (c.diskFull) diskFull.emplace(100 * 1000);

        // The scan queues the broccoli, then the carrot, which is fetched first; OK on the carrot.
        MenuLayer* menu = openMenu(kPlantOptionVegetable1);
        DataCenter* data = DataCenter::shareInstance();
        const std::string base = DataCenter::shareInstance()->getDownloadBaseAddress();
        // Both are taken at once, the carrot first; a refused connection may already have failed
        // within the frame that built the menu, and the broccoli waits again.
        const std::string carrot = base + "images/vegetable1/carrot.zip";
        const std::vector<std::string> rest{base + "images/vegetable1/broccoli.zip"};
        auto others = [&] {
            std::vector<std::string> addresses;
            for (const PackRequest& pack : data->getPacksUnderWay())
                if (pack.address != carrot) addresses.push_back(pack.address);
            for (const std::string& address : data->getQueuedAddresses())
                if (address != carrot) addresses.push_back(address);
            return addresses;
        };
        if (!c.refused) {
            ASSERT_EQ(data->getCurrentAddress(), carrot);
        }
        ASSERT_EQ(others(), rest);
        for (int key : {kControlKeyDown, kControlKeyRight, kControlKeyRight, kControlKeyRight})
            world().remoteKey(key);
        world().remoteKey(kControlKeyConfirm);
        ASSERT_NE(overlay(menu), nullptr);
        EXPECT_EQ(others(), rest);
        const std::vector<std::string> queued = data->getQueuedAddresses();
        EXPECT_EQ(std::count(queued.begin(), queued.end(), carrot), 0)
            << "the carrot in progress is not queued again";
        world().clearHostCalls();

        ASSERT_TRUE(runUntil([&] { return overlay(menu) == nullptr; }, 30)) << "closed by itself";
        diskFull.reset();
        // A good transfer moves the queue on to the broccoli; a fault stops it.
        const bool fetched = c.toast == done;
        const std::vector<std::string> toasts =
            fetched ? std::vector<std::string>{done, "西兰花下载完成!"} : std::vector<std::string>{c.toast};
        const std::vector<std::string> waiting = fetched ? std::vector<std::string>{} : rest;
        EXPECT_EQ(world().hostCallsNamed("showTost"), toasts);
        EXPECT_FALSE(data->getIsLoading());
        EXPECT_TRUE(data->getCurrentAddress().empty());
        EXPECT_EQ(data->getQueuedAddresses(), waiting) << "the rest waits for the next start";
        PlantInfo* hand = menu->getFocusItem();
        ASSERT_NE(hand, nullptr);
        EXPECT_EQ(hand->getTag(), MenuLayer::kPlantFocusTagBase + 3);
        EXPECT_TRUE(hand->isVisible());
        world().remoteKey(kControlKeyRight);
        EXPECT_EQ(menu->getFocusItem()->getTag(), MenuLayer::kPlantFocusTagBase + 4) << "the keys are back";
        EXPECT_EQ(fs::exists(pictures + "carrot/carrot_15.png"), fetched);
        EXPECT_EQ(fs::exists(pictures + "carrot"), fetched) << "whole or not at all";
        EXPECT_EQ(!badge(menu, 3)->isVisible(), fetched);
        for (const auto& item : fs::directory_iterator(pictures)) {
            const std::string name = item.path().filename().string();
            EXPECT_FALSE(name.starts_with(".unpack-") || name.starts_with(".replaced-")) << name;
        }

        // The next start, the server and the disk well again: the carrot arrives, then the broccoli.
        fs::remove(pictures + "carrot.zip.part");
        server.route("/tv/ploven/images/vegetable1/carrot.zip", reply([](auto&) {}));
        if (c.refused) {
            world().restartProgram(server.base());
            world().launch();
            data = DataCenter::shareInstance();
        }
        menu = openMenu(kPlantOptionVegetable1);
        ASSERT_TRUE(runUntil([&] { return !data->getIsLoading(); }, 30));
        EXPECT_TRUE(fs::exists(pictures + "carrot/carrot_15.png"));
        EXPECT_TRUE(fs::exists(pictures + "broccoli/broccoli_15.png"));
        EXPECT_FALSE(badge(menu, 3)->isVisible());
        EXPECT_FALSE(badge(menu, 4)->isVisible());
    }
}

}  // namespace
