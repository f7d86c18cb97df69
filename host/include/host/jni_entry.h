// The native entry points the Java host calls, with the exact exported names it looks for.
// On the desktop there is no Java VM: the environment and object pointers are unused and null.
#pragma once

#include <cstdint>

struct FlorimoJniEnv;  // opaque stand-ins for the Java bridge's types
using JNIEnv = FlorimoJniEnv;
using jobject = void*;
using jstring = const char*;
using jint = int32_t;

extern "C" {
void Java_com_zelkin_Florimo_JniTestHelper_setPackageName(JNIEnv* env, jobject object, jstring name);
void Java_com_zelkin_Florimo_JniTestHelper_toControl(JNIEnv* env, jobject object, jint key);
}
