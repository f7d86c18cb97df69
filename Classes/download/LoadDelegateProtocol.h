// Told on the main thread how a pack download ends or progresses.
#pragma once

// Error codes of a failed download (the zip downloader reports only these two).
enum LoadErrorCode : int {
    kErrorCodeNetwork = 1,     // the transfer was impossible or failed
    kErrorCodeUncompress = 3,  // the saved zip could not be unpacked
};

class LoadDelegateProtocol {
  public:
    virtual ~LoadDelegateProtocol() = default;
    virtual void onError(LoadErrorCode code) {}
    virtual void onProgress(int percent) {}
    virtual void onSuccess() {}
    virtual void onIndex() {}  // the server's index of packs was read, or found missing
    // A pack's transfer ended and its unpacking started (or waits for the one before): the next
    // transfer may begin. Its unpacking ends with onUnpacked or onUnpackError, which by default are
    // onSuccess and onError.
    virtual void onTransferred() {}
    virtual void onUnpacked() { onSuccess(); }
    virtual void onUnpackError(LoadErrorCode code) { onError(code); }
};
