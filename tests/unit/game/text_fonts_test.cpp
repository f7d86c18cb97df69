// Every character the game draws comes from the font files its font names map to: the texts of the
// strings files, the plant table and the code, in every font name the code draws with. Nothing is
// left to whatever fonts a machine happens to have.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commonClasses/Common/Plants.h"
#include "engine/label.h"
#include "media/font_library.h"
#include "support/log_capture.h"

namespace fs = std::filesystem;

namespace {

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The code points of UTF-8 text, control characters left out.
void addCharacters(const std::string& utf8, std::set<char32_t>& into) {
    for (char32_t cp : engine::decodeUtf8(utf8))
        if (cp >= 0x20 && cp != 0x7f) into.insert(cp);
}

std::string utf8Of(const std::set<char32_t>& characters) {
    std::u32string text;
    int onLine = 0;
    for (char32_t c : characters) {
        text += c;
        if (++onLine % 40 == 0) text += U'\n';  // lines of a sensible length
    }
    return engine::encodeUtf8(text);
}

std::vector<fs::path> sourceFiles() {
    std::vector<fs::path> files;
    for (const char* dir : {"Classes", "host/src"}) {
        for (const auto& entry : fs::recursive_directory_iterator(fs::path(FLORIMO_SOURCE_DIR) / dir)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() && (ext == ".cpp" || ext == ".h")) files.push_back(entry.path());
        }
    }
    return files;
}

// What the texts of the game hold: strings files, the plant rows, the code's string literals.
std::set<char32_t> charactersOfTheGame() {
    std::set<char32_t> all;
    for (const auto& entry :
         fs::recursive_directory_iterator(fs::path(FLORIMO_CONTENT_DIR) / "packaged" / "language")) {
        if (entry.is_regular_file() && entry.path().extension() == ".xml")
            addCharacters(readFile(entry.path()), all);
    }
    for (const PlantEntry& plant : kPlants) {
        addCharacters(plant.englishName, all);
        addCharacters(plant.chineseName, all);
        for (const char* syllable : plant.pinyinSyllables) addCharacters(syllable, all);
    }
    const std::regex literal("\"((?:[^\"\\\\]|\\\\.)*)\"");
    for (const fs::path& file : sourceFiles()) {
        std::istringstream lines(readFile(file));
        for (std::string line; std::getline(lines, line);) {
            const std::string code = line.substr(0, line.find("//"));
            for (std::sregex_iterator m(code.begin(), code.end(), literal), end; m != end; ++m)
                addCharacters((*m)[1].str(), all);
        }
    }
    return all;
}

// The font names the code draws with ("kFont = ..." and the like).
std::set<std::string> fontNamesOfTheCode() {
    std::set<std::string> names;
    const std::regex constant("Font\\s*=\\s*\"([^\"]+)\"");
    for (const fs::path& file : sourceFiles()) {
        const std::string text = readFile(file);
        for (std::sregex_iterator m(text.begin(), text.end(), constant), end; m != end; ++m)
            names.insert((*m)[1].str());
    }
    return names;
}

// The files the built-in font table names.
std::vector<std::string> tableFiles() {
    std::vector<std::string> files;
    std::istringstream lines(readFile(fs::path(FLORIMO_SOURCE_DIR) / "engine/src/font_faces.txt"));
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t a = line.find('|'), b = line.find('|', a + 1);
        std::string file = line.substr(a + 1, b - a - 1);
        file.erase(0, file.find_first_not_of(' '));
        file.erase(file.find_last_not_of(' ') + 1);
        files.push_back(file);
    }
    return files;
}

TEST(TextFonts, EveryCharacterOfTheGameIsDrawnFromTheFontTablesFiles) {
    const std::set<char32_t> characters = charactersOfTheGame();
    ASSERT_GT(characters.size(), 500u);  // the Hanzi of names and texts, pinyin, English
    ASSERT_TRUE(characters.count(U'ǎ') && characters.count(U'ǔ') && characters.count(U'文'));
    const std::set<std::string> names = fontNamesOfTheCode();
    ASSERT_TRUE(names.count("Thonburi") && names.count("Helvetica-Bold") && names.count("Arial"))
        << names.size();
    const std::vector<std::string> table = tableFiles();
    const std::string text = utf8Of(characters);
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        LogCapture logs;
        engine::Label* label = engine::Label::create(text, name, 20);
        for (const std::string& file : label->getResolvedFontFiles()) {
            EXPECT_TRUE(std::any_of(table.begin(), table.end(),
                                    [&](const std::string& t) {
                                        return file.size() >= t.size() &&
                                               file.compare(file.size() - t.size(), t.size(), t) == 0;
                                    }))
                << file << " is not one of the font table's files";
        }
        for (const std::string& line : logs.lines()) {
            EXPECT_EQ(line.find("Label:"), std::string::npos) << line;
        }
    }
}

// Pinyin with its tone marks stays in the name's own face, syllable after syllable: one look, one
// height over every character.
TEST(TextFonts, EveryPinyinSyllableIsDrawnInOneFace) {
    std::set<char32_t> pinyin;
    for (const PlantEntry& plant : kPlants) {
        for (const char* syllable : plant.pinyinSyllables) addCharacters(syllable, pinyin);
    }
    engine::Label* label = engine::Label::create(utf8Of(pinyin), "Helvetica-Bold", 100.0f / 3.0f);
    EXPECT_EQ(label->getResolvedFontFiles().size(), 1u);
}

}  // namespace
