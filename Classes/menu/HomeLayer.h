// The home screen, as a small stand-in that performs only its scene changes: one button per
// category leads through the loading screen to the plant menu; Back twice within 2 s exits.
#pragma once

#include "screens/ControlDelegate.h"
#include "screens/MessageBoxLayer.h"
#include "screens/SceneScaleLayer.h"

class HomeLayer final : public SceneScaleLayer, public ControlDelegate, public MessageBoxProtocol {
  public:
    static HomeLayer* create();
    bool init() override;
    void keyBackClicked() override;

    // The category buttons, by tag: 17 vegetables, 18 fruits, 19 seasonings, 20 flowers, 21 crops.
    void onButtonClick(engine::Node* item);
    void setExitValue();
    bool isExitArmed() const { return exitArmed; }

    void toLetf() override {}
    void toRight() override {}
    void toUp() override {}
    void toDown() override {}
    void toConfirm() override {}
    void onClick() override;

  private:
    friend HomeLayer* engine::createWithInit<HomeLayer>();
    HomeLayer() = default;

    bool exitArmed = false;
};
