/*
 * Plays one music track and many effects through an audio device, with effects decoded on a worker
 * thread. playEffect() returns a handle at once: a cached effect starts directly, another waits
 * until deliverDecoded() hands the result to deliver(), which caches it and starts the waiting
 * handles. Effects that were only played are dropped, least recently played first, once they
 * exceed a byte budget; preloaded ones stay until they are unloaded or all sounds are freed. Music
 * is opened in the calling thread, one track at a time.
 */
#include "engine/sound_engine.h"

#include <cstdint>
#include <filesystem>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "media/audio_device.h"

namespace engine {

void SoundEngine::FreeEffect::operator()(AudioEffect* effect) const {
    device->freeEffect(effect);
}

// The loader's callback keeps a bare pointer taken from device_, so device_ must be initialised
// before loader_ and outlive its worker.
SoundEngine::SoundEngine()
    : device_(createSdlAudioDevice()), loader_([device = device_.get()] { device->endWorkerThread(); }) {}

SoundEngine* SoundEngine::shared() {
    static SoundEngine instance;
    return &instance;
}

// An open device is left as it is, whatever `headless` says; after a failed open the call can be
// repeated.
bool SoundEngine::init(bool headless) {
    if (open_) return true;
    open_ = device_->open(headless);
    return open_;
}

void SoundEngine::shutdown() {
    freeSounds();
    if (open_) {
        device_->close();
        open_ = false;
    }
}

// With open_ false, the destructor's shutdown() does not close the device either.
void SoundEngine::shutdownAtExit() {
    freeSounds();
    open_ = false;  // the mixer keeps running silence until the process ends
}

// Playback is halted before effects and track are freed, since a sounding channel still needs its
// data. effects_ holds the decoded effects to free; played_ and preloaded_ only refer to them by
// path.
void SoundEngine::freeSounds() {
    if (open_) {
        device_->halt(-1);
        device_->haltTrack();
    }
    loader_.stop();  // after the decode in hand; what was not delivered is freed
    pending_.clear();
    waiting_.clear();
    for (auto& [path, effect] : effects_) device_->freeEffect(effect);
    effects_.clear();
    played_.clear();
    preloaded_.clear();
    channels_.clear();
    if (music_) device_->freeTrack(music_);
    music_ = nullptr;
    musicPath_.clear();
    musicPaused_ = false;
}

// Callers record before doing anything else, so a call is noted even when the device is closed or
// the file is missing. Without a clock the time is 0.
void SoundEngine::record(const char* op, const std::string& path, unsigned handle, bool loop) {
    if (!recorder_) return;
    SoundCall call;
    call.time = clock_ ? clock_() : 0;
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

// A size that cannot be read is refused as well and logged as 0, because file_size() returns the
// largest value on an error.
bool longEnoughToBeSound(const std::string& full, const char* what) {
    std::error_code ec;
    const std::uintmax_t size = std::filesystem::file_size(full, ec);
    if (!ec && size >= kMinSoundBytes) return true;
    log("SoundEngine: %s %s is too short to be sound (%ju bytes)", what, full.c_str(), ec ? 0 : size);
    return false;
}

}  // namespace

// Loads `path` as the current track unless it already is; null (logged) when it cannot.
AudioTrack* SoundEngine::loadMusic(const std::string& path) {
    if (music_ && musicPath_ == path) return music_;
    if (music_) {
        device_->haltTrack();
        device_->freeTrack(music_);
        music_ = nullptr;
    }
    // Set before the checks, so it names the last track asked for even when loading fails. The
    // same path is then tried again, since the reuse test above also needs music_.
    musicPath_ = path;
    if (!open_) return nullptr;
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    if (!FileUtils::shared()->isFileReadable(full)) {
        log("SoundEngine: music %s not found", full.c_str());
        return nullptr;
    }
    if (!longEnoughToBeSound(full, "music")) return nullptr;
    music_ = device_->openTrack(full);
    if (!music_) log("SoundEngine: cannot decode music %s (%s)", full.c_str(), device_->lastError().c_str());
    return music_;
}

void SoundEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
    loadMusic(path);
}

void SoundEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, 0, loop);
    AudioTrack* music = loadMusic(path);
    musicPaused_ = false;
    if (!music) return;
    if (!device_->playTrack(music, loop))
        log("SoundEngine: cannot play music %s (%s)", path.c_str(), device_->lastError().c_str());
}

