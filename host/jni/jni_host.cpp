/*
 * Calls static methods of one Java class over JNI and converts arguments and results between Value
 * and Java types. callStaticMethod gets an environment for the thread, parses the signature, looks
 * the method up, converts the arguments and then calls it; nullopt means a step before the call
 * failed. The signature text serves twice: the VM uses it to find the method, and parseSignature
 * uses it to choose the conversions. The class reference and class name are set in the constructor
 * and only read afterwards, while environments and local references last for one call.
 */
#include "jni_host.h"

#include <algorithm>
#include <utility>

#include "engine/log.h"
#include "host/utf.h"

namespace host::jni {
namespace {

constexpr jint kVersion = JNI_VERSION_1_6;
constexpr std::string_view kStringType = "Ljava/lang/String;";

enum class Type { Int, String, Void, Unsupported };

struct Signature {
    std::vector<Type> parameters;
    Type result = Type::Unsupported;
};

// The types the host table uses: int and String parameters; int, String or void results.
std::optional<Signature> parseSignature(std::string_view text) {
    if (text.empty() || text.front() != '(') return std::nullopt;
    Signature signature;
    std::size_t i = 1;
    // Reads one type at i and steps past it; on failure i stays where it was. Void is accepted
    // here because parameters and result share this reader, so the parameter loop has to refuse
    // it.
    const auto next = [&](Type& type) {
        if (i < text.size() && text[i] == 'I') {
            type = Type::Int;
            ++i;
        } else if (text.substr(i, kStringType.size()) == kStringType) {
            type = Type::String;
            i += kStringType.size();
        } else if (i < text.size() && text[i] == 'V') {
            type = Type::Void;
            ++i;
        } else {
            return false;
        }
        return true;
    };
    // For "(ILjava/lang/String;)V" i goes from 1 to 2 after the int and to 20 after the 18
    // characters of the String type, where the closing bracket ends the loop.
    while (i < text.size() && text[i] != ')') {
        Type type = Type::Unsupported;
        if (!next(type) || type == Type::Void) return std::nullopt;
        signature.parameters.push_back(type);
    }
    if (i >= text.size()) return std::nullopt;
    ++i;
    // The result must be the last thing in the text: "()VI" is refused because i is 3 after the V
    // and the size is 4.
    if (!next(signature.result) || i != text.size()) return std::nullopt;
    return signature;
}

// Bridge class names may be written with dots ("com.zelkin.Florimo/JniTestHelper").
std::string jniClassName(std::string name) {
    std::replace(name.begin(), name.end(), '.', '/');
    return name;
}

// Deletes the local references a call made, whatever way it leaves.
class LocalRefs final {
  public:
    explicit LocalRefs(JNIEnv* env) : env_(env) {}
    ~LocalRefs() {
        for (jobject ref : refs_)
            if (ref) env_->DeleteLocalRef(ref);
    }
    LocalRefs(const LocalRefs&) = delete;
    LocalRefs& operator=(const LocalRefs&) = delete;
    // Null may be kept too, since the destructor skips it. The returned reference is valid only as
    // long as this object lives.
    template <class T>
    T keep(T ref) {
        refs_.push_back(ref);
        return ref;
    }

