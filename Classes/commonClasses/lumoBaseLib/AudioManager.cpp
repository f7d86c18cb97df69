#include "commonClasses/lumoBaseLib/AudioManager.h"

#include <string_view>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/GameServices.h"
#include "engine/log.h"
#include "engine/sound_engine.h"
#include "engine/value.h"

namespace {
constexpr const char* kSourceName = "jni/Classes/commonClasses/lumoBaseLib/AudioManager";

bool startsWith(std::string_view name, std::string_view prefix) {
    return name.substr(0, prefix.size()) == prefix;
}

bool isCommonMusic(std::string_view name) {
    for (const char* common : AudioManager::commonMusic)
        if (name == common) return true;
    return false;
}

// The folder a bare sound name lives in; the first matching rule wins.
const char* folderOf(std::string_view name) {
    AppPreference* preference = AppPreference::shareInstance();
    if (isCommonMusic(name)) return AppPreference::getCommonSoundPath();
    if (startsWith(name, "p_")) return preference->getGrowSoundPath();
    if (startsWith(name, "wiki_")) return preference->getWikiSongPath();
    if (startsWith(name, "word_")) return preference->getWord_enSongPath();
    if (startsWith(name, "w_")) return preference->getWord_zhSongPath();
    if (startsWith(name, "guo")) return preference->getGouSoundPath();
    constexpr std::string_view kSongSuffix = "_song.mp3";
    if (name.size() > 8 && name.ends_with(kSongSuffix)) return preference->getPlantSongPath();
    return preference->getGouSoundPath();
}
}  // namespace

AudioManager* AudioManager::shareInstance() {
    return GameServices::shared().get<AudioManager>();
}

const char* AudioManager::getPath(const char* name) const {
    if (!name) return nullptr;
    return engine::String::createWithFormat("%s%s", folderOf(name), name)->getCString();
}

const char* AudioManager::resolveOrReport(const char* name, const char* operation) const {
    const char* path = getPath(name);
    if (!path || !*path) {
        engine::logAssert(kSourceName, operation, "music path must no-null");
        return nullptr;
    }
    return path;
}

unsigned AudioManager::playSoundEffect(const char* name) {
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    sound->stopBackgroundMusic(true);
    sound->stopAllEffects();
    const char* path = resolveOrReport(name, "playSoundEffect");
    if (!path) return 0;
    return sound->playEffect(path, false);
}

void AudioManager::preloadSoundEffect(const char* name) {
    if (const char* path = resolveOrReport(name, "preloadSoundEffect"))
        engine::SoundEngine::shared()->preloadEffect(path);
}

void AudioManager::unloadSoundEffect(const char* name) {
    if (const char* path = resolveOrReport(name, "unloadSoundEffect"))
        engine::SoundEngine::shared()->unloadEffect(path);
}

void AudioManager::stopSoundEffect(unsigned handle) {
    engine::SoundEngine::shared()->stopEffect(handle);
}

void AudioManager::stopAllEffects() {
    engine::SoundEngine::shared()->stopAllEffects();
}

void AudioManager::playBackgroundMusic(const char* name, bool loop) {
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    sound->stopAllEffects();
    if (const char* path = resolveOrReport(name, "playBackgroundMusic"))
        sound->playBackgroundMusic(path, loop);
}

void AudioManager::stopBackgroundMusic() {
    engine::SoundEngine::shared()->stopBackgroundMusic(true);
}

void AudioManager::pauseBackgroundMusic() {
    engine::SoundEngine::shared()->pauseBackgroundMusic();
}

void AudioManager::resumeBackgroundMusic() {
    engine::SoundEngine::shared()->resumeBackgroundMusic();
}