// Without `releaseData` the track stays loaded, and playing the same path again needs no new
// openTrack().
void SoundEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", "");
    if (open_) device_->haltTrack();
    musicPaused_ = false;
    if (releaseData) {
        if (music_) device_->freeTrack(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void SoundEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic", "");
    if (open_ && music_) device_->pauseTrack();
    musicPaused_ = true;
}

void SoundEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic", "");
    if (open_ && music_) device_->resumeTrack();
    musicPaused_ = false;
}

// A paused track counts as not playing, whatever the device reports, hence the separate
// musicPaused_.
bool SoundEngine::isBackgroundMusicPlaying() const {
    return open_ && music_ && !musicPaused_ && device_->isTrackPlaying();
}

// --- effects ---

int SoundEngine::liveChannel(unsigned handle) const {
    auto it = channels_.find(handle);
    if (it == channels_.end()) return -1;
    const int channel = it->second;
    // An effect that ends by itself leaves its entry in channels_, so the device is asked whether
    // the channel still sounds.
    return device_->isPlaying(channel) && device_->effectOn(channel) ? channel : -1;
}

// A program that ends without shutdown() still gets its decoded sounds back.
SoundEngine::~SoundEngine() {
    shutdown();
}

// Queues `full` for the worker unless it is already on its way. Missing files are found here, as
// before, so only decoding leaves the main thread.
bool SoundEngine::requestDecode(const std::string& full) {
    // The value in pending_ says whether the result is still wanted. unloadEffect() sets it false
    // and a new request sets it back, so the decode under way serves both.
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
    // The first function runs on the worker and uses only its copy of the path and the device. The
    // second changes the maps, which have no lock, and so must run on the main thread.
    loader_.request(
        [full, device = device_.get()] {
            AudioEffect* effect = device->decodeEffect(full);
            if (!effect)
                log("SoundEngine: cannot decode effect %s (%s)", full.c_str(), device->lastError().c_str());
            return Decoded(effect, FreeEffect{device});
        },
        [this, full](Decoded& decoded) { deliver(full, decoded); });
    return true;
}

void SoundEngine::deliverDecoded() {
    // Effects not yet cached start only from here, so this has to be called again and again. An
    // unloaded path stays in pending_ until its result arrives, so that one is collected too.
    if (!pending_.empty()) loader_.deliverCompleted();
}

// On the main thread, in request order: caches the effect and starts what waited for it.
void SoundEngine::deliver(const std::string& full, Decoded& decoded) {
    auto entry = pending_.find(full);
    const bool wanted = entry != pending_.end() && entry->second;
    if (entry != pending_.end()) pending_.erase(entry);
    // Frees an unwanted effect through its deleter; release() then gives null, as after a failed
    // decode, and nothing is cached or started.
    if (!wanted) decoded.reset();
    AudioEffect* effect = decoded.release();
    if (effect) {
        effects_[full] = effect;
        // Preloaded effects get no entry, so they neither count towards the budget nor get
        // evicted.
        if (!preloaded_.count(full)) played_[full] = {device_->effectBytes(effect), ++plays_};
    }
    // In handle order, which is request order.
    for (auto it = waiting_.begin(); it != waiting_.end();) {
        if (it->second.full != full) {
            ++it;
            continue;
        }
        if (effect) startEffect(it->first, effect, it->second.loop, it->second.paused, it->second.full);
        it = waiting_.erase(it);
    }
    // Comes after the starts above, so an effect that has just begun to sound is passed over.
    keepWithinBudget();
}

// Say the budget is 100 and effects of 60, 50 and 30 bytes were played in that order: the total is
// 140, the 60 goes, and 80 fits. If the 60 is still sounding, the 50 goes instead, leaving 90.
// With all sounding, the cache stays over budget until the next delivery.
void SoundEngine::keepWithinBudget() {
    std::size_t total = 0;
    for (const auto& [full, entry] : played_) total += entry.bytes;
    while (total > kPlayedBytes) {
        auto oldest = played_.end();
        for (auto it = played_.begin(); it != played_.end(); ++it) {
            const auto cached = effects_.find(it->first);
            AudioEffect* effect = cached == effects_.end() ? nullptr : cached->second;
            bool sounding = false;
            for (int channel = 0; open_ && channel < AudioDevice::kChannels && !sounding; ++channel)
                sounding = device_->effectOn(channel) == effect && device_->isPlaying(channel);
            if (!sounding && (oldest == played_.end() || it->second.lastPlayed < oldest->second.lastPlayed))
                oldest = it;
        }
        if (oldest == played_.end()) return;  // all of them sounding
        total -= oldest->second.bytes;
        if (auto cached = effects_.find(oldest->first); cached != effects_.end()) {
            device_->freeEffect(cached->second);
            effects_.erase(cached);
        }
        played_.erase(oldest);
    }
}

