// The one door to the sound engine. Sounds are named by bare file names; the name alone decides
// the folder. Starting an effect silences everything else; starting music silences every effect.
#pragma once

#include "commonClasses/Common/GameTypes.h"

class AudioManager final {
  public:
    static AudioManager* shareInstance();

    AudioManager(const AudioManager&) = delete;
    AudioManager& operator=(const AudioManager&) = delete;

    // The nine shared sounds, always in "Sound/common/".
    static constexpr const char* commonMusic[] = {
        "bg.mp3",     "big_brand.mp3",  "boji.mp3",   "chengzhang.mp3", "hand.mp3",
        "huafei.mp3", "shachongji.mp3", "shuihu.mp3", "treasure.mp3",
    };

    // The full path of a sound of `series` (the shared ones whatever the series); an autoreleased
    // engine string.
    const char* getPath(PlantOption series, const char* name) const;

    // Stops the music (releasing it) and every effect, then plays `name` once.
    unsigned playSoundEffect(PlantOption series, const char* name);
    void preloadSoundEffect(PlantOption series, const char* name);
    void unloadSoundEffect(PlantOption series, const char* name);
    void stopSoundEffect(unsigned handle);
    void stopAllEffects();

    // Stops every effect, then starts `name` as the music (replacing any music playing).
    void playBackgroundMusic(PlantOption series, const char* name, bool loop);
    void stopBackgroundMusic();  // and releases its data
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();

  private:
    friend class GameServices;  // makes the one instance
    AudioManager() = default;
    // The resolved path, or null with the "music path must no-null" record for `operation`.
    const char* resolveOrReport(PlantOption series, const char* name, const char* operation) const;
};
