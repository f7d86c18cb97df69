/*
 * Plays one music track and many short effects through SDL_mixer. Music loads on the calling
 * thread; effects are decoded by a background loader, and deliverDecoded brings them back to the
 * main thread, where they are cached in effects_ and started for the handles that wait. A handle
 * sits in waiting_ until its sound is decoded, then in channels_, which maps it to a mixer
 * channel. Calls that load, play, pause or stop are also reported to an optional recorder, even
 * with no device open.
 */
#include "engine/sound_engine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <cstdint>
#include <filesystem>

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace engine {
namespace {

// With sixteen effects sounding or paused, a seventeenth finds no free channel and is dropped with
// a log line.
constexpr int kChannels = 16;
// In sample frames: at 44100 Hz, 1024 of them last about 23 ms. A larger chunk makes sounds start
// later, a smaller one risks gaps.
constexpr int kChunkSize = 1024;

Mix_Chunk* asChunk(void* p) {
    return static_cast<Mix_Chunk*>(p);
}
Mix_Music* asMusic(void* p) {
    return static_cast<Mix_Music*>(p);
}
void freeChunk(void* p) {
    Mix_FreeChunk(asChunk(p));
}

// SDL keeps an error buffer per thread and frees it only for threads it started itself.
void releaseSdlThreadState() {
    SDL_TLSCleanup();
}

bool openDevice() {
    for (int frequency : {44100, 22050}) {
        if (Mix_OpenAudio(frequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) == 0) return true;
    }
    return false;
}

}  // namespace

SoundEngine::SoundEngine() : loader_(releaseSdlThreadState) {}

SoundEngine* SoundEngine::shared() {
    static SoundEngine instance;
    return &instance;
}

// A repeated call returns true and ignores `headless`. On failure what was started is shut down
// again and open_ stays false; the other methods then record their calls without playing.
bool SoundEngine::init(bool headless) {
    if (open_) return true;
    // SDL picks its driver when the audio subsystem starts, so this must come first. The 1
    // overrides a value already in the environment.
    if (headless) SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("SoundEngine: no audio (%s); sounds are recorded, not played", SDL_GetError());
        return false;
    }
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("SoundEngine: no MP3 decoder plug-in (%s); using the built-in one", Mix_GetError());
    }
    if (!openDevice()) {
        log("SoundEngine: cannot open the audio device (%s); sounds are recorded, not played",
            Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(kChannels);
    open_ = true;
    return true;
}

// May run twice, as when the destructor follows an explicit call: by then the lists are empty and
// open_ is false. Sounds are freed while the mixer is still open.
void SoundEngine::shutdown() {
    freeSounds();
    if (open_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        open_ = false;
    }
}

// With open_ false, the destructor's shutdown leaves the device alone too.
void SoundEngine::shutdownAtExit() {
    freeSounds();
    open_ = false;  // the mixer keeps running silence until the process ends
}

void SoundEngine::freeSounds() {
    if (open_) {
        // Playback halts before the chunks and the music it reads are freed.
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    loader_.stop();  // after the decode in hand; what was not delivered is freed
    pending_.clear();
    waiting_.clear();
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(asChunk(chunk));
    effects_.clear();
    channels_.clear();
    if (music_) Mix_FreeMusic(asMusic(music_));
    music_ = nullptr;
    musicPath_.clear();
    musicPaused_ = false;
}

// The callers report before they check anything, so a call is recorded even when its file is
// missing. The time is the director's clock, which stands still while the director is paused.
void SoundEngine::record(const char* op, const std::string& path, unsigned handle, bool loop) {
    if (!recorder_) return;
    SoundCall call;
    call.time = Director::shared()->getTotalTime();
    call.op = op;
    call.path = path;
    call.handle = handle;
    call.loop = loop;
    recorder_(call);
}

// --- music ---

namespace {

// No sound format fits in fewer bytes (a WAV header alone is 44), and the mixer's decoders leak
// on a few bytes: such a file is refused before it reaches them.
constexpr std::uintmax_t kMinSoundBytes = 32;

bool longEnoughToBeSound(const std::string& full, const char* what) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(full, ec);
    // The error must be asked first: on failure file_size returns the largest uintmax_t, which
    // would pass the size test.
    if (!ec && size >= kMinSoundBytes) return true;
    log("SoundEngine: %s %s is too short to be sound (%ju bytes)", what, full.c_str(), ec ? 0 : size);
    return false;
}

// Loads `path` as the current track unless it already is; null (logged) when it cannot.
Mix_Music* loadMusic(bool open, void*& music, std::string& currentPath, const std::string& path) {
    // Asking for the loaded track again neither reloads nor halts it.
    if (music && currentPath == path) return asMusic(music);
    // Only one track is held, so the old one goes before the new one is looked for; if that fails,
    // there is no music.
    if (music) {
        Mix_HaltMusic();
        Mix_FreeMusic(asMusic(music));
        music = nullptr;
    }
    // Kept even when loading fails. As `music` is then null, the next call for this path tries
    // again.
    currentPath = path;
    if (!open) return nullptr;
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    if (!FileUtils::shared()->isFileReadable(full)) {
        log("SoundEngine: music %s not found", full.c_str());
        return nullptr;
    }
    if (!longEnoughToBeSound(full, "music")) return nullptr;
    music = Mix_LoadMUS(full.c_str());
    if (!music) log("SoundEngine: cannot decode music %s (%s)", full.c_str(), Mix_GetError());
    return asMusic(music);
}

}  // namespace

// Preloading a track other than the current one stops the one that plays.
void SoundEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
    loadMusic(open_, music_, musicPath_, path);
}

void SoundEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, 0, loop);
    Mix_Music* music = loadMusic(open_, music_, musicPath_, path);
    musicPaused_ = false;
    if (!music) return;
    // Mix_PlayMusic takes the number of plays, so 1 is once; Mix_PlayChannel in startEffect takes
    // the number of repeats, so there 0 is once. In both, -1 loops for good.
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0)
        log("SoundEngine: cannot play music %s (%s)", path.c_str(), Mix_GetError());
}

void SoundEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", "");
    if (open_) Mix_HaltMusic();
    musicPaused_ = false;
    // Without releaseData the track stays loaded, and playing the same path again needs no
    // decoding.
    if (releaseData) {
        if (music_) Mix_FreeMusic(asMusic(music_));
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SoundEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", "");
    if (open_ && music_) Mix_PauseMusic();
    musicPaused_ = true;
}

void SoundEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", "");
    if (open_ && music_) Mix_ResumeMusic();
    musicPaused_ = false;
}

bool SoundEngine::isBackgroundMusicPlaying() const {
    // Mix_PlayingMusic stays nonzero while music is paused, so the pause is tracked in
    // musicPaused_.
    return open_ && music_ && !musicPaused_ && Mix_PlayingMusic() != 0;
}

// --- effects ---

namespace {

// The channel still playing `handle`'s sound, or -1.
int liveChannel(const std::map<unsigned, int>& channels, unsigned handle) {
    auto it = channels.find(handle);
    if (it == channels.end()) return -1;
    const int channel = it->second;
    // An entry in the map outlives its sound, since nothing removes it when the sound ends by
    // itself; the mixer is asked whether the channel is still busy.
    return Mix_Playing(channel) && Mix_GetChunk(channel) ? channel : -1;
}

}  // namespace

// A program that ends without shutdown() still gets its decoded sounds back.
SoundEngine::~SoundEngine() {
    shutdown();
}

// Queues `full` for the worker unless it is already on its way. Missing files are found here, as
// before, so only decoding leaves the main thread.
bool SoundEngine::requestDecode(const std::string& full) {
    // pending_ maps a path to whether its result is still wanted. A second request joins the
    // first, so one decode serves all the handles that wait for it.
    if (auto it = pending_.find(full); it != pending_.end()) {
        it->second = true;  // wanted again after an unload
        return true;
    }
    if (!FileUtils::shared()->isFileReadable(full)) {
        log("SoundEngine: effect %s not found", full.c_str());
        return false;
    }
    if (!longEnoughToBeSound(full, "effect")) return false;
    if (!open_) return false;
    pending_[full] = true;
    ++decodesQueued_;
    loader_.request(
        [full] {
            Mix_Chunk* chunk = Mix_LoadWAV(full.c_str());
            if (!chunk) log("SoundEngine: cannot decode effect %s (%s)", full.c_str(), Mix_GetError());
            // The chunk may be null after a failed decode; deliver then drops the handles that
            // wait for it.
            return Decoded(chunk, freeChunk);
        },
        [this, full](Decoded& decoded) { deliver(full, decoded); });
    return true;
}

void SoundEngine::deliverDecoded() {
    // Skips the loader on frames when no decode is under way.
    if (!pending_.empty()) loader_.deliverCompleted();
}

// On the main thread, in request order: caches the effect and starts what waited for it.
void SoundEngine::deliver(const std::string& full, Decoded& decoded) {
    auto entry = pending_.find(full);
    const bool wanted = entry != pending_.end() && entry->second;
    if (entry != pending_.end()) pending_.erase(entry);
    // Unloaded while decoding: the chunk is freed here, release then gives null, and nothing is
    // cached or started.
    if (!wanted) decoded.reset();
    // From here effects_ owns the chunk, until unloadEffect or freeSounds frees it.
    void* chunk = decoded.release();
    if (chunk) effects_[full] = chunk;
    // In handle order, which is request order.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.full != full) {
            ++it;
            continue;
        }
        // With a null chunk the waiting entry is still erased, so its handle stays silent.
        if (chunk) startEffect(it->first, chunk, it->second.loop, it->second.paused, it->second.full);
        it = waiting_.erase(it);
    }
}

