// The home screen as a stand-in: the background, one button per category where the real
// buttons stand, the music, and the double Back press that ends the app.
#include "menu/HomeLayer.h"

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/sprite.h"
#include "host/bridge.h"
#include "screens/ButtonItem.h"

namespace {
constexpr const char* kFont = "Thonburi";
constexpr int kMenuTag = 22;
constexpr float kExitWindowSeconds = 2.0f;

struct CategoryButton {
    int tag;
    PlantOption series;
    const char* picture;
    const char* chinese;
    const char* english;
    float left, top;  // top-left corner
};

// clang-format off
constexpr CategoryButton kCategoryButtons[] = {
    // tag  series                  picture                               Chinese   English       top-left corner
    {17,    kPlantOptionVegetable1, "Images/common/home/shucai.png",    "蔬菜",   "Vegetables", 571.33f, 408.33f},
    {18,    kPlantOptionFruit1,     "Images/common/home/shuiguo.png",   "水果",   "Fruits",     348.0f,  403.67f},
    {19,    kPlantOptionQuelite,    "Images/common/home/tiaoliao.png",  "调味品", "Seasonings", 452.67f, 265.33f},
    {20,    kPlantOptionFlower1,    "Images/common/home/xianhua.png",   "鲜花",   "Flowers",    190.67f, 285.67f},
    {21,    kPlantOptionCrops1,     "Images/common/home/zhuangjia.png", "庄稼",   "Crops",      714.33f, 285.67f},
};
constexpr const char* kBackgrounds[] = {
    "Images/common/home/shouye_01.png", "Images/common/home/shouye_02.png",
    "Images/common/home/shouye_03.png", "Images/common/home/shouye_04.png",
};
// clang-format on
}  // namespace

HomeLayer* HomeLayer::create() {
    return engine::createWithInit<HomeLayer>();
}

bool HomeLayer::init() {
    if (!SceneScaleLayer::init()) return false;
    setKeypadEnabled(true);
    exitArmed = false;

    // Under the four background pieces, so the stand-in reads without pictures too.
    addChild(engine::LayerColor::create({150, 210, 245, 255}, kDesignWidth, kDesignHeight), -2);
    for (int i = 0; i < 4; ++i) {
        engine::Sprite* piece = engine::Sprite::create(kBackgrounds[i]);
        piece->setAnchorPoint({0, 1});
        piece->setPosition(640.0f * float(i % 2), i < 2 ? 720.0f : 360.0f);
        addChild(piece, -1);
    }

    const bool chinese = DataCenter::shareInstance()->language == 1;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    for (const CategoryButton& b : kCategoryButtons) {
        auto callback = [this](engine::Node* sender) { onButtonClick(sender); };
        engine::MenuItem* item = nullptr;
        if (engine::FileUtils::shared()->isFileReadable(b.picture)) {
            item = ButtonItem::itemFromNormalImage(b.picture, kResourceTypeFile, callback);
        } else {
            // Without the kit's pictures the category names stand in for the buttons.
            engine::Label* label = engine::Label::create(chinese ? b.chinese : b.english, kFont, 44);
            label->setColor({70, 40, 10});
            item = engine::MenuItemLabel::create(label, callback);
        }
        const engine::Size size = item->getContentSize();
        item->setPosition(b.left + size.width / 2, b.top - size.height / 2);
        menu->addChild(item, 0, b.tag);
    }
    addChild(menu, 0, kMenuTag);

    AudioManager::shareInstance()->playBackgroundMusic("bg.mp3", true);
    return true;
}

void HomeLayer::onButtonClick(engine::Node* item) {
    const int tag = item ? item->getTag() : -1;
    AppPreference* preference = AppPreference::shareInstance();
    for (const CategoryButton& b : kCategoryButtons)
        if (b.tag == tag) preference->currentOption = b.series;
    AudioManager::shareInstance()->pauseBackgroundMusic();
    preference->setLoadSceneType(kSceneTypeMainMenu);
    AppManager::shareInstance()->runSceneWithId(kSceneTypeLoading);
}

void HomeLayer::onClick() {
    engine::Node* menu = getChildByTag(kMenuTag);
    onButtonClick(menu ? menu->getChildByTag(17) : nullptr);
}

void HomeLayer::setExitValue() {
    exitArmed = false;
}

void HomeLayer::keyBackClicked() {
    if (exitArmed) {
        Layer::keyBackClicked();
        engine::Director::shared()->end();
        if (!host::Bridge::shared().callStatic(host::kHostClass, "toExit", host::kSigVoidToVoid))
            engine::log("HomeLayer: the host has no toExit");
        return;
    }
    exitArmed = true;
    DataCenter::shareInstance()->callJni("showTost", "再按一次退出!");
    scheduleOnce([this](float) { setExitValue(); }, "setExitValue", kExitWindowSeconds);
}
