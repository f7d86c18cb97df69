// Property-list XML: dictionaries, arrays, strings, integers, reals, booleans.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class PlistValue {
  public:
    enum class Type { None, Dictionary, Array, String, Integer, Real, Boolean };

    PlistValue() = default;
    Type type() const { return type_; }
    bool isDictionary() const { return type_ == Type::Dictionary; }
    bool isArray() const { return type_ == Type::Array; }
    bool isString() const { return type_ == Type::String; }

    // Lookups never fail: a missing key or a wrong type gives an empty value / the fallback.
    const PlistValue& operator[](const std::string& key) const;
    const PlistValue* find(const std::string& key) const;
    const std::map<std::string, PlistValue>& dictionary() const { return dict_; }
    const std::vector<PlistValue>& array() const { return array_; }
    std::string asString(const std::string& fallback = "") const;  // numbers and booleans as text
    double asNumber(double fallback = 0) const;                    // numeric strings too
    bool asBool(bool fallback = false) const;

    static PlistValue makeString(std::string s);
    static PlistValue makeInteger(long long v);
    static PlistValue makeReal(double v);
    static PlistValue makeBool(bool b);
    static PlistValue makeDictionary(std::map<std::string, PlistValue> d);
    static PlistValue makeArray(std::vector<PlistValue> a);

  private:
    Type type_ = Type::None;
    std::string string_;
    double number_ = 0;
    bool bool_ = false;
    std::map<std::string, PlistValue> dict_;
    std::vector<PlistValue> array_;
};

namespace plist {
// The largest sheet or strings file the kit makes is 17 kB; a property list is parsed on the main
// thread, so a larger file (a pack may bring anything) is refused unread.
inline constexpr uint64_t kMaxFileBytes = uint64_t(1) << 20;
// Null (with `error` set and a log line) when the file is missing, larger than kMaxFileBytes or not
// a property list.
std::optional<PlistValue> parseFile(const std::string& path, std::string* error = nullptr);
std::optional<PlistValue> parseString(const std::string& xml, std::string* error = nullptr);
// Sheet geometry strings: "{x,y}", "{{x,y},{w,h}}". False when malformed.
bool parsePoint(const std::string& text, float& x, float& y);
bool parseRect(const std::string& text, float& x, float& y, float& w, float& h);
}  // namespace plist

}  // namespace engine
