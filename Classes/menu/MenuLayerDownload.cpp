// The plant menu's download side: which packs to queue, and the overlay a screen shows while the
// pack it needs is fetched. The queue and the transfers belong to DataCenter.
#include <cstdio>
#include <string>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "engine/label.h"
#include "engine/layer.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "menu/MenuLayer.h"
#include "menu/PlantCatalogue.h"
#include "screens/ButtonItem.h"
#include "screens/PlantInfo.h"

namespace {

struct PackRequest {
    std::string address;
    std::string path;
    std::string text;
};

// A plant's picture pack, named after the file part of its probe path ("carrot_1.png" -> carrot.zip).
PackRequest picturePack(const std::string& probePath, PlantOption series, const char* text) {
    const std::string file = probePath.substr(probePath.rfind('/') + 1);
    const std::string zip =
        DataCenter::replaceStr(DataCenter::replaceStr(file, "_1.png", "", -1), "_", "", -1) + ".zip";
    const std::string folder = std::string(AppPreference::getOptionName(series)) + "/";
    return {DataCenter::getDownloadBaseAddress() + "images/" + folder + zip, "Images/" + folder + zip,
            text ? text : ""};
}

// The overlay while the pack a screen needs is on its way: its name and progress, a back button and
// the remote's hand on it. It follows DataCenter once a second and closes itself when nothing is
// being fetched; OK or its button close it too. Closing hands the remote back to the screen.
class DownloadOverlay final : public engine::Layer {
  public:
    static DownloadOverlay* create(NormalDelegate* screen) {
        DownloadOverlay* overlay = engine::createWithInit<DownloadOverlay>();
        if (overlay) overlay->delegate = screen;
        return overlay;
    }
    ~DownloadOverlay() override {
        delegate = nullptr;
        stopListeningToRemote(this);
    }

    bool init() override {
        if (!Layer::init()) return false;
        engine::Sprite* box = engine::Sprite::create("Images/common/MainMenu/tishikuang.png");
        box->setAnchorPoint({0, 1});
        box->setPosition(396, 496);
        addChild(box);
        text = engine::Label::create(statusText(), "Thonburi", 48);
        text->setColor(kTextColor);
        text->setPosition(640, 360);
        addChild(text, 10);
        engine::MenuItem* back =
            ButtonItem::itemFromNormalImage("Images/common/MainMenu/backdownLoad_1.png", kResourceTypeFile,
                                            [this](engine::Node*) { close(); });
        back->setAnchorPoint({0, 1});
        back->setPosition(546, 279);
        back->setTag(100);
        engine::Menu* menu = engine::Menu::create({back});
        menu->setPosition(0, 0);
        addChild(menu);
        if (PlantInfo* hand = PlantInfo::create(-1, -1, -1, -1, kPlantOptionQuelite, PlantType(0))) {
            hand->setHandPicture("Images/common/home/m_shou.png", "Images/common/home/shou.png");
            hand->setAnchorPoint({0, 1});
            hand->setPosition(730, 245);
            addChild(hand, 10);
        }
        schedule([this](float) { onProgress(); }, "onProgress", 1.0f);
        engine::NotificationCenter::shared()->addObserver(this, kControlNotification,
                                                          [this](engine::Ref* key) {
                                                              if (controlKeyOf(key) == kControlKeyConfirm)
                                                                  close();
                                                          });
        return true;
    }

  private:
    template <class T, class... Args>
    friend T* engine::createWithInit(Args&&... args);
    DownloadOverlay() = default;
    static constexpr engine::Color3B kTextColor{157, 72, 21};

    static std::string statusText() {
        DataCenter* data = DataCenter::shareInstance();
        const std::string name = data->getNameOfLoad();
        if (data->getPercent() <= 0) return name + "\n准备下载";
        return name + "\n已经下载：" + std::to_string(data->getPercent()) + "%";
    }
    void onProgress() {
        text->setString(statusText());
        text->setColor(kTextColor);
        if (DataCenter::shareInstance()->getIsLoading()) return;
        unschedule("onProgress");
        close();
    }
    void close() {
        if (delegate) delegate->normalDelegateCall(nullptr);
        delegate = nullptr;
        // Closed from its own key, button or timer: alive until the frame ends.
        retain();
        autorelease();
        removeFromParentAndCleanup(true);
    }

    engine::Label* text = nullptr;       // a child
    NormalDelegate* delegate = nullptr;  // the screen underneath, not owned
};

}  // namespace

void MenuLayer::toDownLoadImageAndSound() {
    DataCenter* data = DataCenter::shareInstance();
    data->downLoadSound(5, 2);
    toDownLoad(14, kPlantOptionQuelite);
    toDownLoad(13, kPlantOptionCrops1);
    toDownLoad(12, kPlantOptionFlower1);
    toDownLoad(11, kPlantOptionFruit1);
    toDownLoad(10, kPlantOptionVegetable1);
    data->downLoadSound(5, 1);
    data->startDownLoad();
}

void MenuLayer::toDownLoad(int tag, PlantOption firstSeries) {
    const PlantCategory* category = findPlantCategory(tag);
    if (!category) {
        engine::log("MenuLayer::toDownLoad: no category %d", tag);
        return;
    }
    const std::string savePath = DataCenter::shareInstance()->getSavePath();
    std::vector<PackRequest> missing;
    for (int k = 0; k < category->count; ++k) {
        if (checkIsExitPlantImage(tag, k, firstSeries)) continue;
        const PlantOption series = k < category->firstSeriesCount ? firstSeries : category->secondSeries;
        missing.push_back(
            picturePack(savePath + getLoadImageName(tag, k, firstSeries), series, getPlantName(tag, k)));
    }
    // From the last plant to the first, so the first is served first.
    for (auto pack = missing.rbegin(); pack != missing.rend(); ++pack)
        DataCenter::shareInstance()->download(pack->address, pack->path, true, pack->text.c_str());
}

void MenuLayer::toOneDownLoad(int index, int) {
    DataCenter* data = DataCenter::shareInstance();
    const PlantOption series = AppPreference::shareInstance()->currentOption;
    const PackRequest pack = picturePack(data->getSavePath() + getLoadImageName(shownCategory, index, series),
                                         series, getPlantName(shownCategory, index));
    data->download(pack.address, pack.path, true, pack.text.c_str());
    data->startDownLoad();
    openDownloadOverlay();
}

engine::Node* MenuLayer::showDownloadOverlay(engine::Node* screen, NormalDelegate* delegate) {
    if (!screen) return nullptr;
    screen->removeChildByTag(kDownloadLayerTag);
    DownloadOverlay* overlay = DownloadOverlay::create(delegate);
    if (!overlay) {
        engine::log("MenuLayer: the download overlay could not be built");
        if (delegate) delegate->normalDelegateCall(nullptr);
        return nullptr;
    }
    screen->addChild(overlay, 10, kDownloadLayerTag);
    return overlay;
}

bool MenuLayer::closeDownloadOverlay(engine::Node* screen, NormalDelegate* delegate) {
    engine::Node* overlay = screen ? screen->getChildByTag(kDownloadLayerTag) : nullptr;
    if (!overlay) return false;
    screen->removeChild(overlay, true);
    if (delegate) delegate->normalDelegateCall(nullptr);
    return true;
}
