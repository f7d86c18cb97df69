/*
 * Keeps keyed values in memory, backed by an XML file with one entry element per key. Values are
 * held as text beside a type name; the getters parse them on each read and fall back to the
 * caller's default. The file is read at the first access after setFilePath, or at once by reload.
 * Setters change memory only, and nothing reaches the disk before flush.
 */
#include "engine/settings.h"

#include <pugixml.hpp>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <sstream>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// These names are written into the file; after renaming one, entries saved under the old name are
// skipped on load.
constexpr const char* kTypeBool = "bool";
constexpr const char* kTypeInt = "int";
constexpr const char* kTypeString = "string";

// Accepts text only if strtol uses it to the end and the number fits an int; `out` is set on
// success alone. "12x" stops at x and fails; "2147483648" fails on the range test, or through
// errno where long has 32 bits.
bool parseInt(const std::string& text, int& out) {
    // Empty text would pass as 0: strtol converts nothing and leaves `end` on the terminator.
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || v < INT_MIN || v > INT_MAX) return false;
    out = static_cast<int>(v);
    return true;
}

bool knownType(const std::string& type) {
    return type == kTypeBool || type == kTypeInt || type == kTypeString;
}

}  // namespace

Settings* Settings::shared() {
    static Settings instance;
    return &instance;
}

// Changes not yet flushed are dropped. An empty path gives settings that live in memory only.
void Settings::setFilePath(const std::string& path) {
    path_ = path;
    entries_.clear();
    loaded_ = false;
}

void Settings::reload() {
    entries_.clear();
    loaded_ = false;
    ensureLoaded();
}

void Settings::ensureLoaded() const {
    if (loaded_) return;
    // Set before reading, so a missing or broken file is tried once and not again on each get.
    loaded_ = true;
    entries_.clear();
    if (path_.empty()) return;
    // A missing file is the first start; a link, a pipe or a file beyond the bound is refused (logged).
    auto text = FileUtils::readStoredFile(path_, kMaxFileBytes);
    if (!text) return;

    pugi::xml_document doc;
    // pugixml drops text made of spaces alone by default; this flag keeps it where it is the
    // element's only content, so a value of " " survives saving and loading.
    const pugi::xml_parse_result parsed =
        doc.load_buffer(text->data(), text->size(), pugi::parse_default | pugi::parse_ws_pcdata_single);
    const pugi::xml_node root = doc.child("settings");
    if (!parsed || !root) {
        log("Settings: %s is corrupted (%s), using defaults", path_.c_str(),
            parsed ? "no <settings> element" : parsed.description());
        return;
    }
    for (pugi::xml_node node : root.children("entry")) {
        const std::string key = node.attribute("key").as_string();
        const std::string type = node.attribute("type").as_string(kTypeString);
        if (key.empty() || !knownType(type)) {
            log("Settings: %s: skipping an entry with key '%s' and type '%s'", path_.c_str(), key.c_str(),
                type.c_str());
            continue;
        }
        // Of two entries with one key the later wins. The value is not checked against its type
        // here; the getters judge it when read.
        entries_[key] = Entry{type, node.text().as_string()};
    }
}

// Goes by the text and not the stored type: after setInt(key, 1) this gives true, after
// setInt(key, 2) it logs and gives the default.
bool Settings::getBool(const std::string& key, bool defaultValue) const {
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    const std::string& v = it->second.value;
    if (v == "true" || v == "1") return true;
    if (v == "false" || v == "0") return false;
    log("Settings: '%s' is not a bool ('%s')", key.c_str(), v.c_str());
    return defaultValue;
}

void Settings::setBool(const std::string& key, bool value) {
    ensureLoaded();
    entries_[key] = Entry{kTypeBool, value ? "true" : "false"};
}

int Settings::getInt(const std::string& key, int defaultValue) const {
    ensureLoaded();
    auto it = entries_.find(key);
    if (it == entries_.end()) return defaultValue;
    int v = 0;
    if (parseInt(it->second.value, v)) return v;
    log("Settings: '%s' is not an int ('%s')", key.c_str(), it->second.value.c_str());
    return defaultValue;
}

void Settings::setInt(const std::string& key, int value) {
    ensureLoaded();
    entries_[key] = Entry{kTypeInt, std::to_string(value)};
}

std::string Settings::getString(const std::string& key, const std::string& defaultValue) const {
    ensureLoaded();
    auto it = entries_.find(key);
    return it == entries_.end() ? defaultValue : it->second.value;
}

void Settings::setString(const std::string& key, const std::string& value) {
    ensureLoaded();
    entries_[key] = Entry{kTypeString, value};
}

bool Settings::hasKey(const std::string& key) const {
    ensureLoaded();
    return entries_.count(key) != 0;
}

bool Settings::flush() {
    // Without this, a flush ahead of any other access would replace the saved entries with an
    // empty set.
    ensureLoaded();
    if (path_.empty()) {
        log("Settings: no file set, nothing written");
        return false;
    }
    pugi::xml_document doc;
    auto decl = doc.append_child(pugi::node_declaration);
    decl.append_attribute("version") = "1.0";
    decl.append_attribute("encoding") = "UTF-8";
    pugi::xml_node root = doc.append_child("settings");
    for (const auto& [key, entry] : entries_) {
        pugi::xml_node node = root.append_child("entry");
        node.append_attribute("key") = key.c_str();
        node.append_attribute("type") = entry.type.c_str();
        node.text().set(entry.value.c_str());
    }
    std::ostringstream out;
    doc.save(out, "  ");
    // The bound used for reading applies here too, so the next load does not refuse a file written
    // by this one.
    if (out.str().size() > kMaxFileBytes) {
        log("Settings: %s would hold more than %zu bytes; not written", path_.c_str(), kMaxFileBytes);
        return false;
    }
    if (!FileUtils::writeFileAtomically(path_, out.str())) {
        log("Settings: cannot write %s", path_.c_str());
        return false;
    }
    return true;
}

}  // namespace engine