void SoundEngine::startEffect(unsigned handle, void* chunk, bool loop, bool paused, const std::string& path) {
    // The first -1 asks the mixer for any free channel.
    const int channel = Mix_PlayChannel(-1, asChunk(chunk), loop ? -1 : 0);
    if (channel < 0) {
        log("SoundEngine: no free channel for %s (%s)", path.c_str(), Mix_GetError());
        return;
    }
    // A pause that came during decoding is carried out now that there is a channel.
    if (paused) Mix_Pause(channel);
    // The channel now belongs to this handle alone; older handles on it must not stop it.
    std::erase_if(channels_, [channel](const auto& entry) { return entry.second == channel; });
    channels_[handle] = channel;
}

// Returns a handle at once, whatever becomes of the sound. A cached effect starts here; another
// waits for its decode. If the file is missing, the handle matches no channel, and stopping or
// pausing it later does nothing.
unsigned SoundEngine::playEffect(const std::string& path, bool loop) {
    const unsigned handle = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;  // 0 means "no effect" to callers
    record("playEffect", path, handle, loop);
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    if (auto it = effects_.find(full); it != effects_.end()) {
        startEffect(handle, it->second, loop, false, path);
        return handle;
    }
    if (requestDecode(full)) waiting_[handle] = {full, loop, false};
    return handle;
}

void SoundEngine::stopEffect(unsigned handle) {
    record("stopEffect", "", handle);
    if (!open_) return;
    // A sound still being decoded will not start for this handle, but the decode goes on and its
    // result is cached.
    waiting_.erase(handle);
    const int channel = liveChannel(channels_, handle);
    if (channel >= 0) Mix_HaltChannel(channel);
    channels_.erase(handle);
}

void SoundEngine::pauseEffect(unsigned handle) {
    record("pauseEffect", "", handle);
    if (!open_) return;
    // Not started yet, so there is no channel to pause; the flag goes to startEffect.
    if (auto it = waiting_.find(handle); it != waiting_.end()) it->second.paused = true;
    const int channel = liveChannel(channels_, handle);
    if (channel >= 0) Mix_Pause(channel);
}

void SoundEngine::resumeEffect(unsigned handle) {
    record("resumeEffect", "", handle);
    if (!open_) return;
    if (auto it = waiting_.find(handle); it != waiting_.end()) it->second.paused = false;
    const int channel = liveChannel(channels_, handle);
    if (channel >= 0) Mix_Resume(channel);
}

void SoundEngine::pauseAllEffects() {
    record("pauseAllEffects", "");
    if (!open_) return;
    // Sounds waiting for their decode are paused too, while one first played after this call
    // starts as usual.
    for (auto& [handle, waiting] : waiting_) waiting.paused = true;
    Mix_Pause(-1);
}

void SoundEngine::resumeAllEffects() {
    record("resumeAllEffects", "");
    if (!open_) return;
    for (auto& [handle, waiting] : waiting_) waiting.paused = false;
    Mix_Resume(-1);
}

void SoundEngine::stopAllEffects() {
    record("stopAllEffects", "");
    // Otherwise a decode that finishes later would start its sound after everything was stopped.
    waiting_.clear();
    if (open_) Mix_HaltChannel(-1);
    channels_.clear();
}

void SoundEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    if (effects_.count(full) == 0) requestDecode(full);
}

void SoundEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    if (auto pending = pending_.find(full); pending != pending_.end()) {
        // The decode is not called back; deliver throws its result away unless requestDecode marks
        // the path as wanted again.
        pending->second = false;
        // The handles are dropped as well, so a new request for the same file does not start the
        // old ones.
        std::erase_if(waiting_, [&full](const auto& entry) { return entry.second.full == full; });
    }
    auto it = effects_.find(full);
    if (it == effects_.end()) return;
    Mix_Chunk* chunk = asChunk(it->second);
    if (open_) {
        // Channels playing this chunk are halted before it is freed. Other effects play on.
        for (int channel = 0; channel < kChannels; ++channel) {
            if (Mix_GetChunk(channel) == chunk) Mix_HaltChannel(channel);
        }
    }
    Mix_FreeChunk(chunk);
    effects_.erase(it);
}

bool SoundEngine::isEffectCached(const std::string& path) const {
    return effects_.count(FileUtils::shared()->fullPathForFilename(path)) != 0;
}

std::size_t SoundEngine::cachedEffectCount() const {
    return effects_.size();
}

// A paused effect counts as playing, since Mix_Playing does not look at the pause; one still being
// decoded does not count.
bool SoundEngine::isEffectPlaying(unsigned handle) const {
    return open_ && liveChannel(channels_, handle) >= 0;
}

}  // namespace engine
