/*
 * Logs what the host sends and turns each remote key into a notification, posted at once on the
 * main thread and queued for it from any other.
 */
#include "commonClasses/Common/JniEntry.h"

#include "commonClasses/Common/GameTypes.h"
#include "engine/director.h"
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/value.h"

namespace {

void postControlKey(int key) {
    // The reference held here keeps the value alive for the whole post.
    engine::RefPtr<engine::Integer> value(engine::Integer::create(key));
    engine::NotificationCenter::shared()->postNotification(kControlNotification, value.get());
}

}  // namespace

void receiveHostPackageName(const std::string& name) {
    engine::log("==>JNILAYER_H packageName:%s", name.c_str());
}

void receiveHostControlKey(int key) {
    engine::log("==>JNILAYER_H btValue:%d", key);
    engine::Director* director = engine::Director::shared();
    if (director->isMainThread()) {
        postControlKey(key);
        return;
    }
    // The screens and the notification centre belong to the main thread.
    engine::log("remote key %d handed over to the main thread", key);
    // Captures the key by value, because this call returns before the queued lambda runs.
    director->runOnMainThread([key] { postControlKey(key); });
}
