/*
 * Builds a modal box that lasts until it is confirmed once. init registers for the remote's keys
 * and lays a full-screen menu button beneath the box picture; a touch on that button and the OK
 * key both end in itemBtHandler, which notifies the delegate and then detaches the layer. The
 * destructor removes the observer, whose lambda holds a bare this.
 */
#include "screens/MessageBoxLayer.h"

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/GameTypes.h"
#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/menu.h"
#include "engine/notification_center.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "screens/ControlDelegate.h"
#include "screens/PlantInfo.h"

namespace {
constexpr const char* kBoxPicture = "Images/common/home/shouye_kuang.png";
// English only; the Chinese box greets in both languages and stands in when this one is missing.
constexpr const char* kEnglishBoxPicture = "Images/common/home/shouye_kuang_en.png";
constexpr const char* kHandFrame = "Images/common/home/m_shou.png";
constexpr const char* kHandPicture = "Images/common/home/shou.png";
constexpr engine::Color4B kBackdrop{0, 0, 0, 125};
}  // namespace

MessageBoxLayer* MessageBoxLayer::create() {
    return engine::createWithInit<MessageBoxLayer>();
}

MessageBoxLayer::~MessageBoxLayer() {
    delegate = nullptr;
    engine::NotificationCenter::shared()->removeObserver(this, kControlNotification);
}

bool MessageBoxLayer::init() {
    if (!Layer::init()) return false;
    engine::NotificationCenter::shared()->addObserver(this, kControlNotification,
                                                      [this](engine::Ref* key) { controlBtResponse(key); });

    // A dimmed backdrop over the whole design space is the one button: a touch anywhere closes.
    engine::LayerColor* normal = engine::LayerColor::create(kBackdrop, kDesignWidth, kDesignHeight);
    // A second node of the same colour serves as the pressed state, so a touch shows no change in
    // the dimming.
    engine::LayerColor* pressed = engine::LayerColor::create(kBackdrop, kDesignWidth, kDesignHeight);
    engine::MenuItemSprite* backdrop =
        engine::MenuItemSprite::create(normal, pressed, [this](engine::Node* item) { itemBtHandler(item); });
    // The anchor is the top-left corner and y grows upward, so placing it at (0, kDesignHeight)
    // covers y from kDesignHeight down to 0.
    backdrop->setAnchorPoint({0, 1});
    backdrop->setPosition(0, kDesignHeight);
    engine::Menu* menu = engine::Menu::create({backdrop});
    menu->setPosition(0, 0);
    addChild(menu);

    const bool english = DataCenter::shareInstance()->language == 0 &&
                         engine::FileUtils::shared()->isFileReadable(kEnglishBoxPicture);
    engine::Sprite* box = engine::Sprite::create(english ? kEnglishBoxPicture : kBoxPicture);
    box->setAnchorPoint({0, 1});
    box->setPosition(229, 562);
    addChild(box);

    // All four links are -1: the hand only points at the box, and no arrow key is handled here.
    PlantInfo* hand = PlantInfo::create(-1, -1, -1, -1, kPlantOptionQuelite, PlantType(0));
    if (hand) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::shared();
        // The cached frame comes first, the single file second; with neither, the hand is still
        // added but has no picture.
        if (frames->hasSpriteFrame(kHandFrame))
            hand->setSpriteFrame(frames->spriteFrameByName(kHandFrame));
        else if (engine::Texture2D* texture = engine::TextureCache::shared()->addImage(kHandPicture))
            hand->setTexture(texture);
        hand->setAnchorPoint({0, 1});
        hand->setPosition(707, 251);
        hand->setVisible(true);
        addChild(hand, 10);
    }
    return true;
}

void MessageBoxLayer::itemBtHandler(engine::Node*) {
    // The delegate is called while the box is still attached to its parent.
    if (delegate) delegate->onClick();
    // The box may be closed from its own button or key handler: stay alive until the frame ends.
    holdUntilFrameEnd();
    removeFromParentAndCleanup(true);
}

void MessageBoxLayer::controlBtResponse(engine::Ref* keyObject) {
    // itemBtHandler never reads its argument, so the key path can pass null.
    if (controlKeyOf(keyObject) == kControlKeyConfirm) itemBtHandler(nullptr);
}
