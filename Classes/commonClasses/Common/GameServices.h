// The one owner of the game's singletons. Each is made on first use by its shareInstance(); all
// are torn down together, in a known order, by reset() (the program's end, every test's start).
#pragma once

#include <memory>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/lumoBaseLib/AudioManager.h"

class GameServices final {
  public:
    // Never destroyed by itself: nodes and threads may still reach a singleton while the process ends.
    static GameServices& shared();

    // The scene manager first, then the preferences and the sound manager, the host data last:
    // the others read it while they go.
    void reset();

    std::unique_ptr<AppManager> appManager;
    std::unique_ptr<AppPreference> appPreference;
    std::unique_ptr<AudioManager> audioManager;
    std::unique_ptr<DataCenter> dataCenter;
};
