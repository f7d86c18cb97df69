// The application object: the platform tells it about launch and about going to the background.
#pragma once

#include "engine/application.h"

class AppDelegate final : public engine::Application {
  public:
    AppDelegate() = default;
    ~AppDelegate() override = default;
    AppDelegate(const AppDelegate&) = delete;
    AppDelegate& operator=(const AppDelegate&) = delete;

    // Frame interval 1/60 s, DataCenter, AppPreference, then the welcome scene.
    bool applicationDidFinishLaunching() override;
    // Stops the frame loop and pauses music and every effect on the sound engine itself.
    void applicationDidEnterBackground() override;
    // Restarts the frame loop and resumes music and effects.
    void applicationWillEnterForeground() override;
};
