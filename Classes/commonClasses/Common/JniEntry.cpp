// The native entry points the Java host calls, with the exact names it looks up.
#include "engine/log.h"
#include "engine/notification_center.h"
#include "engine/value.h"
#include "host/jni_entry.h"

extern "C" void Java_com_zelkin_Florimo_JniTestHelper_setPackageName(JNIEnv*, jobject, jstring name) {
    engine::log("==>JNILAYER_H packageName:%s", name ? name : "");
}

// Runs the screens' key handlers at once, so the host calls it on the engine's main thread.
extern "C" void Java_com_zelkin_Florimo_JniTestHelper_toControl(JNIEnv*, jobject, jint key) {
    engine::log("==>JNILAYER_H btValue:%d", int(key));
    engine::RefPtr<engine::Integer> value(engine::Integer::create(int(key)));
    engine::NotificationCenter::shared()->postNotification("controlNotity", value.get());
}
