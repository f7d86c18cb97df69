// The audio device over SDL2_mixer: effects are Mix_Chunks on the mixer's channels, the music
// track is a Mix_Music.
#include <SDL.h>
#include <SDL_mixer.h>

#include "backends/sdl_quiet.h"
#include "engine/log.h"
#include "media/audio_device.h"

namespace engine {

namespace {

// The device's opaque types are the mixer's own objects under another name.
constexpr int kChunkSize = 1024;

// No wrapper is allocated: the handle is the chunk's own address, and null stays null, so a failed
// load reaches the caller as null.
Mix_Chunk* asChunk(AudioEffect* effect) {
    return reinterpret_cast<Mix_Chunk*>(effect);
}
AudioEffect* asEffect(Mix_Chunk* chunk) {
    return reinterpret_cast<AudioEffect*>(chunk);
}
Mix_Music* asMusic(AudioTrack* track) {
    return reinterpret_cast<Mix_Music*>(track);
}
AudioTrack* asTrack(Mix_Music* music) {
    return reinterpret_cast<AudioTrack*>(music);
}

class SdlAudioDevice final : public AudioDevice {
  public:
    bool open(bool headless) override {
        if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        // What the sound libraries say of a missing card or sound server goes to the log; the
        // terminal reads the one line below.
        ignoreForeignRuntimeDir();
        quietAlsa();
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarning("SoundEngine: no audio (%s); sounds are recorded, not played", SDL_GetError());
            return false;
        }
        if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
            log("SoundEngine: no MP3 decoder plug-in (%s); using the built-in one", Mix_GetError());
        }
        if (!openAudio()) {
            logWarning("SoundEngine: cannot open the audio device (%s); sounds are recorded, not played",
                       Mix_GetError());
            Mix_Quit();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return false;
        }
        Mix_AllocateChannels(kChannels);
        return true;
    }

    void close() override {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }

    std::string lastError() const override { return Mix_GetError(); }

    AudioEffect* decodeEffect(const std::string& file) override {
        return asEffect(Mix_LoadWAV(file.c_str()));
    }
    void freeEffect(AudioEffect* effect) override { Mix_FreeChunk(asChunk(effect)); }
    std::size_t effectBytes(const AudioEffect* effect) const override {
        return effect ? reinterpret_cast<const Mix_Chunk*>(effect)->alen : 0;
    }
    // SDL keeps an error buffer per thread and frees it only for threads it started itself.
    void endWorkerThread() override { SDL_TLSCleanup(); }

    int play(AudioEffect* effect, bool loop) override {
        // Channel -1 takes the first free one. The last argument counts extra repeats, so 0 plays
        // once and -1 loops without end.
        return Mix_PlayChannel(-1, asChunk(effect), loop ? -1 : 0);
    }
    void halt(int channel) override { Mix_HaltChannel(channel); }
    void pause(int channel) override { Mix_Pause(channel); }
    void resume(int channel) override { Mix_Resume(channel); }
    // For channel -1 Mix_Playing returns how many channels are in use, so the result is true when
    // at least one is.
    bool isPlaying(int channel) const override { return Mix_Playing(channel) != 0; }
    // The mixer remembers a channel's last chunk after it ends, even one freed since: compare the
    // pointer, don't read through it.
    AudioEffect* effectOn(int channel) const override { return asEffect(Mix_GetChunk(channel)); }

    AudioTrack* openTrack(const std::string& file) override { return asTrack(Mix_LoadMUS(file.c_str())); }
    void freeTrack(AudioTrack* track) override { Mix_FreeMusic(asMusic(track)); }
    bool playTrack(AudioTrack* track, bool loop) override {
        // Unlike for effects, the count here is of whole plays, so once is 1, not 0.
        return Mix_PlayMusic(asMusic(track), loop ? -1 : 1) == 0;
    }
    void haltTrack() override { Mix_HaltMusic(); }
    void pauseTrack() override { Mix_PauseMusic(); }
    void resumeTrack() override { Mix_ResumeMusic(); }
    bool isTrackPlaying() const override { return Mix_PlayingMusic() != 0; }

  private:
    // One channel: every sound of the kit is mono, and an effect is held decoded in the mix's
    // format, so a stereo mix would keep each one twice over for the same sound (SDL spreads the
    // mix over the speakers).
    static bool openAudio() {
        for (int frequency : {44100, 22050}) {
            if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 1, kChunkSize) == 0) return true;
        }
        return false;
    }
};

}  // namespace

// The device comes back unopened; open() has to succeed before effects or tracks are loaded.
std::unique_ptr<AudioDevice> createSdlAudioDevice() {
    return std::make_unique<SdlAudioDevice>();
}

}  // namespace engine
