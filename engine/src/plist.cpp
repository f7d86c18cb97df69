// Property lists read with pugixml.
#include "engine/plist.h"

#include <pugixml.hpp>

#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/number_format.h"

namespace engine {
namespace {

// Lives until the program exits, so operator[] can return a reference to it for a missing key.
const PlistValue& emptyValue() {
    static const PlistValue empty;
    return empty;
}

std::string trim(const std::string& s) {
    std::size_t begin = s.find_first_not_of(" \t\r\n");
    // Nothing but whitespace: npos as the start would make substr throw.
    if (begin == std::string::npos) return "";
    std::size_t end = s.find_last_not_of(" \t\r\n");
    return s.substr(begin, end - begin + 1);
}

// Whole-string number parse: "12", "-3.5", "1e3"; false for "", "12abc".
bool parseNumber(const std::string& text, double& out) {
    std::string t = trim(text);
    if (t.empty()) return false;
    char* end = nullptr;
    double v = std::strtod(t.c_str(), &end);
    // strtod stops at the first character it cannot use, so an end short of the text means
    // trailing characters. The finite check turns away "inf", "nan" and overflow such as "1e999".
    // out is written on success only.
    if (end != t.c_str() + t.size() || !std::isfinite(v)) return false;
    out = v;
    return true;
}

// Real sheets and strings files nest three or four levels; the reader recurses once a level.
constexpr int kMaxDepth = 64;
// Integers are kept as doubles; beyond 2^63 they would not fit the long long they are read as.
constexpr double kIntegerLimit = 9223372036854775808.0;

// Only these two make the reader recurse, so only they count against kMaxDepth; a string or number
// at that depth is still read.
bool isContainer(const pugi::xml_node& node) {
    return std::strcmp(node.name(), "dict") == 0 || std::strcmp(node.name(), "array") == 0;
}

// Turns an XML tree into PlistValues, value and dictionary calling each other for nested content.
// Bad content fails the whole document through fail, while a container that is too deep is
// dropped, noted in tooDeep, and reading goes on.
struct Parser {
    std::string error;
    bool tooDeep = false;  // containers below kMaxDepth were left out

    // False (and noted) when `node` is a container one level too deep to be read.
    bool readable(const pugi::xml_node& node, int depth) {
        // The top value has depth 0, so containers at depths 0 to 63 are read and one at depth 64
        // is not.
        if (depth < kMaxDepth || !isContainer(node)) return true;
        tooDeep = true;
        return false;
    }

    std::optional<PlistValue> value(const pugi::xml_node& node, int depth = 0) {
        const char* name = node.name();
        if (std::strcmp(name, "dict") == 0) return dictionary(node, depth);
        if (std::strcmp(name, "array") == 0) {
            std::vector<PlistValue> items;
            for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
                // Comments and stray text between elements are passed over. A container left out
                // for its depth leaves no gap, so the items after it move up one index.
                if (child.type() != pugi::node_element || !readable(child, depth + 1)) continue;
                auto item = value(child, depth + 1);
                if (!item) return std::nullopt;
                items.push_back(std::move(*item));
            }
            return PlistValue::makeArray(std::move(items));
        }
        if (std::strcmp(name, "string") == 0 || std::strcmp(name, "date") == 0 ||
            std::strcmp(name, "data") == 0) {
            // All three are kept as text: a date is not interpreted and data is not decoded. An
            // element without text gives an empty string.
            return PlistValue::makeString(node.text().get());
        }
        if (std::strcmp(name, "integer") == 0) {
            double v = 0;
            if (!parseNumber(node.text().get(), v))
                return fail("bad <integer> \"" + std::string(node.text().get()) + "\"");
            // The text 9223372036854775807 rounds to 2^63 as a double and is refused here, since
            // casting that to long long would be undefined.
            if (!(v > -kIntegerLimit && v < kIntegerLimit))
                return fail("<integer> \"" + std::string(node.text().get()) + "\" out of range");
            // The cast drops a fraction: 12.7 becomes 12.
            return PlistValue::makeInteger((long long)v);
        }
        if (std::strcmp(name, "real") == 0) {
            double v = 0;
            if (!parseNumber(node.text().get(), v))
                return fail("bad <real> \"" + std::string(node.text().get()) + "\"");
            return PlistValue::makeReal(v);
        }
        if (std::strcmp(name, "true") == 0) return PlistValue::makeBool(true);
        if (std::strcmp(name, "false") == 0) return PlistValue::makeBool(false);
        return fail("unknown element <" + std::string(name) + ">");
    }

