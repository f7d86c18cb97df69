// One music track and any number of short effects (over SDL2_mixer). Paths relative to the
// resources folder or absolute. A missing or undecodable file plays nothing (logged); calls never fail.
#pragma once

#include <functional>
#include <map>
#include <string>

namespace engine {

struct SoundCall {
    double time = 0;      // program clock, seconds
    std::string op;       // "playEffect", "stopEffect", "playBackgroundMusic", ...
    std::string path;     // as given (empty for calls without one)
    unsigned handle = 0;  // effect handle, when the call has one
    bool loop = false;
};

class SoundEngine {
public:
    static SoundEngine* shared();

    // Opens the audio device; headless uses SDL's "dummy" driver. Without a device every call is
    // still accepted and recorded, and plays nothing.
    bool init(bool headless);
    void shutdown();
    bool isAudioOpen() const { return open_; }

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);  // replaces any music playing
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& currentMusicPath() const { return musicPath_; }

    unsigned playEffect(const std::string& path, bool loop = false);  // a new handle, never 0
    void stopEffect(unsigned handle);
    void pauseEffect(unsigned handle);
    void resumeEffect(unsigned handle);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);
    bool isEffectCached(const std::string& path) const;
    std::size_t cachedEffectCount() const;

    // Every call, as it is made (the program's sound record).
    void setRecorder(std::function<void(const SoundCall&)> recorder) { recorder_ = std::move(recorder); }

private:
    void record(const char* op, const std::string& path, unsigned handle = 0, bool loop = false);
    bool open_ = false;
    std::string musicPath_;
    void* music_ = nullptr;
    bool musicPaused_ = false;
    unsigned nextHandle_ = 1;
    std::map<std::string, void*> effects_;  // full path -> decoded chunk
    std::map<unsigned, int> channels_;      // handle -> mixer channel
    std::function<void(const SoundCall&)> recorder_;
};

}  // namespace engine
