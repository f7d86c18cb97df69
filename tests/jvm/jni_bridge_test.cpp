// The JNI bridge in a real JVM started by this process (with -Xcheck:jni, whose warnings fail the
// test): text both ways, a host method that is missing or throws, storage folders the game must
// refuse, calls from threads the VM does not know, and no local reference left behind.
#include <gtest/gtest.h>
#include <jni.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/GameServices.h"
#include "host/bridge.h"
#include "jni_host.h"
#include "support/log_capture.h"

namespace {

// Written with slashes, the form FindClass takes; the host's log lines quote the name the same
// way.
constexpr const char* kHelper = "com/zelkin/Florimo/JniTestHelper";
constexpr const char* kRecord = "com/zelkin/Florimo/HostRecord";

// One VM for the whole process: a process can start only one.
JavaVM* sharedVm() {
    // The initializer runs once, and its result is kept even when it is null: after a failed start
    // each test stops in SetUp instead of trying again. The thread that gets here first becomes
    // the VM's main thread.
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + FLORIMO_HOST_JAR;
        JavaVMOption options[] = {{const_cast<char*>(classPath.c_str()), nullptr},
                                  {const_cast<char*>("-Xcheck:jni"), nullptr}};
        // JNI_FALSE makes the VM refuse to start on an option it does not recognise, so a rejected
        // option cannot go unnoticed. The 2 must match the length of options.
        JavaVMInitArgs args{JNI_VERSION_1_6, 2, options, JNI_FALSE};
        JavaVM* created = nullptr;
        void* env = nullptr;
        if (JNI_CreateJavaVM(&created, &env, &args) != JNI_OK) return static_cast<JavaVM*>(nullptr);
        return created;
    }();
    return vm;
}

// Puts a JniHost for the Java helper class behind the shared bridge, so that calls made by a test
// or by DataCenter run real Java methods. HostRecord, on the Java side, notes what arrived and
// sets how the methods behave. VM, bridge and HostRecord outlive a single test, so SetUp and
// TearDown bring them back to a known state.
class JniBridgeTest : public ::testing::Test {
  protected:
    void SetUp() override {
        vm_ = sharedVm();
        ASSERT_NE(vm_, nullptr) << "no JVM";
        void* raw = nullptr;
        // GetEnv succeeds only on a thread attached to the VM, here the one that created it.
        ASSERT_EQ(vm_->GetEnv(&raw, JNI_VERSION_1_6), JNI_OK);
        env_ = static_cast<JNIEnv*>(raw);
        jclass helper = env_->FindClass(kHelper);
        ASSERT_NE(helper, nullptr);
        host::Bridge::shared().unregisterAll();
        host::Bridge::shared().setSource(std::make_shared<host::jni::JniHost>(vm_, env_, helper, kHelper));
        // The host has to hold a reference of its own, as this local one is gone before the first
        // call is made.
        env_->DeleteLocalRef(helper);
        // HostRecord's state is static and the VM is shared, so calls recorded by an earlier test
        // would otherwise still be there.
        record("clear", "()V");
        record("setMode", "(Ljava/lang/String;)V", javaText("normal"));
    }
    void TearDown() override {
        host::Bridge::shared().setSource(nullptr);
        // DataCenter is dropped so that the next test gets a new one, which asks its own host for
        // the storage folder.
        GameServices::shared().forget<DataCenter>();
        // env_ is still null when SetUp stopped early.
        if (env_) {
            EXPECT_FALSE(env_->ExceptionCheck()) << "an exception was left pending";
        }
    }