  private:
    JNIEnv* env_;
    std::vector<jobject> refs_;
};

}  // namespace

ScopedEnv::ScopedEnv(JavaVM* vm) : vm_(vm) {
    if (!vm_) return;
    void* env = nullptr;
    const jint state = vm_->GetEnv(&env, kVersion);
    if (state == JNI_OK) {
        env_ = static_cast<JNIEnv*>(env);
        return;
    }
    // Only a detached thread can be helped by attaching. Any other state leaves env_ null, which
    // callers must check through get().
    if (state != JNI_EDETACHED) {
        engine::log("jni: the VM gives no environment (error %d)", int(state));
        return;
    }
    JavaVMAttachArgs args{kVersion, const_cast<char*>("florimo-native"), nullptr};
    if (vm_->AttachCurrentThread(&env, &args) != JNI_OK) {
        engine::log("jni: this thread could not be attached to the VM");
        return;
    }
    env_ = static_cast<JNIEnv*>(env);
    // Set only when this object did the attaching. A nested ScopedEnv gets JNI_OK above and leaves
    // the flag false, so its end does not detach the thread under the outer one.
    attached_ = true;
}

ScopedEnv::~ScopedEnv() {
    if (attached_) vm_->DetachCurrentThread();
}

std::optional<std::string> toUtf8(JNIEnv* env, jstring text) {
    if (!env || !text) return std::nullopt;
    const jsize length = env->GetStringLength(text);
    const jchar* chars = env->GetStringChars(text, nullptr);
    if (!chars) {
        clearException(env, "reading a string");
        return std::nullopt;
    }
    // The units are copied before the release, because chars may not be read after it. The length
    // is passed explicitly since GetStringChars promises no terminator.
    std::u16string units(reinterpret_cast<const char16_t*>(chars), std::size_t(length));
    env->ReleaseStringChars(text, chars);
    return utf16ToUtf8(units);
}

jstring newJavaString(JNIEnv* env, std::string_view text) {
    const std::u16string units = utf8ToUtf16(text);
    jstring result = env->NewString(reinterpret_cast<const jchar*>(units.data()), jsize(units.size()));
    if (!result) clearException(env, "making a string");
    return result;
}

// Must follow JNI calls that can throw, because most JNI functions may not be called while an
// exception is pending.
bool clearException(JNIEnv* env, const std::string& what) {
    if (!env->ExceptionCheck()) return false;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before the description is fetched: FindClass, GetMethodID and CallObjectMethod below
    // need a state without a pending exception. The thrown object stays reachable through its
    // local reference.
    env->ExceptionClear();
    std::string description = "(no description)";
    if (thrown) {
        jclass objectClass = env->FindClass("java/lang/Object");
        jmethodID toString =
            objectClass ? env->GetMethodID(objectClass, "toString", "()Ljava/lang/String;") : nullptr;
        jstring text = toString ? static_cast<jstring>(env->CallObjectMethod(thrown, toString)) : nullptr;
        // Describing the exception may throw in turn; that one is dropped.
        if (env->ExceptionCheck()) env->ExceptionClear();
        // A null text, from a failed lookup or a toString that threw, gives nullopt here and the
        // default description stays.
        if (std::optional<std::string> utf8 = toUtf8(env, text)) description = std::move(*utf8);
        if (text) env->DeleteLocalRef(text);
        if (objectClass) env->DeleteLocalRef(objectClass);
        env->DeleteLocalRef(thrown);
    }
    engine::log("jni: %s: %s", what.c_str(), description.c_str());
    return true;
}

JniHost::JniHost(JavaVM* vm, JNIEnv* env, jclass hostClass, std::string className)
    : vm_(vm), className_(std::move(className)) {
    // The global reference is a separate one, so the caller still owns hostClass and may delete it
    // once the constructor returns.
    if (env && hostClass) class_ = static_cast<jclass>(env->NewGlobalRef(hostClass));
    if (!class_) engine::log("jni: no host class %s: every host call answers not found", className_.c_str());
}

JniHost::~JniHost() {
    // Without attaching: at process exit the VM may be going away and refuse new threads.
    void* env = nullptr;
    if (class_ && vm_->GetEnv(&env, kVersion) == JNI_OK) static_cast<JNIEnv*>(env)->DeleteGlobalRef(class_);
}

jmethodID JniHost::findMethod(JNIEnv* env, const std::string& cls, const std::string& name,
                              const std::string& signature) const {
    // className_ is compared in slash form, so only the argument is converted:
    // "com.zelkin.Florimo/JniTestHelper" becomes "com/zelkin/Florimo/JniTestHelper". A different
    // class is answered without asking the VM.
    if (!class_ || jniClassName(cls) != className_) return nullptr;
    jmethodID method = env->GetStaticMethodID(class_, name.c_str(), signature.c_str());
    // A failed GetStaticMethodID leaves an exception such as NoSuchMethodError pending, which has
    // to be cleared before the thread makes further JNI calls.
    if (!method) clearException(env, "no static " + name + signature + " on " + className_);
    return method;
}

bool JniHost::hasStaticMethod(const std::string& cls, const std::string& name, const std::string& signature) {
    ScopedEnv env(vm_);
    return env.get() && findMethod(env.get(), cls, name, signature) != nullptr;
}

std::optional<Value> JniHost::callStaticMethod(const std::string& cls, const std::string& name,
                                               const std::string& signature, const std::vector<Value>& args) {
    ScopedEnv scoped(vm_);
    JNIEnv* env = scoped.get();
    if (!env) return std::nullopt;
    const std::optional<Signature> parsed = parseSignature(signature);
    if (!parsed) {
        engine::log("jni: signature %s of %s is not one the host table uses", signature.c_str(),
                    name.c_str());
        return std::nullopt;
    }
    const jmethodID method = findMethod(env, cls, name, signature);
    if (!method) return std::nullopt;

    // Declared after scoped and therefore destroyed before it: the references are deleted while
    // the thread is still attached and env is valid.
    LocalRefs refs(env);
    std::vector<jvalue> values(parsed->parameters.size());
    // The signature decides how many values are passed, not args: extra arguments are ignored. An
    // argument of the wrong type becomes 0 for an int parameter and null for a String.
    for (std::size_t i = 0; i < values.size(); ++i) {
        const Value arg = i < args.size() ? args[i] : Value{};
        if (parsed->parameters[i] == Type::Int) {
            const int* number = std::get_if<int>(&arg);
            values[i].i = number ? jint(*number) : 0;
        } else {
            const std::string* text = std::get_if<std::string>(&arg);
            values[i].l = text ? refs.keep(newJavaString(env, *text)) : nullptr;
        }
    }

    Value result;
    switch (parsed->result) {
        case Type::Int: {
            const jint number = env->CallStaticIntMethodA(class_, method, values.data());
            // A method that threw was still found, so the caller gets a default Value inside the
            // optional rather than nullopt. The result is taken only after the check, since the
            // returned number means nothing after an exception.
            if (!clearException(env, name + " threw")) result = int(number);
            break;
        }
        case Type::String: {
            // Kept before the exception check so that the reference is deleted on either path.
            auto text =
                refs.keep(static_cast<jstring>(env->CallStaticObjectMethodA(class_, method, values.data())));
            if (!clearException(env, name + " threw")) {
                if (std::optional<std::string> utf8 = toUtf8(env, text)) result = std::move(*utf8);
            }
            break;
        }
        case Type::Void:
            env->CallStaticVoidMethodA(class_, method, values.data());
            clearException(env, name + " threw");
            break;
        case Type::Unsupported:
            break;
    }
    return result;
}

}  // namespace host::jni
