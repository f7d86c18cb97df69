// Told on the main thread how a pack download ends or progresses.
#pragma once

#include "download/PackRequest.h"

// Error codes of a failed download (the zip downloader reports only these two).
enum LoadErrorCode : int {
    kErrorCodeNetwork = 1,     // the transfer was impossible or failed
    kErrorCodeUncompress = 3,  // the saved zip could not be unpacked
};

class LoadDelegateProtocol {
  public:
    virtual ~LoadDelegateProtocol() = default;
    virtual void onError(LoadErrorCode code) {}
    virtual void onProgress(int percent) {}  // of the newest transfer
    virtual void onSuccess() {}
    virtual void onIndex() {}  // the server's index of packs was read, or found missing
    // The getter's workers took `pack`: the newest transfer now, the one a screen shows.
    virtual void onStarted(const PackRequest& pack) {}
    // `pack`'s transfer ended; its worker unpacks it now.
    virtual void onTransferred(const PackRequest& pack) {}
    // The end of a pack, told in the order the packs were taken: in place (`pack.sha256` the
    // digest the server's index gives it), by default onSuccess; or failed, by default onError.
    virtual void onUnpacked(const PackRequest& pack) { onSuccess(); }
    virtual void onPackError(const PackRequest& pack, LoadErrorCode code) { onError(code); }
};
