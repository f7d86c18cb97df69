#include "engine/runtime.h"

#include "engine/director.h"
#include "engine/file_utils.h"
#include "engine/notification_center.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/settings.h"
#include "engine/sound_engine.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"

namespace engine {

// The pool and the notification centre first: everything after may autorelease or post. The font
// library opens with the first label and stays for the process, as does the application object,
// which the game makes.
Runtime::Runtime(RuntimeOptions options) : options_(std::move(options)) {
    AutoreleasePool::shared();
    NotificationCenter::shared();
    FileUtils::shared()->setResourceRoot(options_.resourceRoot);
    Settings::shared()->setFilePath(options_.settingsFile);

    dropPictures();
    TextureCache* textures = TextureCache::shared();
    texturesWereDeterministic_ = textures->isDeterministic();
    textures->setDeterministic(options_.deterministic);

    Director* director = Director::shared();
    director->reset();
    director->setRenderer(options_.renderer.get());
    if (!options_.renderer) director->setWinSize(options_.winSize);
    director->setAnimationInterval(1.0 / 60);
    director->setFullRedraw(options_.fullRedraw);

    SoundEngine* sound = SoundEngine::shared();
    sound->setClock([] { return Director::shared()->getTotalTime(); });
    soundWasDeterministic_ = sound->isDeterministic();
    sound->setDeterministic(options_.deterministic);
    sound->init(options_.headlessSound);
}

// Background loads finished first, so none lands in the emptied caches.
void Runtime::dropPictures() {
    TextureCache::shared()->waitForPending();
    SpriteFrameCache::shared()->removeAllSpriteFrames();
    TextureCache::shared()->removeAllTextures();
}

void Runtime::endScenes() {
    if (scenesEnded_) return;
    scenesEnded_ = true;
    SoundEngine* sound = SoundEngine::shared();
    sound->setRecorder(nullptr);
    sound->setClock(nullptr);
    if (options_.soundLeftRunningAtEnd)
        sound->shutdownAtExit();
    else
        sound->shutdown();
    Director::shared()->reset();
}

Runtime::~Runtime() {
    endScenes();
    dropPictures();
    TextureCache* textures = TextureCache::shared();
    // Code that runs the engine without a runtime (a bench's own scene) finds the modes as they were.
    textures->setDeterministic(texturesWereDeterministic_);
    SoundEngine::shared()->setDeterministic(soundWasDeterministic_);
    Director* director = Director::shared();
    director->setRenderer(nullptr);
    options_.renderer.reset();
    Settings::shared()->setFilePath("");
    AutoreleasePool::shared().drain();
}

}  // namespace engine
