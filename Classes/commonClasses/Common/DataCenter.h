// What the host gave (language, storage folder), the calls into the host, and the download queue.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "commonClasses/Common/Calendar.h"
#include "download/LoadDelegateProtocol.h"
#include "engine/ref.h"

class ImgZipGetter;

class DataCenter : public LoadDelegateProtocol {
  public:
    static DataCenter* shareInstance();

    ~DataCenter() override;  // ends the downloader: its workers are joined
    DataCenter(const DataCenter&) = delete;
    DataCenter& operator=(const DataCenter&) = delete;

    // getCid, getSid, language Chinese, savePath from the host's getSdPath; an empty queue and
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

    // The content server: scheme, host and port (default "http://127.0.0.1:8765"); the program
    // passes its --server option here before launch.
    static void setServerBase(const std::string& base);
    static const std::string& getServerBase();
    // Server base + "/tv/ploven/": the folder the picture and voice packs are asked from.
    static std::string getDownloadBaseAddress();

    // The host's storage folder followed by `tail`.
    std::string getDownloadParentPath(const std::string& tail);

    // Download queue: the newest request is at the end, and the end is served first.
    static int isContain(const std::vector<std::string>& list, const char* text);
    // `probe`: the file (from the storage folder) the game looks for to tell the pack is in; a pack
    // that does not bring it fails.
    void download(std::string address, std::string path, bool unzip, const char* text,
                  const std::string& probe = "");
    void startDownLoad();
    void downLoadSound(int category, int season);
    const std::vector<std::string>& getQueuedAddresses() const { return downloadAddresses; }
    const std::vector<std::string>& getQueuedPaths() const { return downloadPaths; }
    const std::vector<std::string>& getQueuedTexts() const { return downloadTexts; }
    const std::vector<std::string>& getQueuedProbes() const { return downloadProbes; }
    const std::string& getCurrentAddress() const { return currentAddress; }

    // The downloader's results: the toasts, "downloadComplement", and the queue moving on. The next
    // pack's transfer starts as soon as the last one's ends, while that one unpacks.
    void onError(LoadErrorCode code) override;
    void onProgress(int percent) override { setPercent(percent); }
    void onSuccess() override;
    void onTransferred() override;
    void onUnpacked() override;
    void onUnpackError(LoadErrorCode code) override;
    // The server's index arrived: packs whose digest changed since they were unpacked are queued
    // again, behind everything else; the copy on the device serves until the new one is in.
    void onIndex() override;

    virtual bool getIsLoading() const { return isLoading; }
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
    // Starts the next transfer unless one runs or a failure halted the queue.
    void startNext();
    bool isInFlight(const std::string& address) const;  // being fetched or unpacked
    bool isKnown(const std::string& address) const;     // queued or in flight
    void updateLoading();
    void appendRequest(const std::string& address, const std::string& path, const std::string& text,
                       const std::string& probe);
    void removeRequest(std::size_t index);
    void prependRequest(const std::string& address, const std::string& path, const std::string& text,
                        const std::string& probe);

    std::string savePath;
    std::vector<std::string> downloadAddresses;
    std::vector<std::string> downloadPaths;
    std::vector<std::string> downloadTexts;
    std::vector<std::string> downloadProbes;
    // The pack in transfer, and those transferred and unpacking (or waiting to), oldest first.
    std::string currentAddress;
    std::string currentPath;
    std::string currentProbe;
    struct InFlight {
        std::string address, path, probe, name;
    };
    std::deque<InFlight> unpacking;
    bool transferring = false;
    bool halted = false;  // a failure: the queue waits for the next startDownLoad
    std::string nameOfLoad;
    bool isLoading = false;
    int percent = 0;
    engine::RefPtr<ImgZipGetter> downloader;
};
