// What the sound engine needs of an audio library: a device, decoded effects played on mixer
// channels, and one streamed music track. The sound engine keeps the handles, the cache and the
// records; the device only does what it is told. backends/sdl_audio.cpp is the SDL2_mixer one.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

namespace engine {

struct AudioEffect;  // a decoded effect, made and freed by its device
struct AudioTrack;   // a music file opened for playing

class AudioDevice {
  public:
    static constexpr int kChannels = 16;

    virtual ~AudioDevice() = default;

    // Headless opens the library's silent driver. False (logged) when there is no device.
    virtual bool open(bool headless) = 0;
    virtual void close() = 0;  // waits while the last buffers drain
    // Why the last call of this thread failed, for the log.
    virtual std::string lastError() const = 0;

    // Decoding may run on any thread; endWorkerThread() runs on such a thread as it ends.
    virtual AudioEffect* decodeEffect(const std::string& file) = 0;  // null on failure
    virtual void freeEffect(AudioEffect* effect) = 0;
    virtual std::size_t effectBytes(const AudioEffect* effect) const = 0;  // the decoded samples
    virtual void endWorkerThread() = 0;

    // Channels 0 to kChannels - 1; -1 means every channel where a call takes one.
    virtual int play(AudioEffect* effect, bool loop) = 0;  // the channel, or -1 when none is free
    virtual void halt(int channel) = 0;
    virtual void pause(int channel) = 0;
    virtual void resume(int channel) = 0;
    virtual bool isPlaying(int channel) const = 0;         // sounding or paused
    virtual AudioEffect* effectOn(int channel) const = 0;  // the effect it was last given, if any

    virtual AudioTrack* openTrack(const std::string& file) = 0;  // null on failure
    virtual void freeTrack(AudioTrack* track) = 0;               // halts it first when it plays
    virtual bool playTrack(AudioTrack* track, bool loop) = 0;
    virtual void haltTrack() = 0;
    virtual void pauseTrack() = 0;
    virtual void resumeTrack() = 0;
    virtual bool isTrackPlaying() const = 0;
};

std::unique_ptr<AudioDevice> createSdlAudioDevice();

}  // namespace engine