    std::optional<PlistValue> dictionary(const pugi::xml_node& node, int depth) {
        std::map<std::string, PlistValue> entries;
        pugi::xml_node child = node.first_child();
        auto nextElement = [](pugi::xml_node n) {
            while (n && n.type() != pugi::node_element) n = n.next_sibling();
            return n;
        };
        for (child = nextElement(child); child; child = nextElement(child.next_sibling())) {
            if (std::strcmp(child.name(), "key") != 0)
                return fail(std::string("<").append(child.name()).append("> where a <key> belongs"));
            std::string key = child.text().get();
            // When one key directly follows another, the second is taken as the value of the
            // first, and value rejects it as an unknown element.
            pugi::xml_node valueNode = nextElement(child.next_sibling());
            if (!valueNode) return fail("key \"" + key + "\" has no value");
            // Moved on before the depth check, so that after a skipped value the loop goes to the
            // next key instead of meeting the value where a key belongs. The skipped value's key
            // gets no entry of its own.
            child = valueNode;
            if (!readable(valueNode, depth + 1)) continue;
            auto v = value(valueNode, depth + 1);
            if (!v) return std::nullopt;
            // A key that occurs twice keeps its later value.
            entries[key] = std::move(*v);
        }
        return PlistValue::makeDictionary(std::move(entries));
    }

