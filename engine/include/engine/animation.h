// A list of sprite frames with a delay per frame, played by the Animate action.
#pragma once

#include <vector>

#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class Animation final : public Ref {
  public:
    static Animation* create();
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);

    void addSpriteFrame(SpriteFrame* frame);  // null frames are skipped with a log line
    const std::vector<RefPtr<SpriteFrame>>& getFrames() const { return frames_; }
    std::size_t getFrameCount() const { return frames_.size(); }
    void setDelayPerUnit(float d) { delay_ = d; }
    float getDelayPerUnit() const { return delay_; }
    float getDuration() const { return delay_ * static_cast<float>(frames_.size()); }
    void setRestoreOriginalFrame(bool r) { restore_ = r; }
    bool getRestoreOriginalFrame() const { return restore_; }

  private:
    Animation() = default;
    std::vector<RefPtr<SpriteFrame>> frames_;
    float delay_ = 0;
    bool restore_ = false;
};

}  // namespace engine
