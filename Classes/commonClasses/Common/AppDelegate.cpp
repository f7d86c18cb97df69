/*
 * Turns the platform's launch, background and foreground events into calls on the shared director
 * and sound engine, and at launch brings up the shared services before the first scene.
 */
#include "commonClasses/Common/AppDelegate.h"

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "engine/director.h"
#include "engine/sound_engine.h"

bool AppDelegate::applicationDidFinishLaunching() {
    // The program has already given the director its renderer (the view).
    engine::Director::shared()->setAnimationInterval(1.0 / 60);
    // The returned pointer is ignored: the call is made so that the instance exists before the
    // welcome scene.
    DataCenter::shareInstance();
    // AppPreference::init takes its ratios from the director's window size, so the view must be
    // set by now.
    AppPreference::shareInstance();
    AppManager::shareInstance()->runSceneWithId(kSceneTypeWelcome);
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::shared()->stopAnimation();
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    sound->pauseBackgroundMusic();
    sound->pauseAllEffects();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director::shared()->startAnimation();
    engine::SoundEngine* sound = engine::SoundEngine::shared();
    sound->resumeBackgroundMusic();
    sound->resumeAllEffects();
}
