#include "download/PackRecord.h"

#include <nlohmann/json.hpp>

#include "engine/file_utils.h"
#include "engine/log.h"

std::map<std::string, PackRecordEntry> PackRecord::load(const std::string& storageFolder) {
    const std::string path = storageFolder + kFileName;
    const std::optional<std::string> text = engine::FileUtils::readStoredFile(path, kMaxFileBytes);
    if (!text) return {};
    return parse(*text, path);
}

std::map<std::string, PackRecordEntry> PackRecord::parse(const std::string& text, const std::string& what) {
    std::map<std::string, PackRecordEntry> packs;
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("packs") || !doc["packs"].is_object()) {
        engine::log("PackRecord: %s is not a record of packs; ignored", what.c_str());
        return packs;
    }
    auto field = [](const nlohmann::json& entry, const char* name) {
        return entry.contains(name) && entry[name].is_string() ? entry[name].get<std::string>()
                                                               : std::string();
    };
    for (const auto& [key, entry] : doc["packs"].items()) {
        if (!entry.is_object()) continue;
        PackRecordEntry e{field(entry, "sha256"), field(entry, "path"), field(entry, "text"),
                          field(entry, "probe")};
        if (!e.sha256.empty() && !e.path.empty()) packs[key] = e;
    }
    return packs;
}

bool PackRecord::remember(const std::string& storageFolder, const std::string& key,
                          const PackRecordEntry& entry) {
    std::map<std::string, PackRecordEntry> packs = load(storageFolder);
    packs[key] = entry;
    nlohmann::json doc = {{"packs", nlohmann::json::object()}};
    for (const auto& [k, e] : packs)
        doc["packs"][k] = {{"sha256", e.sha256}, {"path", e.path}, {"text", e.text}, {"probe", e.probe}};
    const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The next read would refuse it, and with it every pack it records.
    if (text.size() > kMaxFileBytes) {
        engine::log("PackRecord: recording %s would take the record past %zu bytes; not recorded",
                    key.c_str(), kMaxFileBytes);
        return false;
    }
    if (engine::FileUtils::writeFileAtomically(storageFolder + kFileName, text)) return true;
    engine::log("PackRecord: can not record %s", key.c_str());
    return false;
}