    // Every Java call of the test's own is checked, as -Xcheck:jni asks.
    void settle() {
        // With an exception pending, most JNI functions may not be called, so it is printed and
        // cleared before the failure is reported. Printing has to come first, as clearing discards
        // it.
        if (!env_->ExceptionCheck()) return;
        env_->ExceptionDescribe();
        env_->ExceptionClear();
        ADD_FAILURE() << "Java threw in the test's own call";
    }
    // A Java string made by Java from UTF-8 bytes: independent of the bridge's own conversion.
    jstring javaText(const std::string& utf8) {
        // Uses the constructor String(byte[], String), so Java decodes the bytes as standard
        // UTF-8. NewStringUTF serves only for the charset name, which is plain ASCII and identical
        // in modified UTF-8. The caller owns the returned local reference.
        jbyteArray bytes = env_->NewByteArray(jsize(utf8.size()));
        env_->SetByteArrayRegion(bytes, 0, jsize(utf8.size()), reinterpret_cast<const jbyte*>(utf8.data()));
        jclass stringClass = env_->FindClass("java/lang/String");
        jmethodID make = env_->GetMethodID(stringClass, "<init>", "([BLjava/lang/String;)V");
        jstring charset = env_->NewStringUTF("UTF-8");
        auto text = static_cast<jstring>(env_->NewObject(stringClass, make, bytes, charset));
        settle();
        env_->DeleteLocalRef(charset);
        env_->DeleteLocalRef(stringClass);
        env_->DeleteLocalRef(bytes);
        return text;
    }
    // Calls a static void method of HostRecord with no argument or one (maybe null, deleted after).
    void record(const char* name, const char* signature, jobject arg = nullptr) {
        jclass cls = env_->FindClass(kRecord);
        jmethodID method = env_->GetStaticMethodID(cls, name, signature);
        // The signature, not arg, decides whether an argument is passed, so a null string still
        // reaches a method that takes one.
        if (std::string(signature).starts_with("()"))
            env_->CallStaticVoidMethod(cls, method);
        else
            env_->CallStaticVoidMethod(cls, method, arg);
        settle();
        // Takes over the caller's reference: a string given to record() must not be used
        // afterwards.
        if (arg) env_->DeleteLocalRef(arg);
        env_->DeleteLocalRef(cls);
    }
    // The arguments Java recorded for `method`, each compared by Java with what `expected` holds.
    std::vector<bool> javaReceived(const std::string& method, const std::vector<std::string>& expected) {
        // Gives one entry per compared pair, plus a false when the counts differ. With 7 texts
        // expected and 6 recorded the result is at best six trues and a false, so a missing or
        // extra call cannot look like full success.
        jclass cls = env_->FindClass(kRecord);
        jmethodID argumentsOf =
            env_->GetStaticMethodID(cls, "argumentsOf", "(Ljava/lang/String;)Ljava/util/List;");
        jstring name = javaText(method);
        jobject list = env_->CallStaticObjectMethod(cls, argumentsOf, name);
        settle();
        jclass listClass = env_->FindClass("java/util/List");
        const jint size = env_->CallIntMethod(list, env_->GetMethodID(listClass, "size", "()I"));
        settle();
        jmethodID get = env_->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;");
        jclass objectClass = env_->FindClass("java/lang/Object");
        jmethodID equals = env_->GetMethodID(objectClass, "equals", "(Ljava/lang/Object;)Z");
        std::vector<bool> same;
        for (jint i = 0; i < size && std::size_t(i) < expected.size(); ++i) {
            jobject got = env_->CallObjectMethod(list, get, i);
            settle();
            jstring want = javaText(expected[std::size_t(i)]);
            // equals is called on the expected string, which is not null, so a recorded null gives
            // false instead of an exception.
            same.push_back(env_->CallBooleanMethod(want, equals, got) == JNI_TRUE);
            settle();
            env_->DeleteLocalRef(want);
            env_->DeleteLocalRef(got);
        }
        if (std::size_t(size) != expected.size()) same.push_back(false);
        for (jobject ref : {jobject(objectClass), jobject(listClass), list, jobject(name), jobject(cls)})
            env_->DeleteLocalRef(ref);
        return same;
    }
    // The name of the Java thread that made the last recorded call.
    std::string lastCallThread() {
        // Reads the thread field of the last entry in HostRecord's call list; an empty result
        // means nothing was recorded or the name was null.
        jclass cls = env_->FindClass(kRecord);
        jobject list =
            env_->CallStaticObjectMethod(cls, env_->GetStaticMethodID(cls, "calls", "()Ljava/util/List;"));
        settle();
        jclass listClass = env_->FindClass("java/util/List");
        const jint size = env_->CallIntMethod(list, env_->GetMethodID(listClass, "size", "()I"));
        settle();
        std::string thread;
        if (size > 0) {
            jobject call = env_->CallObjectMethod(
                list, env_->GetMethodID(listClass, "get", "(I)Ljava/lang/Object;"), size - 1);
            settle();
            jclass callClass = env_->GetObjectClass(call);
            auto name = static_cast<jstring>(
                env_->GetObjectField(call, env_->GetFieldID(callClass, "thread", "Ljava/lang/String;")));
            thread = host::jni::toUtf8(env_, name).value_or("");
            for (jobject ref : {jobject(name), jobject(callClass), call}) env_->DeleteLocalRef(ref);
        }
        for (jobject ref : {jobject(listClass), list, jobject(cls)}) env_->DeleteLocalRef(ref);
        return thread;
    }

