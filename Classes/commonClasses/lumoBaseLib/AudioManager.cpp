/*
 * Turns a series and a bare sound name into a full path and passes it to the sound engine. The
 * shared list is checked first, then the name's prefix or ending picks a folder within the series.
 * The play, preload and unload calls resolve names the same way, so a sound is preloaded, played
 * and unloaded under one path as long as the series and name match.
 */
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
    // substr stops at the end of the name, so a name shorter than the prefix simply compares
    // unequal.
    return name.substr(0, prefix.size()) == prefix;
}

bool isCommonMusic(std::string_view name) {
    for (const char* common : AudioManager::commonMusic)
        if (name == common) return true;
    return false;
}

// The folder a bare sound name lives in; the first matching rule wins.
SoundKind kindOf(std::string_view name) {
    if (startsWith(name, "p_")) return SoundKind::kGrow;
    if (startsWith(name, "wiki_")) return SoundKind::kWiki;
    if (startsWith(name, "word_")) return SoundKind::kWordEn;
    if (startsWith(name, "w_")) return SoundKind::kWordZh;
    // Tested before the song ending, so "guo_song.mp3" goes to the series root and not to the
    // songs. Likewise "p_a_song.mp3" has already matched the first rule.
    if (startsWith(name, "guo")) return SoundKind::kSeriesRoot;
    constexpr std::string_view kSongSuffix = "_song.mp3";
    if (name.size() > 8 && name.ends_with(kSongSuffix)) return SoundKind::kPlantSong;
    return SoundKind::kSeriesRoot;
}

// The folder a bare sound name of `series` lives in.
const char* folderOf(PlantOption series, std::string_view name) {
    // Shared names skip the series rules: "hand.mp3" gives the common folder for every series.
    if (isCommonMusic(name)) return AppPreference::getCommonSoundPath();
    return AppPreference::soundFolder(series, kindOf(name));
}
}  // namespace

AudioManager* AudioManager::shareInstance() {
    return GameServices::shared().get<AudioManager>();
}

const char* AudioManager::getPath(PlantOption series, const char* name) const {
    if (!name) return nullptr;
    // The characters belong to the autoreleased string, so the pointer is for immediate use; copy
    // the text to keep it longer.
    return engine::String::createWithFormat("%s%s", folderOf(series, name), name)->getCString();
}

const char* AudioManager::resolveOrReport(PlantOption series, const char* name, const char* operation) const {
    const char* path = getPath(series, name);
    if (!path || !*path) {
        engine::logAssert(kSourceName, operation, "music path must no-null");
        return nullptr;
    }
    return path;
}

unsigned AudioManager::playSoundEffect(PlantOption series, const char* name) {
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    // Everything is silenced before the name is resolved, so a null name still stops the music and
    // the effects, and then returns 0 as the handle.
    sound->stopBackgroundMusic(true);
    sound->stopAllEffects();
    const char* path = resolveOrReport(series, name, "playSoundEffect");
    if (!path) return 0;
    return sound->playEffect(path, false);
}

void AudioManager::preloadSoundEffect(PlantOption series, const char* name) {
    if (const char* path = resolveOrReport(series, name, "preloadSoundEffect"))
        engine::SoundEngine::shared()->preloadEffect(path);
}

void AudioManager::unloadSoundEffect(PlantOption series, const char* name) {
    if (const char* path = resolveOrReport(series, name, "unloadSoundEffect"))
        engine::SoundEngine::shared()->unloadEffect(path);
}

void AudioManager::stopSoundEffect(unsigned handle) {
    engine::SoundEngine::shared()->stopEffect(handle);
}

void AudioManager::stopAllEffects() {
    engine::SoundEngine::shared()->stopAllEffects();
}

void AudioManager::playBackgroundMusic(PlantOption series, const char* name, bool loop) {
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    // Effects stop even when the name does not resolve; in that case the music already playing is
    // left alone.
    sound->stopAllEffects();
    if (const char* path = resolveOrReport(series, name, "playBackgroundMusic"))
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
