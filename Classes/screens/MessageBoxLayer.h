// The modal first-start message box: closes on a touch anywhere or on the remote's OK key.
#pragma once

#include "engine/layer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class MessageBoxProtocol {
  public:
    virtual ~MessageBoxProtocol() = default;
    virtual void onClick() {}
};

// A child of an already scaled screen, so it works in design coordinates.
class MessageBoxLayer final : public engine::Layer {
  public:
    static MessageBoxLayer* create();
    ~MessageBoxLayer() override;  // clears the delegate and its "controlNotity" observer
    bool init() override;

    // Tells the delegate (if any), then removes and destroys the box.
    void itemBtHandler(engine::Node* item);
    // Key 23 closes the box; every other key is ignored.
    void controlBtResponse(engine::Ref* keyObject);

    MessageBoxProtocol* delegate = nullptr;  // not owned

  private:
    friend MessageBoxLayer* engine::createWithInit<MessageBoxLayer>();
    MessageBoxLayer() = default;
};