    // An empty optional means the method was not found. A method that was found but threw gives an
    // optional holding monostate, so tests must look at both levels.
    std::optional<host::Value> call(const std::string& name, const std::string& signature,
                                    const std::vector<host::Value>& args = {}) {
        return host::Bridge::shared().callStatic(host::kHostClass, name, signature, args);
    }

    JavaVM* vm_ = nullptr;
    JNIEnv* env_ = nullptr;
};

// Java strings are UTF-16; JNI's "UTF" functions speak modified UTF-8, which writes a character
// outside the Basic Multilingual Plane as two 3-byte surrogates and NUL as two bytes.
const std::vector<std::string> kTexts = {
    "再按一次退出!",
    "水果第2季配音不存在，即将下载",
    "C_Fruit",
    "\xF0\x9F\x8C\xB1 seedling",             // U+1F331, outside the BMP
    "花\xF0\x9F\x8C\xB1\xF0\xA0\x80\x80草",  // U+1F331 and U+20000 between Hanzi
    std::string("nul\0inside", 10),
    "",
};

// Checks each direction apart from the other, so two conversion errors that cancel out cannot
// pass. On the way in, Java compares what it received; on the way back, Java holds a string it
// decoded itself and the bridge converts the answer.
TEST_F(JniBridgeTest, TextsReachJavaUnchangedAndComeBackUnchanged) {
    for (const std::string& text : kTexts) {
        const std::optional<host::Value> answer = call("sendUmengEvent", host::kSigStringToInt, {text});
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(std::get<int>(*answer), 0);
    }
    // The recorded arguments are compared in call order, so one list covers all the texts at once.
    const std::vector<bool> same = javaReceived("sendUmengEvent", kTexts);
    EXPECT_EQ(same, std::vector<bool>(kTexts.size(), true)) << "Java compared each text with its UTF-8 bytes";

    for (const std::string& text : kTexts) {
        record("setSdPath", "(Ljava/lang/String;)V", javaText(text));
        const std::optional<host::Value> answer = call("getSdPath", host::kSigVoidToString);
        ASSERT_TRUE(answer.has_value());
        const auto* got = std::get_if<std::string>(&*answer);
        ASSERT_NE(got, nullptr);
        EXPECT_EQ(*got, text);
    }
}

TEST_F(JniBridgeTest, InvalidUtf8IsReplacedNotPassedToTheVm) {
    // A stray continuation byte and a cut-off sequence: the VM gets U+FFFD, never broken bytes.
    ASSERT_TRUE(call("showTost", host::kSigStringToInt, {std::string("a\x80z\xE5\x86")}));
    // EF BF BD is U+FFFD in UTF-8. The stray byte gives one, the cut-off sequence one for each of
    // its two bytes, and the z between them survives.
    EXPECT_EQ(javaReceived("showTost", {"a\xEF\xBF\xBDz\xEF\xBF\xBD\xEF\xBF\xBD"}), std::vector<bool>{true});
}

