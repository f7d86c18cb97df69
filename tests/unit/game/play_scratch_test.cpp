/*
 * Unpacks a plant's pictures from a zip into the test world's storage, opens that plant's play
 * screen and taps its way through the growth. Screenshots are saved before the first tap, after
 * three taps and after six. They are the result of the run; the test itself asserts nothing.
 */
#include "support/play_fixture.h"
#include "engine/zip_reader.h"
#include <fstream>

namespace florimo_test {
inline bool unzipInto(const std::string& zip, const std::string& dir) {
    engine::ZipReader r; if (!r.open(zip)) return false;
    if (!r.goToFirstEntry()) return false;
    // The reader already stands on the first entry, so the body runs before the first move to the
    // next one.
    do {
        std::string name; uint64_t size; r.currentEntryInfo(name, size);
        // Names ending in a slash are directories and are skipped; the folders are made from each
        // file's own path.
        if (!name.empty() && name.back() != '/') {
            r.openCurrentEntry(); std::vector<char> buf(size); r.readCurrentEntry(buf.data(), unsigned(size)); r.closeCurrentEntry();
            engine::FileUtils::createDirectories(engine::FileUtils::directoryOf(dir + name));
            std::ofstream(dir + name, std::ios::binary).write(buf.data(), buf.size());
        }
    } while (r.goToNextEntry() == engine::ZipReader::Next::Moved);
    return true;
}
class PlayScratch : public GameTest {
  protected:
    WorldOptions worldOptions() const override { WorldOptions o; o.resources = "/tmp/g2-content/packaged"; return o; }
};
TEST_F(PlayScratch, Shots) {
    struct P { PlantOption o; int i; const char* series; const char* zip; };
    for (P p : {P{kPlantOptionCrops1, 0, "crops1", "corn"}}) {
    unzipInto(std::string("/tmp/g2-content/server/tv/ploven/images/") + p.series + "/" + p.zip + ".zip", world().storage() + "Images/" + p.series + "/");
    world().launch();
    AppPreference::shareInstance()->currentOption = p.o;
    AppManager::shareInstance()->runSceneWithId(kSceneTypeMainPlay, PlantType(p.i));
    world().advance(2.5);
    engine::Director::shared()->saveScreenshot("/tmp/g2-shot0.png");
    auto* l = world().layerAs<PlayLayer>();
    // The position is read again before each tap.
    for (int s = 0; s < 3; ++s) { auto c = l->propSprite1->getPosition(); world().tap(c.x, c.y); world().advance(4); }
    engine::Director::shared()->saveScreenshot("/tmp/g2-shot3.png");
    for (int s = 3; s < 6; ++s) { auto c = l->propSprite1->getPosition(); world().tap(c.x, c.y); world().advance(4); }
    engine::Director::shared()->saveScreenshot("/tmp/g2-shot6.png");
    }
}
}
