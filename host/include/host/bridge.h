// The host interface: static methods of host classes, looked up by class, name and signature, as
// a Java bridge finds them. A lookup that finds nothing answers "not found" (null), like the bridge.
// The methods are either C++ functions registered here (the desktop host, tests) or, once a
// StaticMethodSource is set, whatever that source finds (the JNI bridge: a Java host class).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <variant>
#include <vector>

namespace host {

// A value crossing the bridge: nothing (void), an int, or a string.
using Value = std::variant<std::monostate, int, std::string>;

struct CallRecord {
    double time = 0;
    std::string method;
    std::string argument;  // "" when the method takes none
    std::string result;    // "" for void; ints as decimal text
};

// Static methods that live outside the bridge's own table, such as those of a Java class.
class StaticMethodSource {
  public:
    virtual ~StaticMethodSource() = default;
    virtual bool hasStaticMethod(const std::string& cls, const std::string& name,
                                 const std::string& signature) = 0;
    // nullopt when not found; a found method that failed answers an empty Value.
    virtual std::optional<Value> callStaticMethod(const std::string& cls, const std::string& name,
                                                  const std::string& signature,
                                                  const std::vector<Value>& args) = 0;
};

class Bridge {
  public:
    using Method = std::function<Value(const std::vector<Value>& args)>;
    static Bridge& shared();

    void registerStaticMethod(const std::string& cls, const std::string& name, const std::string& signature,
                              Method method);
    void unregisterAll();
    void unregisterClass(const std::string& cls);  // every method of one class
    // Null when the class has no registered static method of that name and signature.
    const Method* findStaticMethod(const std::string& cls, const std::string& name,
                                   const std::string& signature) const;
    // Asks the source when one is set, else the registered methods.
    bool hasStaticMethod(const std::string& cls, const std::string& name, const std::string& signature);
    // Finds and calls (through the source when one is set); nullopt when not found. Every found
    // call is recorded.
    std::optional<Value> callStatic(const std::string& cls, const std::string& name,
                                    const std::string& signature, const std::vector<Value>& args = {});

    void setRecorder(std::function<void(const CallRecord&)> recorder) { recorder_ = std::move(recorder); }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }
    // Set before the game starts (the JNI bridge does it when the library is loaded); null goes
    // back to the registered methods.
    void setSource(std::shared_ptr<StaticMethodSource> source) { source_ = std::move(source); }

  private:
    std::map<std::tuple<std::string, std::string, std::string>, Method> methods_;
    std::function<void(const CallRecord&)> recorder_;
    std::function<double()> clock_;
    std::shared_ptr<StaticMethodSource> source_;
};

// The app's host class and the signatures the game uses.
inline constexpr const char* kHostClass = "com.zelkin.Florimo/JniTestHelper";
inline constexpr const char* kSigStringToInt = "(Ljava/lang/String;)I";
inline constexpr const char* kSigVoidToString = "()Ljava/lang/String;";
inline constexpr const char* kSigVoidToVoid = "()V";

}  // namespace host
