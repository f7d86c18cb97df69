// The growing plant: numbered full-size pictures, played a stage at a time. A stage's pictures are
// decoded in the background just before it plays and dropped before the next one.
#pragma once

#include <string>
#include <vector>

#include "engine/geometry.h"
#include "engine/sprite.h"

namespace engine {
class Texture2D;
}

class PlantGrowFinishedDelegate {
  public:
    virtual ~PlantGrowFinishedDelegate() = default;
    virtual void afterPlantGrowFinished() = 0;  // the end of every stage animation
    virtual void gestureRecognized() = 0;
};

// How a series' plant steps through its pictures (one row per series, PlantSprites.cpp).
struct PlantStages {
    float stageFrameCounts[7];  // picture numbers each stage advances, by stage 0..6
    int restFrames[4];          // picture numbers left out of the animations
};

class PlantSprite : public engine::Sprite {
  public:
    static constexpr int kPictureCount = 15;
    static constexpr int kLastStage = 6;

    ~PlantSprite() override;  // clears the delegate and drops the stage pictures

    // The engine sprite; rest frames 4, 7, 10, 13.
    bool init() override;
    void nodeWithPlistName(const std::string& plistName, const std::string& imagePrefix,
                           const engine::Vec2& toolAreaOrigin, const engine::Vec2& pestPoint);
    // Stage 0, picture 1.
    void initWithPlistName(const std::string& plistName, const std::string& imagePrefix,
                           const engine::Vec2& toolAreaOrigin, const engine::Vec2& pestPoint);

    // Starts the next stage: its pictures load in the background, then `d` - 0.05/n s a frame.
    virtual void growUpAnim(float d);
    // One requested picture has arrived (null when it could not be decoded).
    void loading(engine::Texture2D* texture);
    // The stage's animation has ended: the rest picture of stages 1 to 4, then the delegate.
    virtual void afterAnimFinished(engine::Node* node);
    virtual void resetSelf();  // stage 0, picture 1
    // Drops pictures 1 to 15 from the texture cache; a picture still shown keeps its texture.
    void clearGrowupImage();

    // Picture numbers of stage s (1..6): start(s) to end(s), both included.
    int stageStart(int s) const;
    int stageEnd(int s) const;
    std::string picturePath(int k) const;

    int getStage() const { return stage; }
    void setStage(int s) { stage = s; }
    const std::string& getPlistName() const { return plistName; }
    const std::string& getImagePrefix() const { return imagePrefix; }
    const engine::Vec2& getToolAreaOrigin() const { return toolAreaOrigin; }
    const engine::Vec2& getPestPoint() const { return pestPoint; }
    float getFrameDuration() const { return frameDuration; }
    int getPendingLoads() const { return pendingLoads; }
    const float* getStageFrameCounts() const { return stageFrameCounts; }
    const int* getRestFrames() const { return restFrames; }

    PlantGrowFinishedDelegate* delegate = nullptr;  // not owned

  protected:
    PlantSprite() = default;
    void setStages(const PlantStages& stages);
    // Shows picture k at once (from the cache or the file); false, keeping the picture, when missing.
    bool showPicture(int k);

    int stage = 0;
    std::string plistName;
    std::string imagePrefix;
    engine::Vec2 toolAreaOrigin;
    engine::Vec2 pestPoint;
    float frameDuration = 0;
    int pendingLoads = 0;
    float stageFrameCounts[7] = {};
    int restFrames[4] = {};

  private:
    bool isRestFrame(int k) const;
    std::vector<int> picturesShownAtOnce(int s, const std::vector<int>& requested) const;
    void playStage();
};
