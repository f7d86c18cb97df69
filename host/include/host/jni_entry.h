// The native entry points the Java host calls, with the exact exported names it looks for.
// Callers in the program pass a null environment and object: the key entry reads only the key.
// The desktop build defines them with these stand-in types (host/desktop/native_entry.cpp); the
// JNI bridge (host/jni/) defines the same symbols with the JDK's types in libflorimo.so.
#pragma once

#include <cstdint>

struct FlorimoJniEnv;  // opaque stand-ins for the Java bridge's types
using JNIEnv = FlorimoJniEnv;
using jobject = void*;
using jstring = const char*;  // desktop only: a UTF-8 text
using jint = int32_t;

extern "C" {
void Java_com_zelkin_Florimo_JniTestHelper_setPackageName(JNIEnv* env, jobject object, jstring name);
void Java_com_zelkin_Florimo_JniTestHelper_toControl(JNIEnv* env, jobject object, jint key);
}