// Asks for each method twice, by lookup and by call, since both have to report a miss. The cases
// vary the name, the signature and the class in turn.
TEST_F(JniBridgeTest, MissingMethodsAnswerNotFoundAndLeaveNoException) {
    LogCapture log;
    struct Case {
        const char* cls;
        const char* name;
        const char* signature;
    };
    const Case cases[] = {
        {host::kHostClass, "noSuchMethod", host::kSigStringToInt},
        {host::kHostClass, "getSdPath", host::kSigStringToInt},  // there, but with another signature
        {host::kHostClass, "toExit", "()I"},
        {"com.other/Helper", "getCid", host::kSigStringToInt},
        {host::kHostClass, "getCid", "(J)I"},  // a signature the table never uses
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(host::Bridge::shared().hasStaticMethod(c.cls, c.name, c.signature))
            << c.name << c.signature;
        EXPECT_FALSE(host::Bridge::shared().callStatic(c.cls, c.name, c.signature, {std::string("x")}))
            << c.name << c.signature;
        // A failed JNI method lookup leaves NoSuchMethodError pending; the bridge has to clear it,
        // or the next JNI call on this thread would be made illegally.
        EXPECT_FALSE(env_->ExceptionCheck());
    }
    EXPECT_TRUE(
        log.contains("jni: no static noSuchMethod(Ljava/lang/String;)I on com/zelkin/Florimo/JniTestHelper: "
                     "java.lang.NoSuchMethodError"));
    // One level up, DataCenter turns the miss into 0 and a log line.
    EXPECT_EQ(DataCenter::shareInstance()->callJni("noSuchMethod", "x"), 0);
    EXPECT_TRUE(log.contains("jni:此函数不存在"));
}

TEST_F(JniBridgeTest, AHostWithoutItsClassFindsNothing) {
    LogCapture log;
    // The complaint about the class comes while the host is being built, so the log capture has to
    // exist already.
    host::Bridge::shared().setSource(std::make_shared<host::jni::JniHost>(vm_, env_, nullptr, kHelper));
    EXPECT_TRUE(log.contains("jni: no host class com/zelkin/Florimo/JniTestHelper"));
    EXPECT_FALSE(call("getCid", host::kSigStringToInt, {std::string("tosetCid")}));
    EXPECT_EQ(DataCenter::shareInstance()->getSavePath(), "");
}

TEST_F(JniBridgeTest, ThrowingMethodsAreLoggedClearedAndAnswerNothing) {
    LogCapture log;
    record("setMode", "(Ljava/lang/String;)V", javaText("throwing"));
    const std::optional<host::Value> toast =
        call("showTost", host::kSigStringToInt, {std::string("再按一次退出!")});
    ASSERT_TRUE(toast.has_value()) << "found, so not a miss";
    // Found but without a value: this is how a thrown exception differs from a miss.
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*toast));
    EXPECT_FALSE(env_->ExceptionCheck());
    EXPECT_TRUE(
        log.contains("jni: showTost threw: java.lang.IllegalStateException: showTost fails on purpose"));

    // A void method has no value to lose, so the log line is what shows that it threw.
    const std::optional<host::Value> exit = call("toExit", host::kSigVoidToVoid);
    ASSERT_TRUE(exit.has_value());
    EXPECT_TRUE(log.contains("jni: toExit threw"));

    // The game goes on with its fallbacks: zero from callJni, no storage folder.
    EXPECT_EQ(DataCenter::shareInstance()->callJni("canUseSdCard", "测试是否能够下载"), 0);
    EXPECT_EQ(DataCenter::shareInstance()->getSavePath(), "");
    EXPECT_TRUE(log.contains("DataCenter: getSdPath gave no folder"));
    EXPECT_FALSE(env_->ExceptionCheck());
}

