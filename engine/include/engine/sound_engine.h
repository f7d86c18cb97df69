// One music track and any number of short effects, played by an audio device (SDL2_mixer's). Paths
// relative to the resources folder or absolute. A missing or undecodable file plays nothing
// (logged); calls never fail.
// Effects not yet cached are decoded on a worker thread and start on the main thread at the first
// deliverDecoded() after their decode (the director calls it every frame). A preloaded effect stays
// decoded until it is unloaded; one decoded only to be played stays while the effects so played
// hold at most kPlayedBytes, the least recently played that is not sounding going first.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/background_loader.h"

namespace engine {

class AudioDevice;
struct AudioEffect;
struct AudioTrack;

struct SoundCall {
    double time = 0;      // program clock, seconds
    std::string op;       // "playEffect", "stopEffect", "playBackgroundMusic", ...
    std::string path;     // as given (empty for calls without one)
    unsigned handle = 0;  // effect handle, when the call has one
    bool loop = false;
};

class SoundEngine final {
  public:
    // A screen reads a prompt or a name once and seldom again: such effects are not kept for good.
    static constexpr std::size_t kPlayedBytes = 1 << 20;

    static SoundEngine* shared();
    SoundEngine();
    ~SoundEngine();
    SoundEngine(const SoundEngine&) = delete;
    SoundEngine& operator=(const SoundEngine&) = delete;

    // Opens the audio device; headless uses its silent ("dummy") driver. Without a device every call is
    // still accepted and recorded, and plays nothing.
    bool init(bool headless);
    // Stops and frees every sound and closes the device, which first lets the audio drain (the
    // dummy driver sleeps two buffers long, about 65 ms).
    void shutdown();
    // The same for a process about to end: the device is left to the end of the process, so
    // nothing waits for the drain. Nothing may be played afterwards.
    void shutdownAtExit();
    bool isAudioOpen() const { return open_; }

    void preloadBackgroundMusic(const std::string& path);
    void playBackgroundMusic(const std::string& path, bool loop);  // replaces any music playing
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    bool isBackgroundMusicPlaying() const;
    const std::string& currentMusicPath() const { return musicPath_; }

    // A new handle, never 0. A cached effect starts now; any other once decoded. A pending effect
    // keeps the pauses it was given (one by one or all at once) and starts paused if paused.
    unsigned playEffect(const std::string& path, bool loop = false);
    void stopEffect(unsigned handle);
    void pauseEffect(unsigned handle);
    void resumeEffect(unsigned handle);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    void preloadEffect(const std::string& path);         // queues the decode; cached once delivered
    void unloadEffect(const std::string& path);          // a pending decode is dropped when it arrives
    bool isEffectCached(const std::string& path) const;  // decoded and delivered
    std::size_t cachedEffectCount() const;
    bool isEffectPlaying(unsigned handle) const;  // started and still sounding (paused counts)

    // Called by the director once per frame: caches finished decodes and starts their effects, in
    // request order. Deterministic mode (headless runs) first waits for every decode queued so far.
    void deliverDecoded();
    void setDeterministic(bool on) { loader_.setDeterministic(on); }
    bool isDeterministic() const { return loader_.isDeterministic(); }
    void waitForPending() { loader_.waitForPending(); }         // blocks until the worker is idle
    std::size_t decodeCount() const { return decodesQueued_; }  // decodes ever queued (tests)

    // Every call, as it is made (the program's sound record), stamped with the time `clock` gives
    // (the runtime's: the director's clock; none: 0).
    void setRecorder(std::function<void(const SoundCall&)> recorder) { recorder_ = std::move(recorder); }
    void setClock(std::function<double()> clock) { clock_ = std::move(clock); }

  private:
    struct Waiting {  // an effect requested before its decode was delivered
        std::string full;
        bool loop = false;
        bool paused = false;
    };
    // A decoded effect; null when the file could not be decoded (logged by the worker). Freed
    // by its device when it is dropped on the way.
    struct FreeEffect {
        AudioDevice* device = nullptr;
        void operator()(AudioEffect* effect) const;
    };
    using Decoded = std::unique_ptr<AudioEffect, FreeEffect>;
    void freeSounds();  // halts and frees every sound; the device stays as it is
    void record(const char* op, const std::string& path, unsigned handle = 0, bool loop = false);
    bool requestDecode(const std::string& full);  // false when there is nothing to wait for
    void startEffect(unsigned handle, AudioEffect* effect, bool loop, bool paused, const std::string& path);
    void deliver(const std::string& full, Decoded& decoded);
    void keepWithinBudget();  // frees the least recently played effects beyond kPlayedBytes
    AudioTrack* loadMusic(const std::string& path);  // the current track, loaded unless it is already
    int liveChannel(unsigned handle) const;          // the channel still playing the handle's sound, or -1
    std::unique_ptr<AudioDevice> device_;
    bool open_ = false;
    std::string musicPath_;
    AudioTrack* music_ = nullptr;
    bool musicPaused_ = false;
    unsigned nextHandle_ = 1;
    std::map<std::string, AudioEffect*> effects_;  // full path -> decoded effect
    struct Played {                                // a cached effect that was not preloaded
        std::size_t bytes = 0;
        uint64_t lastPlayed = 0;
    };
    std::map<std::string, Played> played_;  // full path -> its size and when it last started
    std::set<std::string> preloaded_;       // full paths asked for by preloadEffect, until unloaded
    uint64_t plays_ = 0;
    std::map<unsigned, int> channels_;  // handle -> mixer channel
    std::function<void(const SoundCall&)> recorder_;
    std::function<double()> clock_;

    std::map<std::string, bool> pending_;  // full path queued for decoding -> still wanted
    std::map<unsigned, Waiting> waiting_;  // handle -> effect to start once its path arrives
    std::size_t decodesQueued_ = 0;
    BackgroundLoader<Decoded> loader_;  // the worker only decodes; the cache is the main thread's
};

}  // namespace engine
