// The 66 plants are written down three times: the content kit's catalogue (which names every file
// the kit makes), the plant menu's catalogue and the play screen's word tables. They must tell the
// same story plant by plant, or a plant shows one name and reads another, or asks for files the
// kit never made.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commonClasses/Common/AppPreference.h"
#include "menu/PlantCatalogue.h"
#include "play/SeriesTables.h"
#include "support/program_process.h"

namespace florimo_test {
namespace {

using nlohmann::json;

// One row of the content kit's catalogue (content/florimo_content/catalogue.py).
struct KitPlant {
    std::string series;
    // Counts from 0 within the series, not through the whole catalogue.
    int index = 0;
    std::string english, chinese, picture;
    // These two lists and frames run in parallel, one entry for each of the name's three
    // characters; the test checks the lengths before indexing.
    std::vector<std::string> stems, pinyin;
    std::vector<int> frames;
    int variant = 0;
};

// Has Python import the kit's own catalogue and print it as JSON, so the test compares against the
// list the kit really works from and not a copy. On failure it records the error and returns what
// it has, possibly nothing.
std::vector<KitPlant> kitCatalogue() {
    // With -c, sys.argv[1] is the first argument after the code: the content folder, which must be
    // on the path before the import can work.
    const std::string code =
        "import json, sys\n"
        "sys.path.insert(0, sys.argv[1])\n"
        "from florimo_content.catalogue import PLANTS\n"
        "print(json.dumps([p._asdict() for p in PLANTS], ensure_ascii=False))\n";
    const ProcessResult run = runProcess(
        {"/usr/bin/python3", "-c", code, std::string(FLORIMO_SOURCE_DIR) + "/content"}, {}, "", 60);
    // EXPECT and not ASSERT, since ASSERT can only be used in a function returning void. The JSON
    // check below handles the case where nothing usable was printed.
    EXPECT_EQ(run.exitCode, 0) << run.err;
    std::vector<KitPlant> plants;
    // The false turns off exceptions: unreadable or empty output gives a discarded value, which is
    // not an array and so ends in the message below.
    const json rows = json::parse(run.out, nullptr, false);
    if (!rows.is_array()) {
        ADD_FAILURE() << "the kit's catalogue did not come out as a JSON list: " << run.out;
        return plants;
    }
    for (const json& row : rows) {
        KitPlant p;
        // The keys are the field names of the Python tuples. A missing key or a wrong type makes
        // at() or get() throw, which GoogleTest reports as a failure of the test.
        p.series = row.at("series").get<std::string>();
        p.index = row.at("index").get<int>();
        p.english = row.at("en").get<std::string>();
        p.chinese = row.at("zh").get<std::string>();
        p.picture = row.at("picture").get<std::string>();
        p.stems = row.at("stems").get<std::vector<std::string>>();
        p.pinyin = row.at("pinyin").get<std::vector<std::string>>();
        p.frames = row.at("frames").get<std::vector<int>>();
        p.variant = row.at("variant").get<int>();
        plants.push_back(std::move(p));
    }
    return plants;
}

// Turns the kit's series name into the game's option by comparing it with each option's own name;
// -1 means that none matches.
int seriesNamed(const std::string& name) {
    for (int option = 0; option < kPlantOptionCount; ++option)
        if (name == AppPreference::getOptionName(PlantOption(option))) return option;
    return -1;
}

TEST(PlantTablesAgree, TheKitTheMenuAndThePlayScreenListTheSamePlantsInTheSameOrder) {
    const std::vector<KitPlant> kit = kitCatalogue();
    // Fatal, so an empty list from a failed run stops here instead of passing through the loop
    // with nothing compared.
    ASSERT_EQ(kit.size(), std::size_t(kPlantCount));
    // Holds (series, index) pairs: it catches a plant listed twice, and at the end shows which
    // plants the kit did not name.
    std::set<std::pair<int, int>> seen;
    for (const KitPlant& k : kit) {
        SCOPED_TRACE(k.series + " plant " + std::to_string(k.index + 1) + " (" + k.english + ")");
        const int option = seriesNamed(k.series);
        // Fatal, because the option is used for the table lookups below and -1 is no series.
        ASSERT_GE(option, 0) << "a series the game does not know";
        EXPECT_TRUE(seen.insert({option, k.index}).second) << "listed twice";
        ASSERT_LT(k.index, plantCountOfSeries(PlantOption(option)));

        // Looks the plant up by series and position, so a plant that stands in the wrong place
        // fails on its names even if it is in the table.
        const PlantEntry* entry = findPlantOfSeries(PlantOption(option), PlantType(k.index));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(entry->englishName, k.english);
        EXPECT_EQ(entry->chineseName, k.chinese);
        EXPECT_EQ(entry->pictureStem, k.picture);

        const PlantWord* word = plantWordOf(PlantOption(option), k.index);
        ASSERT_NE(word, nullptr);
        EXPECT_EQ(word->englishName, k.english);
        EXPECT_EQ(word->promptVariant, k.variant);
        // The loop below reads entries 0 to 2 of each list, so the lengths must be certain first.
        ASSERT_EQ(k.stems.size(), 3u);
        ASSERT_EQ(k.pinyin.size(), 3u);
        ASSERT_EQ(k.frames.size(), 3u);
        for (int c = 0; c < 3; ++c) {
            // The stems are held in both game tables, so each is checked against the kit and the
            // message says which one is off.
            EXPECT_EQ(entry->syllableStems[c], k.stems[c]) << "menu, character " << c + 1;
            EXPECT_EQ(word->syllableStems[c], k.stems[c]) << "word table, character " << c + 1;
            EXPECT_EQ(word->pinyinSyllables[c], k.pinyin[c]) << "character " << c + 1;
            EXPECT_EQ(word->frameCounts[c], k.frames[c]) << "character " << c + 1;
        }
    }
    // The way back, from the game to the kit. If the kit lists one plant twice in place of
    // another, the count is still right, and this loop names the plant that was pushed out.
    for (int option = 0; option < kPlantOptionCount; ++option)
        for (int i = 0; i < plantCountOfSeries(PlantOption(option)); ++i)
            EXPECT_TRUE(seen.count({option, i})) << AppPreference::getOptionName(PlantOption(option))
                                                 << " plant " << i + 1 << " is missing from the kit";
}

}  // namespace
}  // namespace florimo_test
