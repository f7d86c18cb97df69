// The storage folder's record of the packs unpacked there ("packs.json"): for each, by its index key
// ("images/vegetable1/carrot.zip"), the SHA-256 it had, so a pack whose digest changed on the server
// is fetched again. Anything else on the machine may have written the file: only the digest is taken
// from it. Where a pack lies comes from the plant rows' pack places, never from the file.
#pragma once

#include <cstddef>
#include <map>
#include <span>
#include <string>

#include "download/PackRequest.h"

class PackRecord {
  public:
    static constexpr const char* kFileName = "packs.json";
    // A record of every pack the server has is a few kB: a larger file is not ours (it is refused
    // unread), and none is written.
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;

    // The packs a record may name, as the plant rows place them.
    using Places = std::span<const PackPaths>;

    // What `storageFolder` (ending in "/") records of the packs at `places`; empty when nothing or
    // something unreadable is there. The requests come without an address (the server is the one of
    // the day) and with the places' zip and probe. An entry under a key no place has, or naming
    // another zip or probe than its place's, or without a digest, is dropped (logged).
    static std::map<std::string, PackRequest> load(const std::string& storageFolder, Places places);
    // The same from a record's text (`what` names it in the log).
    static std::map<std::string, PackRequest> parse(const std::string& text, const std::string& what,
                                                    Places places);
    // Records `pack` (its digest, and its place's zip, probe and its text) under `key`, replacing the
    // file whole; false (logged) when `key` is not at `places`, or the file cannot be written, or
    // would be larger than the next read takes.
    static bool remember(const std::string& storageFolder, const std::string& key, const PackRequest& pack,
                         Places places);
    // The same for several packs at once (by key), in one write: those not at `places` are left out.
    static bool remember(const std::string& storageFolder, const std::map<std::string, PackRequest>& packs,
                         Places places);
};
