// The one owner of the game's singletons. Each is made on first use by its shareInstance(); all
// are torn down together, in a known order, by reset() (the program's end, every test's start).
#pragma once

#include <memory>
#include <string>
#include <tuple>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"

// What the program gives the game when it starts.
struct GameSetup {
    std::string serverBase;  // the content server: scheme, host and port; empty: none, nothing is fetched
};

class GameServices final {
  public:
    // Never destroyed by itself: nodes and threads may still reach a singleton while the process ends.
    static GameServices& shared();

    // A new game: every service ended (as reset()), and those made from now on read `setup`.
    void start(GameSetup setup);
    const GameSetup& setup() const { return setup_; }

    // The service of type T, made on first use and then init()ed when it has an init(); it is
    // already reachable while init() runs.
    template <class T>
    T* get();
    // One service forgotten (tests): the next get() starts it from its initial state.
    template <class T>
    void forget() {
        slot<T>().reset();
    }

    // The scene manager first, then the preferences and the sound manager, the host data last:
    // the others read it while they go. The setup stays.
    void reset();

  private:
    template <class T>
    std::unique_ptr<T>& slot() {
        return std::get<std::unique_ptr<T>>(slots_);
    }

    std::tuple<std::unique_ptr<AppManager>, std::unique_ptr<AppPreference>, std::unique_ptr<AudioManager>,
               std::unique_ptr<DataCenter>>
        slots_;
    GameSetup setup_;
};

template <class T>
T* GameServices::get() {
    std::unique_ptr<T>& instance = slot<T>();
    if (!instance) {
        instance.reset(new T());
        if constexpr (requires(T & service) { service.init(); }) instance->init();
    }
    return instance.get();
}