// Tests both sides of the length limit, a null answer and a folder without its final slash, which
// gets one added. The prefix "/sdcard/" is 8 bytes and the closing slash 1, so 91 letters make 100
// bytes and 90 make 99.
TEST_F(JniBridgeTest, StorageFoldersTheGameCannotUseAreRefused) {
    struct Case {
        const char* label;
        std::string path;  // "<null>": getSdPath answers null
        std::string savePath;
        const char* logLine;
    };
    const std::string longPath = "/sdcard/" + std::string(91, 'x') + "/";  // 100 bytes
    const std::string fits = "/sdcard/" + std::string(90, 'x') + "/";      // 99 bytes
    const Case cases[] = {
        {"over 99 bytes", longPath, "", "storage folder longer than 99 bytes refused"},
        {"null", "<null>", "", "DataCenter: getSdPath gave no folder"},
        {"99 bytes", fits, fits, "sdPath = /sdcard/xxx"},
        {"no trailing slash", "/sdcard/下载", "/sdcard/下载/", "sdPath = /sdcard/下载/"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        // The folder belongs to the DataCenter instance, so without a new one the path set below
        // would not be seen.
        GameServices::shared().forget<DataCenter>();
        record("setSdPath", "(Ljava/lang/String;)V", c.path == "<null>" ? nullptr : javaText(c.path));
        EXPECT_EQ(DataCenter::shareInstance()->getSavePath(), c.savePath) << c.label;
        EXPECT_TRUE(log.contains(c.logLine)) << c.label;
    }
}

TEST_F(JniBridgeTest, ThreadsTheVmDoesNotKnowAreAttachedForTheCallAndDetachedAfter) {
    std::optional<host::Value> answer;
    // Starts as the value the test must not end with, so it has to be overwritten by the thread.
    jint stateAfter = JNI_OK;
    std::thread native([&] {
        answer = call("canUseSdCard", host::kSigStringToInt, {std::string("测试是否能够下载")});
        void* env = nullptr;
        // Asked on the native thread itself, because attachment is a property of the calling
        // thread. The results are read only after join, so they need no lock.
        stateAfter = vm_->GetEnv(&env, JNI_VERSION_1_6);
    });
    native.join();
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(std::get<int>(*answer), 1);
    EXPECT_EQ(stateAfter, JNI_EDETACHED);
    // The test never names its thread, so this name comes from the attachment the bridge makes.
    EXPECT_EQ(lastCallThread(), "florimo-native");

    // A thread that was attached already stays attached.
    ASSERT_TRUE(call("getCid", host::kSigStringToInt, {std::string("tosetCid")}));
    void* env = nullptr;
    // Detaching here would make env_ useless for the rest of the test and for TearDown.
    EXPECT_EQ(vm_->GetEnv(&env, JNI_VERSION_1_6), JNI_OK);
    EXPECT_EQ(lastCallThread(), "main");
}

TEST_F(JniBridgeTest, CallsLeaveNoLocalReferenceBehind) {
    // This thread never leaves its native frame, so a local reference the bridge forgot would keep
    // its object (an argument, an answer, an exception) reachable; the host watches them weakly.
    record("setSdPath", "(Ljava/lang/String;)V", javaText("/sdcard/florimo/"));
    // Normal mode covers arguments and answers, throwing mode the exceptions of the methods
    // themselves; the unknown method adds a lookup error in both. That makes 2 x 20 x 4 = 160
    // calls.
    for (const char* mode : {"normal", "throwing"}) {
        record("setMode", "(Ljava/lang/String;)V", javaText(mode));
        for (int i = 0; i < 20; ++i) {
            call("sendUmengEvent", host::kSigStringToInt, {std::string("C_Fruit")});
            call("getSdPath", host::kSigVoidToString);
            call("toExit", host::kSigVoidToVoid);
            call("noSuchMethod", host::kSigStringToInt, {std::string("x")});
        }
    }
    jclass cls = env_->FindClass(kRecord);
    // record() deletes the strings it is given, so the test's own arguments do not keep a watched
    // object alive and add to this count.
    const jint alive = env_->CallStaticIntMethod(cls, env_->GetStaticMethodID(cls, "stillReachable", "()I"));
    settle();
    env_->DeleteLocalRef(cls);
    EXPECT_EQ(alive, 0);
}

}  // namespace
