// For runs of the program on the real content kit: packs unpacked into a storage folder as the
// device does, and the program's records read back (sound calls, log lines, scenes).
#pragma once

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/file_utils.h"
#include "engine/zip_reader.h"

namespace florimo_test {

// Every file of `zip` below `folder` (which ends with "/"); false when the pack cannot be read.
inline bool unpackInto(const std::string& zip, const std::string& folder) {
    engine::ZipReader reader;
    if (!reader.open(zip) || !reader.goToFirstEntry()) return false;
    do {
        std::string name;
        uint64_t size = 0;
        if (!reader.currentEntryInfo(name, size)) return false;
        if (name.empty() || name.back() == '/') continue;
        std::vector<char> bytes(size);
        if (!reader.openCurrentEntry()) return false;
        const int read = size ? reader.readCurrentEntry(bytes.data(), unsigned(size)) : 0;
        reader.closeCurrentEntry();
        if (read != int(size)) return false;
        const std::string path = folder + name;
        engine::FileUtils::createDirectories(engine::FileUtils::directoryOf(path));
        std::ofstream(path, std::ios::binary).write(bytes.data(), std::streamsize(bytes.size()));
    } while (reader.goToNextEntry() == engine::ZipReader::Next::Moved);
    return true;
}

// A plant's picture pack (vegetable1's plants 1 to 3 come with the app) and its series' voice pack
// (vegetable1's come with the app) from the kit's server tree into `storage`, as the downloads put
// them; false when one cannot be read.
inline bool unpackPlantPacks(const std::string& kit, const std::string& series, int index,
                             std::string pictureStem, const std::string& storage) {
    const std::string server = kit + "/server/tv/ploven/";
    std::erase(pictureStem, '_');
    if (!(series == "vegetable1" && index <= 2) &&
        !unpackInto(server + "images/" + series + "/" + pictureStem + ".zip",
                    storage + "Images/" + series + "/"))
        return false;
    return series == "vegetable1" ||
           unpackInto(server + "sound/" + series + ".zip", storage + "Sound/" + series + "/");
}

inline std::vector<std::string> recordLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The text of a string field of a one-line JSON record ("" when absent or not a string).
inline std::string jsonField(const std::string& line, const std::string& field) {
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (!record.is_object()) return "";
    const auto it = record.find(field);
    return it != record.end() && it->is_string() ? it->get<std::string>() : "";
}

// One field of every record of a JSON-lines file, in order.
inline std::vector<std::string> fieldsOf(const std::string& file, const std::string& field) {
    std::vector<std::string> values;
    for (const std::string& line : recordLines(file)) values.push_back(jsonField(line, field));
    return values;
}

// How many of `lines` contain `fragment`.
inline int linesContaining(const std::vector<std::string>& lines, const std::string& fragment) {
    return int(std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.find(fragment) != std::string::npos; }));
}

inline std::string baseName(const std::string& path) {
    return path.substr(path.rfind('/') + 1);
}

// The sounds a program's sound record started, in order, by file name ("playEffect w_1.mp3").
inline std::vector<std::string> startedSounds(const std::string& soundRecord) {
    std::vector<std::string> sounds;
    for (const std::string& line : recordLines(soundRecord)) {
        const std::string op = jsonField(line, "op");
        if (op == "playEffect" || op == "playBackgroundMusic")
            sounds.push_back(op + " " + baseName(jsonField(line, "path")));
    }
    return sounds;
}

}  // namespace florimo_test
