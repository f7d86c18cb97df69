// What the host gave (language, storage folder), the calls into the host, and the download queue
// of the packs asked from the content server the program gave the game (GameSetup).
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "commonClasses/Common/Calendar.h"
#include "download/LoadDelegateProtocol.h"
#include "download/PackRequest.h"
#include "engine/ref.h"

class ImgZipGetter;

class DataCenter : public LoadDelegateProtocol {
  public:
    static DataCenter* shareInstance();

    ~DataCenter() override;  // ends the downloader: its workers are joined
    DataCenter(const DataCenter&) = delete;
    DataCenter& operator=(const DataCenter&) = delete;

    // getCid, getSid, the remembered language, savePath from the host's getSdPath; an empty queue and
    // the downloader, with this as its delegate.
    bool init();

    // Calls the host's static method `name` (String)->int with `arg`; 0 when the host lacks it.
    int callJni(const char* name, const char* arg);
    void sendUmengEvent(const char* event) { callJni("sendUmengEvent", event); }

    const char* getLangStr() const { return language == 0 ? "en" : "zh"; }
    // The folder of downloaded content, ending in "/" (empty when the host has none).
    std::string getSavePath() const { return savePath; }

    // A copy of `text` with the non-overlapping occurrences of `from` replaced by `to`, left to
    // right, at most `limit` of them (-1: all).
    static std::string replaceStr(const std::string& text, const std::string& from, const std::string& to,
                                  int limit);

    // The content server the program gave at start (GameSetup): scheme, host and port, without a
    // final "/"; or a local folder laid out as the server's /tv/ploven/ ("file:///usr/share/
    // florimo/packs", the content package); empty when none was given.
    const std::string& getServerBase() const { return serverBase; }
    // Server base + "/tv/ploven/" (a local folder + "/"): the folder the picture and voice packs
    // are asked from.
    std::string getDownloadBaseAddress() const;
    // The request for the pack at `paths` (a plant row's picture or voice pack) on this server.
    PackRequest packRequest(const PackPaths& paths, const std::string& text) const;
    // The voice pack of category `category` (0 to 4), season 1 or 2 (the seasonings have one
    // pack); an empty request for another category.
    PackRequest voicePackRequest(int category, int season) const;

    // The host's storage folder followed by `tail`.
    std::string getDownloadParentPath(const std::string& tail);

    // Download queue: the newest request is at the end, and the end is served first.
    static int isContain(const std::vector<std::string>& list, const char* text);
    // Queues a request: one already queued with the same address is moved to the end (served
    // next), one being fetched or unpacked is left alone. Its `probe` is the file the game looks
    // for to tell the pack is in; a pack that does not bring it fails.
    void download(PackRequest pack);
    // The same for a request of `address`, `path` and `text`, without a probe (the flag is not read).
    void download(std::string address, std::string path, bool unzip, const char* text);
    void startDownLoad();
    void downLoadSound(int category, int season);
    // Views of the queue, one field of every request, oldest first.
    std::vector<std::string> getQueuedAddresses() const { return queuedField(&PackRequest::address); }
    std::vector<std::string> getQueuedPaths() const { return queuedField(&PackRequest::path); }
    std::vector<std::string> getQueuedTexts() const { return queuedField(&PackRequest::text); }
    std::vector<std::string> getQueuedProbes() const { return queuedField(&PackRequest::probe); }
    // The packs taken from the queue and not yet in (fetched, unpacked, or waiting for their turn to
    // be told), in the order they were taken.
    std::vector<PackRequest> getPacksUnderWay() const;
    // Those, then the queue from its end: every pack in the order it is served.
    std::vector<PackRequest> getPacksInServeOrder() const;
    // The address of the oldest pack being transferred (the one the overlay names, as if the packs
    // came one at a time); empty when none is.
    const std::string& getCurrentAddress() const { return current.address; }

    // The downloader's results: the toasts and "downloadComplement". The queue moves on by itself:
    // the downloader's workers take the next pack as soon as one is free; a failure stops it, with
    // the packs taken after the one that failed, until the next start.
    void onStarted(const PackRequest& pack) override;  // the name and percent the overlay shows
    void onError(LoadErrorCode code) override;
    void onProgress(int percent) override { setPercent(percent); }
    void onSuccess() override;
    void onTransferred(const PackRequest& pack) override;
    void onUnpacked(const PackRequest& pack) override;
    void onPackError(const PackRequest& pack, LoadErrorCode code) override;
    // The server's index arrived: packs whose digest changed since they were unpacked, and packs on
    // the device that the record does not know, are queued again, behind everything else; the copy
    // on the device serves until the new one is in.
    void onIndex() override;

    virtual bool getIsLoading() const { return isLoading; }
    // The server's index is being read with nothing else to fetch: a pack it says changed may follow.
    bool isReadingIndex() const { return readingIndex; }
    virtual void setIsLoading(bool loading) { isLoading = loading; }
    virtual int getPercent() const { return percent; }
    virtual void setPercent(int value) { percent = value; }
    virtual std::string getNameOfLoad() const { return nameOfLoad; }
    virtual void setNameOfLoad(const std::string& name);

    int language = 1;  // 0 English, 1 Chinese; written by the language buttons
    // Today as days since 1970-01-01: the host's local date, or `dayOverride` when that is set (>= 0).
    int getToday() const { return dayOverride >= 0 ? dayOverride : localDayNumber(); }
    int dayOverride = -1;

  protected:
    friend class GameServices;  // makes the one instance
    DataCenter() = default;

  private:
    void showToast(const std::string& text);
    void showFailure(LoadErrorCode code);
    // Lets the downloader serve the queue.
    void startNext();
    bool isKnown(const std::string& address) const;  // queued or under way
    void updateLoading();
    std::vector<std::string> queuedField(std::string PackRequest::*field) const;
    // `name` as the overlay's text buffer holds it.
    static std::string shownName(const std::string& name);
    void endTransfer(const PackRequest& pack);
    void showFirstTransfer();  // current, nameOfLoad and percent follow the oldest transfer
    // Where the plant rows put every pack (each once), and the request of the pack of index key `key`.
    static const std::vector<PackPaths>& packPlaces();
    std::optional<PackRequest> rowRequest(const std::string& key) const;
    // Once a start, before the first pack: what a kill left in the storage folder goes.
    void cleanLeftovers();

    std::string serverBase;
    std::string savePath;
    // The packs in transfer as the downloader told them, oldest first, and the one shown (empty
    // when none).
    std::deque<PackRequest> transfers;
    PackRequest current;
    bool storageChecked = false;  // cleanLeftovers has run
    std::string nameOfLoad;
    bool isLoading = false;
    bool readingIndex = false;
    int percent = 0;
    engine::RefPtr<ImgZipGetter> downloader;
};
