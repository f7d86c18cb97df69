#include "download/PackRecord.h"

#include <nlohmann/json.hpp>

#include "engine/file_utils.h"
#include "engine/log.h"

std::map<std::string, PackRequest> PackRecord::load(const std::string& storageFolder) {
    std::map<std::string, PackRequest> packs;
    const std::string path = storageFolder + kFileName;
    const std::optional<std::string> text = engine::FileUtils::shared()->readText(path);  // checks the file
    if (!text) return packs;
    const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("packs") || !doc["packs"].is_object()) {
        engine::log("PackRecord: %s is not a record of packs; ignored", path.c_str());
        return packs;
    }
    auto field = [](const nlohmann::json& entry, const char* name) {
        return entry.contains(name) && entry[name].is_string() ? entry[name].get<std::string>()
                                                               : std::string();
    };
    for (const auto& [key, entry] : doc["packs"].items()) {
        if (!entry.is_object()) continue;
        PackRequest e{"", field(entry, "path"), field(entry, "text"), field(entry, "probe"),
                      field(entry, "sha256")};
        if (!e.sha256.empty() && !e.path.empty()) packs[key] = e;
    }
    return packs;
}

bool PackRecord::remember(const std::string& storageFolder, const std::string& key, const PackRequest& pack) {
    std::map<std::string, PackRequest> packs = load(storageFolder);
    packs[key] = pack;
    nlohmann::json doc = {{"packs", nlohmann::json::object()}};
    for (const auto& [k, e] : packs)
        doc["packs"][k] = {{"sha256", e.sha256}, {"path", e.path}, {"text", e.text}, {"probe", e.probe}};
    if (engine::FileUtils::writeFileAtomically(storageFolder + kFileName, doc.dump(1) + "\n")) return true;
    engine::log("PackRecord: can not record %s", key.c_str());
    return false;
}
