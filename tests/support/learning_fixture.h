// The play screen's learning panels in-process: character frames written where the word panel
// looks for them (each frame its own shade, so the frame shown can be told), helpers to find the
// characters, labels and tabs, and the analytics events sent.
//
//   class MyTest : public florimo_test::LearningTest {};
//   TEST_F(MyTest, Something) { openWithCharacters(kPlantOptionCrops1, 0); touchCharacter(1); ... }
#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commonClasses/Entity/WordSprite.h"
#include "engine/texture.h"
#include "engine/texture_cache.h"
#include "play/SeriesTables.h"
#include "play/WikiLayer.h"
#include "support/play_fixture.h"

namespace florimo_test {

inline constexpr int kCharacterSize = 130;

class LearningTest : public PlayTest {
  protected:
    // The folder of a character's frames, ending in its stem ("<base>mi2/mi2_").
    std::string characterPrefix(PlantOption option, int plant, int k) const {
        const PlantEntry* word = findPlantOfSeries(option, PlantType(plant));
        const std::string stem = word ? word->syllableStems[k] : "";
        const bool packaged = option == kPlantOptionVegetable1 && plant <= 2;
        const std::string base = (packaged ? world_->resources() + "/" : world_->storage()) + "Images/" +
                                 AppPreference::getOptionName(option) + "/";
        return base + DataCenter::replaceStr(stem, "_", "", -1) + "/" + stem;
    }

    // Frames 1 to n of every character of the plant, except the (character 0..2, frame) in `missing`.
    void writeCharacterFrames(PlantOption option, int plant,
                              const std::set<std::pair<int, int>>& missing = {}) {
        const PlantEntry* word = findPlantOfSeries(option, PlantType(plant));
        ASSERT_NE(word, nullptr);
        for (int k = 0; k < 3; ++k)
            for (int f = 1; f <= word->frameCounts[k]; ++f) {
                if (missing.count({k, f})) continue;
                const auto shade = static_cast<uint8_t>(10 * f);
                writeTestPng(characterPrefix(option, plant, k) + std::to_string(f) + ".png", kCharacterSize,
                             kCharacterSize, {shade, 40, static_cast<uint8_t>(60 * k), 255});
            }
    }

    PlayLayer* openWithCharacters(PlantOption option, int plant) {
        writeCharacterFrames(option, plant);
        return openPlant(option, plant);
    }

    WordSprite* character(int k) const {
        if (!play()) return nullptr;
        WordSprite* all[3] = {play()->wordSprite1, play()->wordSprite2, play()->wordSprite3};
        return k >= 1 && k <= 3 ? all[k - 1] : nullptr;
    }
    // The frame number a character shows (0 for none).
    static int shownFrame(const WordSprite* sprite) { return shownPictureNumber(sprite); }
    // How many frames of this character the texture cache holds.
    int cachedFrames(const WordSprite* sprite) const {
        int count = 0;
        for (int f = 1; f <= sprite->getFrameCount(); ++f)
            if (engine::TextureCache::shared()->textureForKey(sprite->getFramePrefix() + std::to_string(f) +
                                                              ".png"))
                ++count;
        return count;
    }
    void touchCharacter(int k) { tapNode(character(k)); }

    std::vector<std::string> events() const { return world_->hostCallsNamed("sendUmengEvent"); }
    bool sent(const std::string& event) const {
        for (const std::string& e : events())
            if (e == event) return true;
        return false;
    }
};

}  // namespace florimo_test
