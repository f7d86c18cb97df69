// The storage's record of unpacked packs: what a damaged file leaves (nothing, no crash), and a
// pack remembered beside the others, the file replaced whole.
#include "download/PackRecord.h"

#include <gtest/gtest.h>

#include <string>

#include "support/game_fixture.h"
#include "support/temp_dir.h"

namespace {

TEST(PackRecord, ADamagedRecordReadsAsEmptyAndIsReplacedByTheNextPack) {
    const std::string good = std::string(64, 'a');
    const struct {
        const char* name;
        std::string text;
        std::size_t entries;
    } cases[] = {
        {"not json", "{\"packs\": ", 0},
        {"packs not an object", "{\"packs\": [1]}", 0},
        {"an entry of the wrong kind", "{\"packs\": {\"a.zip\": 5}}", 0},
        {"an entry without its digest", "{\"packs\": {\"a.zip\": {\"path\": \"Images/a.zip\"}}}", 0},
        {"a digest of the wrong kind",
         "{\"packs\": {\"a.zip\": {\"sha256\": 7, \"path\": \"Images/a.zip\"}}}", 0},
        {"one good entry",
         "{\"packs\": {\"a.zip\": {\"sha256\": \"" + good + "\", \"path\": \"Images/a.zip\"}}}", 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        florimo_test::TempDir dir("florimo-pack-record");
        florimo_test::writeTextFile(dir.path() + PackRecord::kFileName, c.text);
        EXPECT_EQ(PackRecord::load(dir.path()).size(), c.entries);

        ASSERT_TRUE(PackRecord::remember(dir.path(), "images/crops1/corn.zip",
                                         {"http://packs/corn.zip", "Images/crops1/corn.zip", "玉米",
                                          "Images/crops1/corn/corn_1.png", std::string(64, 'c')}));
        const auto packs = PackRecord::load(dir.path());
        EXPECT_EQ(packs.size(), c.entries + 1);
        const PackRequest& corn = packs.at("images/crops1/corn.zip");
        EXPECT_EQ(corn.sha256, std::string(64, 'c'));
        EXPECT_EQ(corn.address, "") << "the server is the one of the day";
        EXPECT_EQ(corn.path, "Images/crops1/corn.zip");
        EXPECT_EQ(corn.text, "玉米");
        EXPECT_EQ(corn.probe, "Images/crops1/corn/corn_1.png");
    }
}

}  // namespace
