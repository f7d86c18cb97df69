// Sprite frames by name, loaded from plist sheets (a `frames` dictionary and a `metadata` entry
// naming the texture beside the sheet).
#pragma once

#include <map>
#include <set>
#include <string>

#include "engine/ref.h"
#include "engine/sprite_frame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache* shared();
    ~SpriteFrameCache();  // releases every frame it still holds

    // Adds every frame of the sheet; a sheet added twice is read once. False (logged) when the
    // sheet, its texture or its entries are missing or malformed; the frames that could be read stay.
    bool addSpriteFramesWithFile(const std::string& plist);
    void removeSpriteFramesFromFile(const std::string& plist);
    bool isSheetLoaded(const std::string& plist) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // Null with a log line when there is no such frame.
    SpriteFrame* spriteFrameByName(const std::string& name) const;
    bool hasSpriteFrame(const std::string& name) const;  // quiet test
    void removeSpriteFrameByName(const std::string& name);
    void removeUnusedSpriteFrames();  // those nothing but the cache holds
    void removeAllSpriteFrames();
    std::size_t frameCount() const { return frames_.size(); }

  private:
    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> sheets_;  // full sheet path -> its frame names
};

}  // namespace engine
