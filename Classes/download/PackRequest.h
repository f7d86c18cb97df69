// One content pack as it is asked for: queued, fetched, unpacked, recorded and shown while it comes.
// The queue, the getter's transfer and unpacking, the storage's record of packs and the overlay's
// text all carry this one value; PackRequest::of builds it from where the plant rows put the pack.
#pragma once

#include <string>

// Where a pack is, as the content kit places it (the plant rows carry one for each plant's
// pictures and one for its series' voices): `key` below the server's pack folder, which is also
// the pack's name in the server's index; `zip` where the download is saved and `probe` the file
// whose presence stands for the whole pack, both from the storage folder.
struct PackPaths {
    const char* key;
    const char* zip;
    const char* probe;
};

struct PackRequest {
    std::string address;  // the zip on the server; the request's key in the download queue
    std::string path;     // the zip, from the storage folder ("Images/vegetable1/carrot.zip")
    std::string text;     // what the overlay and the toasts call it
    std::string probe;    // from the storage folder: the file that tells the pack is in (empty: any)
    std::string sha256;   // the server index's digest of what arrived (empty: unlisted, or not yet)

    // The request for the pack at `paths` on the server whose pack folder is `packFolder` (ending
    // in "/"), shown as `text`.
    static PackRequest of(const PackPaths& paths, const std::string& packFolder, std::string text);
};
