// The native entry points the Java host calls, with the exact exported names it looks for.
// Callers in the program pass a null environment and object: the key entry reads only the key.
// The desktop program defines them with these stand-in types (native_entry.cpp beside this file);
// libflorimo.so defines the same symbols with the JDK's types (app/jni/jni_entry.cpp).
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
