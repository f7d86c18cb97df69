/*
 * Checks how calls from the game reach host methods registered under a class, a name and a
 * signature. The fixture registers three methods, one for each shape of signature used, and the
 * recorder and clock it installs write into its own fields. A test makes a call and then compares
 * the returned value with the shown texts and the records. The last part puts a source in front of
 * the registered methods, which then answers the lookups in their place.
 */
#include "host/bridge.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

class BridgeTest : public ::testing::Test {
  protected:
    // The handlers, the recorder and the clock hold a pointer to the fixture. A test can therefore
    // set the time by assigning now_ and read the effects of a call straight from the fields.
    void SetUp() override {
        bridge_.registerStaticMethod(host::kHostClass, "showTost", host::kSigStringToInt,
                                     [this](const std::vector<host::Value>& args) -> host::Value {
                                         shown_.push_back(std::get<std::string>(args.at(0)));
                                         return 0;
                                     });
        bridge_.registerStaticMethod(
            host::kHostClass, "getSdPath", host::kSigVoidToString,
            [](const std::vector<host::Value>&) -> host::Value { return "/sd/florimo/"; });
        bridge_.registerStaticMethod(
            host::kHostClass, "toExit", host::kSigVoidToVoid,
            [](const std::vector<host::Value>&) -> host::Value { return std::monostate{}; });
        bridge_.setRecorder([this](const host::CallRecord& r) { records_.push_back(r); });
        bridge_.setClock([this] { return now_; });
    }

    host::Bridge bridge_;
    std::vector<std::string> shown_;
    std::vector<host::CallRecord> records_;
    double now_ = 0;
};

TEST_F(BridgeTest, LookupNeedsClassNameAndSignatureAndMissesAreNotRecorded) {
    // Each of the first three rows differs from a registered method in just one part of the key,
    // so a lookup that ignored that part would find something and fail.
    struct Miss {
        const char* cls;
        const char* name;
        const char* signature;
    } misses[] = {
        {host::kHostClass, "showToast", host::kSigStringToInt},   // misspelt name
        {host::kHostClass, "showTost", host::kSigVoidToVoid},     // wrong signature
        {"com.other/Helper", "showTost", host::kSigStringToInt},  // wrong class
        {host::kHostClass, "getCid", host::kSigStringToInt},      // never registered
    };
    for (const Miss& m : misses) {
        EXPECT_EQ(bridge_.findStaticMethod(m.cls, m.name, m.signature), nullptr) << m.name;
        // The empty optional means that no method was found. A method without a result still gives
        // a value, one holding monostate, so the two cases can be told apart.
        EXPECT_FALSE(bridge_.callStatic(m.cls, m.name, m.signature, {std::string("x")}).has_value())
            << m.name;
    }
    EXPECT_TRUE(records_.empty());
    EXPECT_TRUE(shown_.empty());
}

TEST_F(BridgeTest, FoundCallsAreRecordedWithTimeArgumentAndResultText) {
    now_ = 2.5;
    auto r1 = bridge_.callStatic(host::kHostClass, "showTost", host::kSigStringToInt,
                                 {std::string("再按一次退出!")});
    // The clock is read for each call, so the first record keeps 2.5 although the time moves on
    // before the others are made.
    now_ = 3.0;
    auto r2 = bridge_.callStatic(host::kHostClass, "getSdPath", host::kSigVoidToString);
    auto r3 = bridge_.callStatic(host::kHostClass, "toExit", host::kSigVoidToVoid);
    ASSERT_TRUE(r1 && r2 && r3);
    EXPECT_EQ(std::get<int>(*r1), 0);
    EXPECT_EQ(std::get<std::string>(*r2), "/sd/florimo/");
    EXPECT_TRUE(std::holds_alternative<std::monostate>(*r3));
    EXPECT_EQ(shown_, std::vector<std::string>{"再按一次退出!"});

    ASSERT_EQ(records_.size(), 3u);
    EXPECT_DOUBLE_EQ(records_[0].time, 2.5);
    EXPECT_EQ(records_[0].method, "showTost");
    EXPECT_EQ(records_[0].argument, "再按一次退出!");
    // Results are recorded as text: the integer 0 becomes "0", and the missing result of toExit
    // becomes an empty string, like the argument of a call without any.
    EXPECT_EQ(records_[0].result, "0");
    EXPECT_EQ(records_[1].argument, "");
    EXPECT_EQ(records_[1].result, "/sd/florimo/");
    EXPECT_EQ(records_[2].result, "");
}

TEST_F(BridgeTest, UnregisteringAClassLeavesOthersFound) {
    // A second class is needed to show that removing one takes away its own methods alone;
    // unregisterAll then removes this one too.
    bridge_.registerStaticMethod(
        "com.other/Helper", "ping", host::kSigVoidToVoid,
        [](const std::vector<host::Value>&) -> host::Value { return std::monostate{}; });
    bridge_.unregisterClass(host::kHostClass);
    EXPECT_EQ(bridge_.findStaticMethod(host::kHostClass, "getSdPath", host::kSigVoidToString), nullptr);
    EXPECT_NE(bridge_.findStaticMethod("com.other/Helper", "ping", host::kSigVoidToVoid), nullptr);
    bridge_.unregisterAll();
    EXPECT_EQ(bridge_.findStaticMethod("com.other/Helper", "ping", host::kSigVoidToVoid), nullptr);
}

// A host elsewhere (the JNI bridge's Java class) that knows one method.
class OneMethodSource final : public host::StaticMethodSource {
  public:
    bool hasStaticMethod(const std::string&, const std::string& name, const std::string&) override {
        return name == "getSdPath";
    }
    std::optional<host::Value> callStaticMethod(const std::string&, const std::string& name,
                                                const std::string&,
                                                const std::vector<host::Value>&) override {
        if (name != "getSdPath") return std::nullopt;
        return host::Value{std::string("/java/sd/")};
    }
};

TEST_F(BridgeTest, ASourceAnswersEveryLookupInsteadOfTheRegisteredMethodsAndIsRecorded) {
    bridge_.setSource(std::make_shared<OneMethodSource>());
    EXPECT_TRUE(bridge_.hasStaticMethod(host::kHostClass, "getSdPath", host::kSigVoidToString));
    EXPECT_FALSE(bridge_.hasStaticMethod(host::kHostClass, "showTost", host::kSigStringToInt))
        << "registered here, but the source does not have it";
    // The registered handler is not used as a fallback: the call comes back empty, and shown_
    // stays empty too.
    EXPECT_FALSE(bridge_.callStatic(host::kHostClass, "showTost", host::kSigStringToInt, {std::string("x")}));
    const auto sd = bridge_.callStatic(host::kHostClass, "getSdPath", host::kSigVoidToString);
    ASSERT_TRUE(sd);
    EXPECT_EQ(std::get<std::string>(*sd), "/java/sd/");
    // Two calls were made through the source and one record exists, so misses go unrecorded here
    // as well.
    ASSERT_EQ(records_.size(), 1u);
    EXPECT_EQ(records_[0].result, "/java/sd/");
    EXPECT_TRUE(shown_.empty());

    // Without a source the registered methods answer again; they were set aside and not dropped.
    bridge_.setSource(nullptr);
    EXPECT_TRUE(bridge_.hasStaticMethod(host::kHostClass, "showTost", host::kSigStringToInt));
}

}  // namespace
