/*
 * Shows a box with the download's name and percentage over a screen and polls DataCenter once a
 * second for both. The back button, the remote's confirm key and the end of loading all lead to
 * itemBtHandler(), which tells the delegate and removes the overlay. A screen can also take the
 * overlay down itself with closeOver(). The fixed tag lets showOver() and closeOver() find an
 * overlay already on the screen, so showOver() leaves one at most.
 */
#include "download/overlay/DownloadLayer.h"

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/GameTypes.h"
#include "commonClasses/Common/UserTexts.h"
#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/label.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "screens/ButtonItem.h"
#include "screens/ControlDelegate.h"
#include "screens/PlantInfo.h"

namespace {
constexpr const char* kPromptBox = "Images/common/MainMenu/tishikuang.png";
constexpr const char* kBackButton = "Images/common/MainMenu/backdownLoad_1.png";
// English only; the button above names both languages and stands in when this one is missing.
constexpr const char* kEnglishBackButton = "Images/common/MainMenu/backdownLoad_1_en.png";
constexpr const char* kHandFrame = "Images/common/home/m_shou.png";
constexpr const char* kHandFile = "Images/common/home/shou.png";
constexpr const char* kFont = "Thonburi";
constexpr float kFontSize = 48;
constexpr engine::Color3B kTextColor{157, 72, 21};
constexpr const char* kPollKey = "onProgress";
constexpr float kPollSeconds = 1.0f;
// The English picture needs both language 0 and a readable file; otherwise the common one is used.
const char* backButtonPicture() {
    const bool english = DataCenter::shareInstance()->language == 0 &&
                         engine::FileUtils::shared()->isFileReadable(kEnglishBackButton);
    return english ? kEnglishBackButton : kBackButton;
}
}  // namespace

DownloadLayer* DownloadLayer::create() {
    return engine::createWithInit<DownloadLayer>();
}

DownloadLayer::~DownloadLayer() {
    // The observer's callback captures `this`, so it must be gone before the object is.
    engine::NotificationCenter::shared()->removeObserver(this, kControlNotification);
    delegate = nullptr;
}

bool DownloadLayer::init() {
    if (!Layer::init()) return false;
    setContentSize(engine::Size(kDesignWidth, kDesignHeight));

    addTouchShield();

    engine::Sprite* box = engine::Sprite::create(kPromptBox);
    box->setAnchorPoint({0, 1});
    box->setPosition(396, 496);
    addChild(box, 0);

    textLabel = engine::Label::create(statusText(), kFont, kFontSize);
    textLabel->setHorizontalAlignment(engine::TextHAlignment::Center);
    textLabel->setColor(kTextColor);
    textLabel->setPosition(640, 360);
    addChild(textLabel, 10);

    engine::MenuItem* back = ButtonItem::itemFromNormalImage(backButtonPicture(), kResourceTypeFile, this,
                                                             &DownloadLayer::itemBtHandler);
    back->setTag(kBackButtonTag);
    back->setAnchorPoint({0, 1});
    back->setPosition(546, 279);
    backButton = back;
    engine::Menu* menu = engine::Menu::create({back});
    menu->setPosition(0, 0);
    addChild(menu, 0);

    addHand();
    // The host's toasts stay off the box and its button, which a child must see and reach.
    engine::Director::shared()->keepOverlayClearOf(box);
    engine::Director::shared()->keepOverlayClearOf(back);
    // The 0 is a filler: onProgress() ignores its argument and reads the state from DataCenter, as
    // statusText() does for the first text.
    schedule([this](float) { onProgress(0); }, kPollKey, kPollSeconds);
    engine::NotificationCenter::shared()->addObserver(this, kControlNotification,
                                                      [this](engine::Ref* key) { controlBtResponse(key); });
    return true;
}

// An empty item over the whole design space takes every touch the back button leaves: its menu
// enters (and so registers) before the button's, and both before the screen's later ones.
void DownloadLayer::addTouchShield() {
    engine::MenuItem* shield = engine::MenuItem::create();
    shield->setAnchorPoint({0, 0});
    shield->setContentSize(engine::Size(kDesignWidth, kDesignHeight));
    shield->setPosition(0, 0);
    engine::Menu* menu = engine::Menu::create({shield});
    menu->setPosition(0, 0);
    addChild(menu, -1);
}

void DownloadLayer::addHand() {
    const FocusPoint point{engine::kNodeTagInvalid, {730, 245}, -1, -1, -1, -1};
    // Without a hand from addFocusPoint() the overlay simply goes without one.
    if (PlantInfo* hand = addFocusPoint(this, point, kHandFrame, kHandFile)) hand->setVisible(true);
}

std::string DownloadLayer::statusText() {
    DataCenter* data = DataCenter::shareInstance();
    const std::string name = data->getNameOfLoad();
    const int percent = data->getPercent();
    return userText::downloadStatus(name, percent);
}

void DownloadLayer::onProgress(int) {
    textLabel->setString(statusText());
    textLabel->setColor(kTextColor);
    // Tested after the label was refreshed, so the text also follows the last state before the
    // overlay closes.
    if (DataCenter::shareInstance()->getIsLoading()) return;
    unschedule(kPollKey);
    // Must stay the last step: the handler may release the last reference to this overlay.
    itemBtHandler(nullptr);
}

void DownloadLayer::itemBtHandler(engine::Node*) {
    engine::RefPtr<DownloadLayer> keep(this);  // the parent may hold the last reference
    NormalDelegate* screen = delegate;
    // Cleared before the call, so if the delegate's answer leads back into this handler, it is not
    // told a second time.
    delegate = nullptr;
    if (screen) screen->normalDelegateCall(nullptr);
    removeFromParentAndCleanup(true);
}

void DownloadLayer::controlBtResponse(engine::Ref* keyObject) {
    // Other keys do nothing here.
    if (controlKeyOf(keyObject) == kControlKeyConfirm) itemBtHandler(nullptr);
}

DownloadLayer* DownloadLayer::showOver(engine::Node* screen, NormalDelegate* delegate) {
    if (!screen) return nullptr;
    // An overlay already there is replaced without its delegate being told, since only
    // itemBtHandler() calls the stored one.
    screen->removeChildByTag(kTag);
    DownloadLayer* overlay = create();
    if (!overlay) {
        engine::log("DownloadLayer: the download overlay could not be built");
        // The delegate hears the same call as after a normal close, so a screen waiting for the
        // overlay to end is not left waiting.
        if (delegate) delegate->normalDelegateCall(nullptr);
        return nullptr;
    }
    overlay->setDelegate(delegate);
    screen->addChild(overlay, kZOrder, kTag);
    return overlay;
}

// The remote and the hand are dealt with before the overlay is built, so both changes stand even
// when showOver() returns null. The delegate call is then the screen's cue that no overlay is up.
DownloadLayer* DownloadLayer::openOver(engine::Node* screen, NormalDelegate* delegate, PlantInfo* hand) {
    stopListeningToRemote(screen);
    if (hand) hand->setVisible(false);
    return showOver(screen, delegate);
}

bool DownloadLayer::closeOver(engine::Node* screen, NormalDelegate* delegate) {
    engine::Node* overlay = screen ? screen->getChildByTag(kTag) : nullptr;
    if (!overlay) return false;
    // Removed before the delegate is told, so a delegate that looks for the overlay or opens a new
    // one does not meet the old one.
    screen->removeChild(overlay, true);
    // The delegate told is the one passed in; the one stored in the overlay is not called on this
    // path. With no overlay up, nobody is told and the result is false.
    if (delegate) delegate->normalDelegateCall(nullptr);
    return true;
}
