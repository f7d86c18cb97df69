// The storage folder's record of the packs unpacked there ("packs.json"): for each, by its index key
// ("images/vegetable1/carrot.zip"), the SHA-256 it had and how it is asked for again, so a pack
// whose digest changed on the server is fetched again.
#pragma once

#include <cstddef>
#include <map>
#include <string>

struct PackRecordEntry {
    std::string sha256;
    std::string path;   // from the storage folder, as the queue names it
    std::string text;   // the name its toast shows
    std::string probe;  // the file that tells it is in
};

class PackRecord {
  public:
    static constexpr const char* kFileName = "packs.json";
    // A record of every pack the server has is a few kB: a larger file is not ours (it is refused
    // unread), and none is written.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // What `storageFolder` (ending in "/") records; empty when nothing or something unreadable is there.
    static std::map<std::string, PackRecordEntry> load(const std::string& storageFolder);
    // The entries of a record's text (`what` names it in the log); empty when it is not a record.
    static std::map<std::string, PackRecordEntry> parse(const std::string& text, const std::string& what);
    // Records `entry` under `key`, replacing the file whole; false (logged) when it cannot be written.
    static bool remember(const std::string& storageFolder, const std::string& key,
                         const PackRecordEntry& entry);
};
