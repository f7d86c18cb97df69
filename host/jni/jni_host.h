// The host interface over JNI: the static methods of a Java host class, looked up by name and
// signature at every call, as the desktop host's registered functions are.
//
// Every call runs on whatever thread asks: a thread the VM does not know is attached for the call
// and detached after. A method that is missing, or that throws, leaves no exception pending: the
// exception is logged and cleared. Every local reference a call makes is deleted before it returns.
#pragma once

#include <jni.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "host/bridge.h"

namespace host::jni {

// The calling thread's environment, attached for this scope when it was not.
class ScopedEnv final {
  public:
    explicit ScopedEnv(JavaVM* vm);
    ~ScopedEnv();  // detaches what it attached
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;
    JNIEnv* get() const { return env_; }  // null when the VM refused

  private:
    JavaVM* vm_;
    JNIEnv* env_ = nullptr;
    bool attached_ = false;
};

// A Java string as UTF-8 (through UTF-16, never modified UTF-8); nullopt for null.
std::optional<std::string> toUtf8(JNIEnv* env, jstring text);
// A new local Java string holding the UTF-8 text (invalid bytes become U+FFFD); null when the VM
// cannot make it (its exception is cleared and logged).
jstring newJavaString(JNIEnv* env, std::string_view text);
// When an exception is pending: clears it, logs "jni: <what>: <exception>" and returns true.
bool clearException(JNIEnv* env, const std::string& what);

class JniHost final : public StaticMethodSource {
  public:
    // `hostClass` may be a local reference or null (a host without its class: nothing is found);
    // `className` in JNI form ("com/zelkin/Florimo/JniTestHelper").
    JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass, std::string className);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    bool hasStaticMethod(const std::string& cls, const std::string& name,
                         const std::string& signature) override;
    std::optional<Value> callStaticMethod(const std::string& cls, const std::string& name,
                                          const std::string& signature,
                                          const std::vector<Value>& args) override;

  private:
    jmethodID findMethod(JNIEnv* env, const std::string& cls, const std::string& name,
                         const std::string& signature) const;

    JavaVM* vm_;
    jclass class_ = nullptr;  // global reference: native threads cannot find app classes by name
    std::string className_;
};

}  // namespace host::jni
