// The desktop program's native entry points: the same exported names as the JNI bridge's, with
// stand-in types, so input and scripts reach the game through the door a Java host uses.
#include "desktop/native_entry.h"
#include "commonClasses/Common/JniEntry.h"

extern "C" void Java_com_zelkin_Florimo_JniTestHelper_setPackageName(JNIEnv*, jobject, jstring name) {
    receiveHostPackageName(name ? name : "");
}

extern "C" void Java_com_zelkin_Florimo_JniTestHelper_toControl(JNIEnv*, jobject, jint key) {
    receiveHostControlKey(int(key));
}