    std::optional<PlistValue> fail(const std::string& message) {
        // The first message stays; the nullopt lets a caller report and leave in one statement.
        if (error.empty()) error = message;
        return std::nullopt;
    }
};

// Accepts a plist root, of which only the first child element is read, or a bare dict or array.
// error is set whenever nullopt comes back; tooDeep is written only after the parser has run, so
// the caller must initialise it.
std::optional<PlistValue> parseDocument(const pugi::xml_document& doc, std::string& error, bool& tooDeep) {
    pugi::xml_node root = doc.document_element();
    if (!root) {
        error = "no root element";
        return std::nullopt;
    }
    Parser parser;
    std::optional<PlistValue> result;
    if (std::strcmp(root.name(), "plist") == 0) {
        pugi::xml_node top =
            root.find_child([](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
        if (!top) {
            error = "empty <plist>";
            return std::nullopt;
        }
        result = parser.value(top);
    } else if (std::strcmp(root.name(), "dict") == 0 || std::strcmp(root.name(), "array") == 0) {
        result = parser.value(root);
    } else {
        error = "root element <" + std::string(root.name()) + "> is not a property list";
        return std::nullopt;
    }
    if (!result) error = parser.error;
    tooDeep = parser.tooDeep;
    return result;
}

}  // namespace

// Lookups can be chained without checks: if "a" is missing, v["a"]["b"] asks the empty value for
// "b" and gets the empty value again.
const PlistValue& PlistValue::operator[](const std::string& key) const {
    const PlistValue* v = find(key);
    return v ? *v : emptyValue();
}

// The pointer leads into dict_, so it must not outlive this value or the entry.
const PlistValue* PlistValue::find(const std::string& key) const {
    if (type_ != Type::Dictionary) return nullptr;
    auto it = dict_.find(key);
    return it == dict_.end() ? nullptr : &it->second;
}

// Integer and Real share number_, and type_ picks the form: Integer 3 and Real 3.0 both give "3",
// Real 0.5 gives "0.5".
std::string PlistValue::asString(const std::string& fallback) const {
    switch (type_) {
        case Type::String:
            return string_;
        case Type::Integer:
            return std::to_string((long long)number_);
        case Type::Real:
            return shortestDecimal(number_);
        case Type::Boolean:
            return bool_ ? "true" : "false";
        default:
            return fallback;
    }
}

double PlistValue::asNumber(double fallback) const {
    switch (type_) {
        case Type::Integer:
        case Type::Real:
            return number_;
        case Type::Boolean:
            return bool_ ? 1 : 0;
        // Numbers written as strings count too: " 2.5 " gives 2.5, while "12abc" gives the
        // fallback.
        case Type::String: {
            double v = 0;
            return parseNumber(string_, v) ? v : fallback;
        }
        default:
            return fallback;
    }
}

bool PlistValue::asBool(bool fallback) const {
    switch (type_) {
        case Type::Boolean:
            return bool_;
        case Type::Integer:
        case Type::Real:
            return number_ != 0;
        case Type::String: {
            std::string t = trim(string_);
            // Only these exact spellings match: "True" is not among them and is no number, so it
            // gives the fallback, while "1" is true and "0.0" false.
            if (t == "true" || t == "YES" || t == "yes") return true;
            if (t == "false" || t == "NO" || t == "no") return false;
            double v = 0;
            return parseNumber(t, v) ? v != 0 : fallback;
        }
        default:
            return fallback;
    }
}

// Each make function starts from a default value and sets type_ together with the one field that
// belongs to it; the readers above pick the field by type_.
PlistValue PlistValue::makeString(std::string s) {
    PlistValue v;
    v.type_ = Type::String;
    v.string_ = std::move(s);
    return v;
}

PlistValue PlistValue::makeInteger(long long i) {
    PlistValue v;
    v.type_ = Type::Integer;
    v.number_ = double(i);
    return v;
}

PlistValue PlistValue::makeReal(double d) {
    PlistValue v;
    v.type_ = Type::Real;
    v.number_ = d;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.type_ = Type::Boolean;
    v.bool_ = b;
    return v;
}

PlistValue PlistValue::makeDictionary(std::map<std::string, PlistValue> d) {
    PlistValue v;
    v.type_ = Type::Dictionary;
    v.dict_ = std::move(d);
    return v;
}

PlistValue PlistValue::makeArray(std::vector<PlistValue> a) {
    PlistValue v;
    v.type_ = Type::Array;
    v.array_ = std::move(a);
    return v;
}

namespace plist {

namespace {
// `source` names the text in the log line ("" for a string given by the caller).
std::optional<PlistValue> parseBuffer(const std::string& text, const std::string& source,
                                      std::string* error) {
    pugi::xml_document doc;
    pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
    std::string message;
    std::optional<PlistValue> result;
    if (!parsed) {
        message = std::string(parsed.description()) + " at byte " + std::to_string(parsed.offset);
    } else {
        bool tooDeep = false;
        result = parseDocument(doc, message, tooDeep);
        // A document cut for depth still counts as a success, so this log line is the only sign of
        // what was dropped.
        if (result && tooDeep)
            log("Plist: %s nests deeper than %d levels; what lies deeper was left out",
                source.empty() ? "text" : source.c_str(), kMaxDepth);
    }
    // Malformed XML and XML that is no property list both end here; on success the caller's error
    // string stays untouched.
    if (!result) {
        log("Plist: %s is not a property list: %s", source.empty() ? "text" : source.c_str(),
            message.c_str());
        if (error) *error = message;
    }
    return result;
}
}  // namespace

std::optional<PlistValue> parseString(const std::string& xml, std::string* error) {
    return parseBuffer(xml, "", error);
}

std::optional<PlistValue> parseFile(const std::string& path, std::string* error) {
    std::string full = FileUtils::shared()->fullPathForFilename(path);
    std::optional<std::string> text = FileUtils::shared()->readText(full, kMaxFileBytes);
    if (!text) {
        log("Plist: cannot read %s", full.c_str());
        if (error) *error = "cannot read " + full;
        return std::nullopt;
    }
    return parseBuffer(*text, full, error);
}

namespace {
// Numbers between braces and commas: "{1,2}" -> {1, 2}; "{{1,2},{3,4}}" -> {1, 2, 3, 4}.
bool parseNumbers(const std::string& text, float* out, int count) {
    int found = 0;
    std::size_t i = 0;
    int depth = 0;
    // After a number only a comma sets this again, so "{1 2}" fails, while "{1,,2}" still gives 1
    // and 2.
    bool expectNumber = true;
    while (i < text.size()) {
        char ch = text[i];
        if (ch == '{') {
            ++depth;
            ++i;
        } else if (ch == '}') {
            // Catches a closing brace with none open, as in "}1,2{", which the balance check at
            // the end would miss.
            if (--depth < 0) return false;
            ++i;
        } else if (ch == ',' || ch == ' ' || ch == '\t') {
            if (ch == ',') expectNumber = true;
            ++i;
        } else {
            // A surplus number is refused before it is written, so out never receives more than
            // count values.
            if (!expectNumber || found == count) return false;
            const char* begin = text.c_str() + i;
            char* end = nullptr;
            double v = std::strtod(begin, &end);
            // end equals begin when no number starts here, as at a letter. The range is checked
            // before the cast, because a double beyond float's range has no defined conversion.
            if (end == begin || !std::isfinite(v) || std::fabs(v) > double(FLT_MAX)) return false;
            out[found++] = float(v);
            i += std::size_t(end - begin);
            expectNumber = false;
        }
    }
    // Braces need only balance: "1,2" passes for a count of 2, and so does "{{1},2}".
    return depth == 0 && found == count;
}
}  // namespace

// parseNumbers may fill part of its array before it fails, so it writes to a local one and x and y
// change only on success.
bool parsePoint(const std::string& text, float& x, float& y) {
    float v[2];
    if (!parseNumbers(text, v, 2)) return false;
    x = v[0];
    y = v[1];
    return true;
}

// Values are taken in order however they are grouped: "{{1,2},{3,4}}" and "{1,2,3,4}" give the
// same rectangle.
bool parseRect(const std::string& text, float& x, float& y, float& w, float& h) {
    float v[4];
    if (!parseNumbers(text, v, 4)) return false;
    x = v[0];
    y = v[1];
    w = v[2];
    h = v[3];
    return true;
}

}  // namespace plist

}  // namespace engine
