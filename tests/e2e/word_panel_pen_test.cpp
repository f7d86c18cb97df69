// The pen above the word panel stays clear of every pinyin label, at any window size: measured on
// the drawn screen of the real content kit, the labels' pixels and the pen's (both of its frames)
// never meet, not even corner to corner.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commonClasses/Common/AppManager.h"
#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/DataCenter.h"
#include "engine/director.h"
#include "engine/image.h"
#include "engine/menu.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "menu/PlantCatalogue.h"
#include "play/MainPlayLayers.h"
#include "support/game_fixture.h"
#include "support/play_records.h"

namespace florimo_test {
namespace {

struct Screen {
    int width, height;
};

// What differs between two renders of the same screen, within `area` (pixels, origin top left).
std::vector<bool> difference(const engine::Image& a, const engine::Image& b) {
    // One flag per pixel, row by row from the first. The size comes from a alone, so b must have
    // the same dimensions or the loop would read past its end.
    std::vector<bool> out(std::size_t(a.width) * std::size_t(a.height));
    // Pixel i starts at byte i * 4. In an image 640 wide, x 10 and y 2 give pixel 1290 and byte
    // 5160. Only the first three bytes count, so a change in the fourth alone is no difference.
    for (std::size_t i = 0; i < out.size(); ++i)
        for (int c = 0; c < 3; ++c)
            if (a.rgba[i * 4 + std::size_t(c)] != b.rgba[i * 4 + std::size_t(c)]) out[i] = true;
    return out;
}

TEST(WordPanelPen, NoPinyinLabelTouchesThePenAtAnySize) {
    // Every name of three characters at the design size; the long last syllables at other sizes.
    std::vector<std::pair<PlantOption, int>> threeCharacters;
    for (int s = 0; s < kPlantOptionCount; ++s)
        for (int i = 0; i < plantCountOfSeries(PlantOption(s)); ++i) {
            const PlantEntry* entry = findPlantOfSeries(PlantOption(s), PlantType(i));
            // The pointer is tested before its first character, so a missing third syllable and an
            // empty one both leave the plant out.
            if (entry && entry->syllableStems[2] && *entry->syllableStems[2])
                threeCharacters.push_back({PlantOption(s), i});
        }
    // Pins the size of the list, so a catalogue change or a broken filter can't quietly shrink
    // what is measured.
    ASSERT_EQ(threeCharacters.size(), 17u);
    const std::vector<std::pair<PlantOption, int>> longSyllables = {
        {kPlantOptionFlower2, 2},
        {kPlantOptionFlower2, 5},
        {kPlantOptionQuelite, 3}};  // 仙人掌 郁金香 小茴香
    const std::vector<Screen> screens = {{1280, 720}, {640, 360}, {1366, 768}, {1920, 1080}, {800, 600}};
    for (const Screen& screen : screens) {
        GameWorld world(WorldOptions(screen.width, screen.height, realContentDir()));
        // 17 plants at 1280 and 3 at each of the other four sizes make 29 screens, each measured
        // with two pen frames.
        const auto& plants = screen.width == 1280 ? threeCharacters : longSyllables;
        for (const auto& [series, index] : plants) {
            const PlantEntry* entry = findPlantOfSeries(series, PlantType(index));
            SCOPED_TRACE(testing::Message()
                         << screen.width << "x" << screen.height << " " << entry->chineseName);
            // All packs for this size are unpacked into the world's storage before launch.
            ASSERT_TRUE(unpackPlantPacks(FLORIMO_CONTENT_DIR, AppPreference::getOptionName(series), index,
                                         entry->pictureStem, world.storage()));
        }
        world.launch();
        for (const auto& [series, index] : plants) {
            const PlantEntry* entry = findPlantOfSeries(series, PlantType(index));
            SCOPED_TRACE(testing::Message()
                         << screen.width << "x" << screen.height << " " << entry->chineseName);
            AppPreference::shareInstance()->currentOption = series;
            AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(index));
            world.frame();
            world.advance(3.5);
            auto* play = world.layerAs<PlayLayer>();
            ASSERT_NE(play, nullptr);
            ASSERT_NE(play->penSprite, nullptr);
            // A running action could move the pen or change its frame between shots, and the
            // differences would then show more than the visibility switched here.
            play->penSprite->stopAllActions();
            // Draws the current screen with the labels and the pen switched independently, so that
            // two shots differ only in what was switched.
            auto shot = [&](bool labels, bool pen) {
                for (int k = 0; k < 3; ++k)
                    if (engine::MenuItem* label = play->pinyinLabel(k)) label->setVisible(labels);
                play->penSprite->setVisible(pen);
                world.frame(0);
                engine::Image image;
                // EXPECT and not ASSERT, because a fatal assertion returns void and this lambda
                // returns an image.
                EXPECT_TRUE(world.renderer()->readPixels(image));
                return image;
            };
            for (const char* frame : {"pen1.png", "pen2.png"}) {
                SCOPED_TRACE(frame);
                play->penSprite->setSpriteFrame(engine::SpriteFrameCache::shared()->spriteFrameByName(frame));
                // The shared background: subtracting it from a shot with one element leaves just
                // the pixels that element changes.
                const engine::Image neither = shot(false, false);
                const std::vector<bool> labels = difference(shot(true, false), neither);
                const std::vector<bool> pen = difference(shot(false, true), neither);
                int touching = 0;
                const int w = neither.width, h = neither.height;
                // The outermost pixels are skipped so that all eight neighbours exist; a pen pixel
                // on the very edge is not examined.
                for (int y = 1; y + 1 < h; ++y)
                    for (int x = 1; x + 1 < w; ++x) {
                        if (!pen[std::size_t(y) * std::size_t(w) + std::size_t(x)]) continue;
                        // The offsets include 0, 0, so overlap counts as well as contact by side
                        // or corner. A label pixel beside three pen pixels adds 3, so only zero or
                        // nonzero matters.
                        for (int dy = -1; dy <= 1; ++dy)
                            for (int dx = -1; dx <= 1; ++dx)
                                touching +=
                                    labels[std::size_t(y + dy) * std::size_t(w) + std::size_t(x + dx)];
                    }
                EXPECT_EQ(touching, 0) << "pixels of a pinyin label at the pen";
            }
        }
    }
}

}  // namespace
}  // namespace florimo_test
