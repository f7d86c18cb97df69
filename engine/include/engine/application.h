// The application object the platform tells about launch and background/foreground changes.
#pragma once

namespace engine {

class Application {
  public:
    Application();
    virtual ~Application();
    static Application* shared();  // the one instance, null before it is made

    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
