// The desktop stand-in for the phone's host activity: storage folder, toasts drawn over the screen,
// analytics events appended to events.jsonl, storage check and exit.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/node.h"
#include "engine/ref.h"

namespace host {

class Bridge;

class DesktopHost final {
  public:
    struct Options {
        std::string storageDir;  // folder of downloaded content and settings
        int cid = 1001;          // answers of getCid / getSid
        int sid = 2002;
        std::function<void()> onExit;  // toExit: the program ends
    };

    explicit DesktopHost(Options options);  // creates the storage folder
    ~DesktopHost();                         // unregisters its methods and removes its overlay
    DesktopHost(const DesktopHost&) = delete;
    DesktopHost& operator=(const DesktopHost&) = delete;

    // Registers every host method on the bridge.
    void install(Bridge& bridge);
    // The storage folder with a trailing "/".
    const std::string& storagePath() const { return storage_; }

    // Toasts: each shown for 2 s on the program clock (stacked upwards, newest on top, three at
    // most), and logged.
    void showToast(const std::string& text);
    const std::vector<std::string>& toastHistory() const { return history_; }
    std::vector<std::string> visibleToasts() const;  // oldest first
    engine::Node* overlay();  // the director's overlay node that draws the toasts (created on first use)

  private:
    struct Toast {
        std::string text;
        engine::Node* box;  // child of the overlay
    };
    int canUseStorage() const;
    void appendEvent(const std::string& name) const;
    void hideToast(engine::Node* box);
    void stackToasts();

    Options options_;
    std::string storage_;
    std::vector<std::string> history_;
    std::vector<Toast> shown_;
    engine::RefPtr<engine::Node> overlay_;
    Bridge* bridge_ = nullptr;  // where install() registered the methods
};

}  // namespace host
