// What libflorimo.so exports to a Java host: JNI_OnLoad, the two native entry points of the host
// class, and the launcher's entry that runs the whole program on the calling thread.
#include <jni.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

#include "commonClasses/Common/JniEntry.h"
#include "engine/log.h"
#include "host/bridge.h"
#include "jni_host.h"
#include "program.h"

namespace {

constexpr const char* kHostClassName = "com/zelkin/Florimo/JniTestHelper";
std::atomic<bool> gameRunning{false};

}  // namespace

extern "C" JNIEXPORT jint JNI_OnLoad(JavaVM* vm, void*) {
    void* raw = nullptr;
    if (vm->GetEnv(&raw, JNI_VERSION_1_6) != JNI_OK) return JNI_ERR;
    auto* env = static_cast<JNIEnv*>(raw);
    // Found here, on the thread that loads the library: only it sees the app's class loader.
    jclass hostClass = env->FindClass(kHostClassName);
    if (!hostClass)
        host::jni::clearException(env, std::string("host class ") + kHostClassName + " not found");
    host::Bridge::shared().setSource(
        std::make_shared<host::jni::JniHost>(vm, env, hostClass, kHostClassName));
    if (hostClass) env->DeleteLocalRef(hostClass);
    return JNI_VERSION_1_6;
}

extern "C" JNIEXPORT void JNI_OnUnload(JavaVM*, void*) {
    host::Bridge::shared().setSource(nullptr);
}

extern "C" JNIEXPORT void JNICALL Java_com_zelkin_Florimo_JniTestHelper_setPackageName(JNIEnv* env, jobject,
                                                                                       jstring name) {
    receiveHostPackageName(host::jni::toUtf8(env, name).value_or(""));
}

// The program's own input calls this with a null environment; only the key is read.
extern "C" JNIEXPORT void JNICALL Java_com_zelkin_Florimo_JniTestHelper_toControl(JNIEnv*, jobject,
                                                                                  jint key) {
    receiveHostControlKey(int(key));
}

// Runs the program as its command line would (the arguments after the program's name) and
// returns its exit code once it ends. One game at a time: the engine and the game are singletons.
extern "C" JNIEXPORT jint JNICALL Java_com_zelkin_Florimo_Launcher_runGame(JNIEnv* env, jclass,
                                                                           jobjectArray arguments) {
    std::vector<std::string> words{"florimo"};
    const jsize count = arguments ? env->GetArrayLength(arguments) : 0;
    for (jsize i = 0; i < count; ++i) {
        auto word = static_cast<jstring>(env->GetObjectArrayElement(arguments, i));
        if (host::jni::clearException(env, "reading the launcher's arguments")) return 2;
        words.push_back(host::jni::toUtf8(env, word).value_or(""));
        if (word) env->DeleteLocalRef(word);
    }
    if (gameRunning.exchange(true)) {
        engine::log("jni: runGame refused: a game is already running in this process");
        return 2;
    }
    std::vector<const char*> argv;
    for (const std::string& w : words) argv.push_back(w.c_str());
    int code = 70;
    try {
        code = app::runProgram(int(argv.size()), argv.data());
    } catch (const std::exception& e) {
        // Nothing may unwind into the VM.
        engine::log("jni: the game stopped on an exception: %s", e.what());
    } catch (...) {
        engine::log("jni: the game stopped on an unknown exception");
    }
    gameRunning = false;
    return code;
}
