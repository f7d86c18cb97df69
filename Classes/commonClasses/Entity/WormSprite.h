// The pest that crawls next to the plant at the pest stage.
#pragma once

#include "engine/sprite.h"

class WormSprite final : public engine::Sprite {
  public:
    static WormSprite* create();
    ~WormSprite() override;  // stops its crawl
    // The engine sprite showing "chongzi1.png" (an empty sprite, logged, when the frame is missing).
    bool init() override;
    // Crawls forever: "chongzi1.png", "chongzi2.png", 0.5 s each.
    void runWormAnimate();

  private:
    friend WormSprite* engine::createWithInit<WormSprite>();
    WormSprite() = default;
};