void SoundEngine::startEffect(unsigned handle, AudioEffect* effect, bool loop, bool paused,
                              const std::string& path) {
    const int channel = device_->play(effect, loop);
    if (channel < 0) {
        log("SoundEngine: no free channel for %s (%s)", path.c_str(), device_->lastError().c_str());
        return;
    }
    // Carries over a pause made while the effect was still being decoded.
    if (paused) device_->pause(channel);
    // The channel now belongs to this handle alone; older handles on it must not stop it.
    std::erase_if(channels_, [channel](const auto& entry) { return entry.second == channel; });
    // Say handle 4 ended on channel 2 and handle 9 now gets it: 4 is gone from the map, so
    // stopEffect(4) finds no channel.
    channels_[handle] = channel;
}

// The handle is returned even when the file is missing or cannot be decoded; later calls with it
// then find nothing to act on.
unsigned SoundEngine::playEffect(const std::string& path, bool loop) {
    const unsigned handle = nextHandle_++;
    if (nextHandle_ == 0) nextHandle_ = 1;  // 0 means "no effect" to callers
    record("playEffect", path, handle, loop);
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    if (auto it = effects_.find(full); it != effects_.end()) {
        if (auto entry = played_.find(full); entry != played_.end()) entry->second.lastPlayed = ++plays_;
        startEffect(handle, it->second, loop, false, path);
        return handle;
    }
    if (requestDecode(full)) waiting_[handle] = {full, loop, false};
    return handle;
}

void SoundEngine::stopEffect(unsigned handle) {
    record("stopEffect", "", handle);
    if (!open_) return;
    // A decode under way goes on: only this handle's start is dropped, and the effect can still be
    // cached.
    waiting_.erase(handle);
    const int channel = liveChannel(handle);
    if (channel >= 0) device_->halt(channel);
    channels_.erase(handle);
}

void SoundEngine::pauseEffect(unsigned handle) {
    record("pauseEffect", "", handle);
    if (!open_) return;
    if (auto it = waiting_.find(handle); it != waiting_.end()) it->second.paused = true;
    const int channel = liveChannel(handle);
    if (channel >= 0) device_->pause(channel);
}

void SoundEngine::resumeEffect(unsigned handle) {
    record("resumeEffect", "", handle);
    if (!open_) return;
    if (auto it = waiting_.find(handle); it != waiting_.end()) it->second.paused = false;
    const int channel = liveChannel(handle);
    if (channel >= 0) device_->resume(channel);
}

void SoundEngine::pauseAllEffects() {
    record("pauseAllEffects", "");
    if (!open_) return;
    for (auto& [handle, waiting] : waiting_) waiting.paused = true;
    device_->pause(-1);
}

void SoundEngine::resumeAllEffects() {
    record("resumeAllEffects", "");
    if (!open_) return;
    for (auto& [handle, waiting] : waiting_) waiting.paused = false;
    device_->resume(-1);
}

void SoundEngine::stopAllEffects() {
    record("stopAllEffects", "");
    waiting_.clear();
    if (open_) device_->halt(-1);
    channels_.clear();
}

void SoundEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    // Entered before the request, so that deliver() finds the path preloaded and gives it no
    // played_ entry.
    preloaded_.insert(full);
    played_.erase(full);  // kept from now on
    if (effects_.count(full) == 0) requestDecode(full);
}

void SoundEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
    const std::string full = FileUtils::shared()->fullPathForFilename(path);
    preloaded_.erase(full);
    played_.erase(full);
    if (auto pending = pending_.find(full); pending != pending_.end()) {
        // The decode itself goes on; deliver() reads this flag and frees the result.
        pending->second = false;
        std::erase_if(waiting_, [&full](const auto& entry) { return entry.second.full == full; });
    }
    auto it = effects_.find(full);
    if (it == effects_.end()) return;
    AudioEffect* effect = it->second;
    // Several handles may share one decoded effect, so each channel is checked and halted before
    // the effect is freed.
    if (open_) {
        for (int channel = 0; channel < AudioDevice::kChannels; ++channel) {
            if (device_->effectOn(channel) == effect) device_->halt(channel);
        }
    }
    device_->freeEffect(effect);
    effects_.erase(it);
}

bool SoundEngine::isEffectCached(const std::string& path) const {
    return effects_.count(FileUtils::shared()->fullPathForFilename(path)) != 0;
}

std::size_t SoundEngine::cachedEffectCount() const {
    return effects_.size();
}

// A handle still waiting for its decode has no channel yet and counts as not playing.
bool SoundEngine::isEffectPlaying(unsigned handle) const {
    return open_ && liveChannel(handle) >= 0;
}

}  // namespace engine
