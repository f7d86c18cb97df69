// The overlay a screen puts over itself while a pack it needs is fetched: a prompt box with the
// pack's name and progress, a back button and the remote's hand on it. It follows DataCenter
// once a second and closes itself when nothing is being fetched; OK or its button close it too.
// Closing hands the remote control back to the screen underneath. The download goes on. While it
// is up, touches on the screen below do nothing.
#pragma once

#include <string>

#include "download/LoadDelegateProtocol.h"
#include "engine/layer.h"

namespace engine {
class Label;
class Node;
}  // namespace engine
class NormalDelegate;
class PlantInfo;

class DownloadLayer final : public engine::Layer, public LoadDelegateProtocol {
  public:
    static constexpr int kTag = 1009;
    static constexpr int kZOrder = 10;
    static constexpr int kBackButtonTag = 100;

    static DownloadLayer* create();
    ~DownloadLayer() override;  // stops listening to the remote, forgets the screen
    bool init() override;

    // The screen underneath, told when the overlay closes; not owned.
    void setDelegate(NormalDelegate* screen) { delegate = screen; }

    // The once-a-second step: the status text again, and closing when the planner is idle.
    void onProgress(int percent) override;
    // The back button (and OK): tells the screen, then leaves it.
    void itemBtHandler(engine::Node* item);
    // The remote: OK closes the overlay, every other key does nothing.
    void controlBtResponse(engine::Ref* keyObject);

    // "<name>\n准备下载" or "<name>\n已经下载：42%" from DataCenter's nameOfLoad and percent (in
    // English "<name>\nGetting ready" or "<name>\nDownloaded: 42%").
    static std::string statusText();
    engine::Label* getTextLabel() const { return textLabel; }
    engine::Node* getBackButton() const { return backButton; }

    // Puts a fresh overlay (tag 1009, z-order 10) over `screen` after removing any earlier one;
    // `delegate` gets the remote back when it closes. Null (logged) when it cannot be built.
    static DownloadLayer* showOver(engine::Node* screen, NormalDelegate* delegate);
    // showOver for a screen that listens to the remote: the screen lets go of the remote and its
    // `hand` (may be null) is hidden first.
    static DownloadLayer* openOver(engine::Node* screen, NormalDelegate* delegate, PlantInfo* hand);
    // The Back key's first job: closes the overlay over `screen`, if any, and hands the remote back
    // to `delegate`. False when no overlay was up.
    static bool closeOver(engine::Node* screen, NormalDelegate* delegate);

  private:
    friend DownloadLayer* engine::createWithInit<DownloadLayer>();
    DownloadLayer() = default;
    void addHand();
    void addTouchShield();

    engine::Label* textLabel = nullptr;  // a child
    engine::Node* backButton = nullptr;  // in a child menu
    NormalDelegate* delegate = nullptr;  // the screen underneath, not owned
};
