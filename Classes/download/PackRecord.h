// The storage folder's record of the packs unpacked there ("packs.json"): for each, by its index key
// ("images/vegetable1/carrot.zip"), the SHA-256 it had and how it is asked for again, so a pack
// whose digest changed on the server is fetched again.
#pragma once

#include <map>
#include <string>

#include "download/PackRequest.h"

class PackRecord {
  public:
    static constexpr const char* kFileName = "packs.json";

    // What `storageFolder` (ending in "/") records; empty when nothing or something unreadable is
    // there. The requests come without an address: the server is the one of the day.
    static std::map<std::string, PackRequest> load(const std::string& storageFolder);
    // Records `pack` (all but its address) under `key`, replacing the file whole; false (logged)
    // when it cannot be written.
    static bool remember(const std::string& storageFolder, const std::string& key, const PackRequest& pack);
};
