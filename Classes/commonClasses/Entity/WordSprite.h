// One Chinese character of the plant's name: its still picture, and when touched its reading and
// its writing played stroke by stroke as a flip-book of prepared images ("<prefix><k>.png").
#pragma once

#include <memory>
#include <string>

#include "commonClasses/Common/GameTypes.h"
#include "commonClasses/Entity/WordClickDelegate.h"
#include "engine/sprite.h"
#include "engine/touch.h"

class WordSprite final : public engine::Sprite, public engine::TouchDelegate {
  public:
    static constexpr float kFrameSeconds = 0.25f;

    // A new character; returned even when its first picture is missing (it then shows nothing and
    // ignores touches), so the word panel can place it like any other.
    static WordSprite* nodeWithFontPrefix(const char* prefix, int count, const char* soundName,
                                          PlantOption series);
    ~WordSprite() override;  // stops the writing and releases its pictures

    using engine::Sprite::init;
    // Shows frame 1 and preloads the reading; false (nothing stored) when frame 1 cannot be loaded.
    bool init(const char* prefix, int count, const char* soundName, PlantOption series);

    void readSound();
    void stopSound();
    // Frames 1 to frameCount at 0.25 s each, their loading started now; then afterAnimFinished.
    void drawAnim();
    // Back to the still picture: writing and reading stopped, frames released, frame 1 shown.
    void resetFont();
    // Drops frames 1 to frameCount from the texture cache.
    void clearCache();
    void afterAnimFinished();

    void onEnter() override;  // a touch receiver at priority 0 that does not swallow
    void onExit() override;
    // A touch inside (edges count) tells the delegate, then reads and writes; a touch with id -1
    // comes from the remote control in engine coordinates.
    bool touchBegan(engine::Touch* touch) override;

    bool hasPicture() const { return frameCount > 0; }
    bool isWriting() const;
    const std::string& getFramePrefix() const { return framePrefix; }
    int getFrameCount() const { return frameCount; }
    const std::string& getSoundName() const { return soundName; }

    WordClickDelegate* delegate = nullptr;  // not owned: the play layer, this sprite's parent

  private:
    WordSprite() = default;
    std::string frameName(int k) const;
    void showFirstFrame();
    void prefetchFrames();
    void showFrame(int k);

    std::string framePrefix;
    int frameCount = 0;
    std::string soundName;
    PlantOption series = kPlantOptionQuelite;  // whose reading `soundName` is
    unsigned soundId = 0;
    std::shared_ptr<int> writing_;  // alive while a writing runs; its frames' decodings watch it
};
