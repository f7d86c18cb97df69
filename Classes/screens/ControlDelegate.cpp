/*
 * Turns the remote control's key notifications into calls on a delegate. The notification's object
 * is decoded to a key code, the code picks one operation, and the observer, registered under the
 * caller's target, carries keys to the delegate until that target is removed.
 */
#include "screens/ControlDelegate.h"

#include "commonClasses/Common/GameTypes.h"
#include "engine/notification_center.h"
#include "engine/value.h"

int controlKeyOf(engine::Ref* keyObject) {
    const auto* key = dynamic_cast<engine::Integer*>(keyObject);
    return key ? key->getValue() : -1;
}

bool dispatchControlKey(ControlDelegate& delegate, engine::Ref* keyObject) {
    switch (controlKeyOf(keyObject)) {
        case kControlKeyUp:
            delegate.toUp();
            return true;
        case kControlKeyDown:
            delegate.toDown();
            return true;
        case kControlKeyLeft:
            delegate.toLetf();
            return true;
        case kControlKeyRight:
            delegate.toRight();
            return true;
        case kControlKeyConfirm:
            delegate.toConfirm();
            return true;
        case kControlKeyMenu:
            // The two interfaces are unrelated, so the object's runtime type decides; a delegate
            // without toMenu reports the key as not dispatched.
            if (auto* menu = dynamic_cast<MenuKeyDelegate*>(&delegate)) {
                menu->toMenu();
                return true;
            }
            return false;
        default:
            return false;
    }
}

void listenToRemote(const void* target, ControlDelegate& delegate) {
    // The lambda keeps a bare pointer: the delegate must outlive the registration, which ends by
    // stopListeningToRemote with the same target.
    ControlDelegate* receiver = &delegate;
    engine::NotificationCenter::shared()->addObserver(
        target, kControlNotification, [receiver](engine::Ref* key) { dispatchControlKey(*receiver, key); });
}

void stopListeningToRemote(const void* target) {
    engine::NotificationCenter::shared()->removeObserver(target, kControlNotification);
}

bool isListeningToRemote(const void* target) {
    return engine::NotificationCenter::shared()->hasObserver(target, kControlNotification);
}
