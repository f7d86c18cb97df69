/*
 * Reads and writes the JSON record of unpacked packs, trusting the caller's places over the file.
 * load() reads the text and parse() keeps an entry only when its key, zip, probe and digest pass,
 * filling the request from the matching place. remember() starts from what load() accepts, lays
 * the arrived packs over it and writes the whole file again, so entries that load() drops also
 * vanish from the file at the next successful write.
 */
#include "download/PackRecord.h"

#include <nlohmann/json.hpp>

#include <algorithm>

#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

// A toast's name, not a story: longer texts are cut between characters.
constexpr std::size_t kMaxTextBytes = 100;

// Compares the text of the keys, not the pointers. The result points into the caller's `places`
// and is null for an unknown key.
const PackPaths* placeOf(const std::string& key, PackRecord::Places places) {
    for (const PackPaths& place : places)
        if (key == place.key) return &place;
    return nullptr;
}

// Exactly 64 lowercase hex digits; a digest in capitals is refused.
bool isDigest(const std::string& text) {
    return text.size() == 64 && std::all_of(text.begin(), text.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

std::string shortText(std::string text) {
    if (text.size() <= kMaxTextBytes) return text;
    // text[length] is the first byte cut off. While it is a UTF-8 continuation byte, the cut would
    // split a character, so it moves back: a three-byte character at bytes 99 to 101 leaves 99
    // bytes.
    std::size_t length = kMaxTextBytes;
    while (length > 0 && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) --length;
    text.resize(length);
    return text;
}

}  // namespace

std::map<std::string, PackRequest> PackRecord::load(const std::string& storageFolder, Places places) {
    const std::string path = storageFolder + kFileName;
    const std::optional<std::string> text = engine::FileUtils::readStoredFile(path, kMaxFileBytes);
    if (!text) return {};
    return parse(*text, path, places);
}

std::map<std::string, PackRequest> PackRecord::parse(const std::string& text, const std::string& what,
                                                     Places places) {
    std::map<std::string, PackRequest> packs;
    // With exceptions off, broken JSON comes back as a discarded value, which the next check turns
    // into an empty result.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("packs") || !doc["packs"].is_object()) {
        engine::log("PackRecord: %s is not a record of packs; ignored", what.c_str());
        return packs;
    }
    // A missing field or one of another type reads as empty text, where a plain get would throw.
    auto field = [](const nlohmann::json& entry, const char* name) {
        return entry.is_object() && entry.contains(name) && entry[name].is_string()
                   ? entry[name].get<std::string>()
                   : std::string();
    };
    std::size_t strangers = 0;
    for (const auto& [key, entry] : doc["packs"].items()) {
        const PackPaths* place = placeOf(key, places);
        if (!place) {
            ++strangers;
            continue;
        }
        // An entry without a probe passes and takes the place's own; one without a path fails the
        // comparison with the place's zip.
        const std::string sha256 = field(entry, "sha256"), zip = field(entry, "path"),
                          probe = field(entry, "probe");
        // A place the file names itself would take the pack wherever it says, outside the storage too.
        if (zip != place->zip || (!probe.empty() && probe != place->probe)) {
            engine::log("PackRecord: the entry for %s names %s, not where the pack lies; dropped",
                        key.c_str(), zip.c_str());
            continue;
        }
        if (!isDigest(sha256)) {
            engine::log("PackRecord: the entry for %s has no SHA-256; dropped", key.c_str());
            continue;
        }
        packs[key] = PackRequest{"", place->zip, shortText(field(entry, "text")), place->probe, sha256};
    }
    if (strangers > 0)
        engine::log("PackRecord: %s names %zu packs the game does not have; dropped", what.c_str(),
                    strangers);
    return packs;
}

bool PackRecord::remember(const std::string& storageFolder, const std::string& key, const PackRequest& pack,
                          Places places) {
    return remember(storageFolder, std::map<std::string, PackRequest>{{key, pack}}, places);
}

bool PackRecord::remember(const std::string& storageFolder, const std::map<std::string, PackRequest>& arrived,
                          Places places) {
    std::map<std::string, PackRequest> packs = load(storageFolder, places);
    // `any` decides whether to write, `all` what a good write returns. With one known pack and one
    // stranger, the known one is recorded and the result is still false.
    bool all = true, any = false;
    for (const auto& [key, pack] : arrived) {
        const PackPaths* place = placeOf(key, places);
        if (!place || pack.path != place->zip || !isDigest(pack.sha256)) {
            engine::log("PackRecord: %s at %s is not a pack the game has; not recorded", key.c_str(),
                        pack.path.c_str());
            all = false;
            continue;
        }
        packs[key] = PackRequest{"", place->zip, shortText(pack.text), place->probe, pack.sha256};
        any = true;
    }
    // Nothing acceptable arrived, or nothing at all: the file stays untouched.
    if (!any) return false;
    nlohmann::json doc = {{"packs", nlohmann::json::object()}};
    for (const auto& [k, e] : packs)
        doc["packs"][k] = {{"sha256", e.sha256}, {"path", e.path}, {"text", e.text}, {"probe", e.probe}};
    // The default handler throws on invalid UTF-8; this one puts a replacement character in its
    // place, so one bad name cannot stop the record.
    const std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
    // The next read would refuse it, and with it every pack it records.
    if (text.size() > kMaxFileBytes) {
        engine::log("PackRecord: recording %zu packs would take the record past %zu bytes; not recorded",
                    arrived.size(), kMaxFileBytes);
        return false;
    }
    if (engine::FileUtils::writeFileAtomically(storageFolder + kFileName, text)) return all;
    engine::log("PackRecord: can not record %zu packs", arrived.size());
    return false;
}
