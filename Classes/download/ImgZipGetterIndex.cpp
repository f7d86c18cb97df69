// The server's index of packs ("index.json" beside them): read once by the transfer worker, and
// every pack it lists checked against it before it is unpacked.
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <mutex>

#include "download/ImgZipGetter.h"
#include "engine/log.h"

// Only text that is no index as a whole gives nothing; a bad entry costs that entry alone. An
// empty "packs" object is still an index, so readIndexOnce() marks it Read, not Absent.
std::optional<ImgZipGetter::PackIndex> ImgZipGetter::parseIndex(const std::string& text) {
    // The false turns exceptions off: broken text gives a discarded value, tested on the next
    // line.
    const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("packs") || !doc["packs"].is_object())
        return std::nullopt;
    PackIndex packs;
    std::size_t leftOut = 0;
    for (const auto& [key, entry] : doc["packs"].items()) {
        std::string digest;
        // A size written as -5 or 1.5 is not unsigned, so digest stays empty and the length test
        // below drops the entry.
        if (entry.is_object() && entry.contains("size") && entry["size"].is_number_unsigned() &&
            entry.contains("sha256") && entry["sha256"].is_string())
            digest = entry["sha256"].get<std::string>();
        // Either case of hex digit: kept in lower case, as our own digests are written.
        const bool hex = digest.size() == 64 && std::all_of(digest.begin(), digest.end(), [](char c) {
                             return std::isxdigit((unsigned char)c) != 0;
                         });
        if (!hex) {
            ++leftOut;
            continue;
        }
        std::transform(digest.begin(), digest.end(), digest.begin(),
                       [](char c) { return char(std::tolower((unsigned char)c)); });
        packs[key] = {entry["size"].get<uint64_t>(), digest};
    }
    if (leftOut > 0)
        engine::log("ImgZipGetter: %zu entries of the index have no size and SHA-256; left out", leftOut);
    return packs;
}

void ImgZipGetter::setIndexUrl(const std::string& url) {
    std::lock_guard<std::mutex> lock(indexMutex);
    // The same URL keeps what was read; only a new one goes back to Unread, which makes the next
    // pack read it.
    if (url == indexUrl) return;
    indexUrl = url;
    indexState = IndexState::Unread;
    index.clear();
}

bool ImgZipGetter::hasIndex() const {
    std::lock_guard<std::mutex> lock(indexMutex);
    return indexState == IndexState::Read;
}

ImgZipGetter::PackIndex ImgZipGetter::getIndex() const {
    std::lock_guard<std::mutex> lock(indexMutex);
    return index;
}

std::string ImgZipGetter::indexKey(const std::string& url) const {
    std::lock_guard<std::mutex> lock(indexMutex);
    // Without a slash, npos plus 1 is 0, so the folder is empty and no pack has a key. An index at
    // ".../packs/index.json" gives the pack ".../packs/a/1.zip" the key "a/1.zip".
    const std::string folder = indexUrl.substr(0, indexUrl.rfind('/') + 1);
    if (folder.empty() || !url.starts_with(folder)) return "";
    return url.substr(folder.size());
}

std::string ImgZipGetter::getLastDigest() const {
    std::lock_guard<std::mutex> lock(indexMutex);
    return lastDigest;
}

const char* ImgZipGetter::indexRefusal(const std::string& url, const std::string& digest, long long length,
                                       std::string& listedDigest) {
    // indexKey() takes indexMutex itself and the mutex is not recursive, so this must run before
    // the lock below.
    const std::string key = indexKey(url);
    std::optional<IndexedPack> listed;
    listedDigest.clear();
    {
        std::lock_guard<std::mutex> lock(indexMutex);
        auto it = index.find(key);
        if (indexState == IndexState::Read && it != index.end()) listed = it->second;
    }
    // An unlisted pack is not refused; listedDigest stays empty to show that no entry was matched.
    if (!listed) return nullptr;
    if (uint64_t(length) != listed->size) return "its size differs from the server's index";
    if (digest != listed->sha256) return "its SHA-256 differs from the server's index";
    listedDigest = digest;
    return nullptr;
}
