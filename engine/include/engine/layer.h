// Layers (full-window nodes that can take touches and the Back key), colour layers and scenes.
#pragma once

#include "engine/node.h"
#include "engine/touch.h"

namespace engine {

// Placed by its lower-left corner; content size = the window size.
class Layer : public Node, public TouchDelegate {
  public:
    static Layer* create();
    ~Layer() override;
    bool init() override;

    // While enabled and on stage the layer receives the Back key through keyBackClicked().
    void setKeypadEnabled(bool enabled);
    bool isKeypadEnabled() const { return keypadEnabled_; }
    virtual void keyBackClicked() {}

    void onEnter() override;
    void onExit() override;

  protected:
    Layer();
    friend Layer* createWithInit<Layer>();

  private:
    bool keypadEnabled_ = false;
};

// A flat colour rectangle of its content size, placed by its lower-left corner.
class LayerColor : public Layer {
  public:
    static LayerColor* create(const Color4B& color);  // window-sized
    static LayerColor* create(const Color4B& color, float width, float height);
    bool initWithColor(const Color4B& color, float width, float height);
    void setColor(const Color3B& c) {
        color_.r = c.r;
        color_.g = c.g;
        color_.b = c.b;
    }
    void setOpacity(uint8_t a) { color_.a = a; }
    const Color4B& getColor() const { return color_; }
    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  protected:
    LayerColor() = default;
    template <class T, class Base, class... Params, class... Args>
    friend T* createWithInit(bool (Base::*)(Params...), Args&&...);
    Color4B color_;
};

// The root of what is on screen; window-sized, placed by its lower-left corner.
class Scene : public Node {
  public:
    static Scene* create();
    bool init() override;

  protected:
    Scene() = default;
    friend Scene* createWithInit<Scene>();
};

}  // namespace engine
