/*
 * Sets up nodes that take the stage's size: a plain layer, one filled with a colour, and a scene.
 * The layer also ties key input to its time on stage: the flag can change whenever the caller
 * likes, but the dispatcher gets the layer only while it runs.
 */
#include "engine/layer.h"

#include "engine/renderer.h"
#include "nodes/stage.h"

namespace engine {

Layer::Layer() = default;

// Removes the layer whatever its flag says, so that the dispatcher is not left with a pointer to a
// destroyed object.
Layer::~Layer() {
    Stage::shared().getKeypadDispatcher()->remove(this);
}

Layer* Layer::create() {
    return createWithInit<Layer>();
}

bool Layer::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::shared().getSize());
    return true;
}

void Layer::setKeypadEnabled(bool enabled) {
    if (enabled == keypadEnabled_) return;
    keypadEnabled_ = enabled;
    // Off stage only the flag changes; onEnter() registers the layer later.
    if (!isRunning()) return;
    if (enabled)
        Stage::shared().getKeypadDispatcher()->add(this);
    else
        Stage::shared().getKeypadDispatcher()->remove(this);
}

void Layer::onEnter() {
    Node::onEnter();
    if (keypadEnabled_) Stage::shared().getKeypadDispatcher()->add(this);
}

void Layer::onExit() {
    if (keypadEnabled_) Stage::shared().getKeypadDispatcher()->remove(this);
    Node::onExit();
}

LayerColor* LayerColor::create(const Color4B& color) {
    const Size win = Stage::shared().getSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    return createWithInit<LayerColor>(&LayerColor::initWithColor, color, width, height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init()) return false;
    color_ = color;
    // Must follow Layer::init(), which sets the stage's size.
    setContentSize({width, height});
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (color_.a == 0 || size_.width <= 0 || size_.height <= 0) return;
    renderer.fillRect(nodeToWorld.apply(Rect(0, 0, size_.width, size_.height)), color_);
}

Scene* Scene::create() {
    return createWithInit<Scene>();
}

bool Scene::init() {
    if (!Node::init()) return false;
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Stage::shared().getSize());
    return true;
}

}  // namespace engine
