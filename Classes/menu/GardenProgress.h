// What a child has done, kept across starts in the storage folder: the plants grown to harvest
// and the characters written on the practice board. The file is replaced whole (a temporary file
// renamed over it), so a crash or power loss leaves the old or the new state; a damaged file
// reads as empty, with a log line.
//
//   florimo-progress 1
//   grown vegetable1 2
//   written 黄
#pragma once

#include <set>
#include <string>
#include <utility>

#include "commonClasses/Common/GameTypes.h"

class GardenProgress {
  public:
    static constexpr const char* kFileName = "progress.txt";

    // `folder` ends in "/" (the storage folder); a missing file is an empty progress.
    static GardenProgress load(const std::string& folder);
    // False (logged) when the file cannot be written; the old file then stays as it was.
    bool save(const std::string& folder) const;
    // The file's text, and reading it back; false (and empty) when damaged.
    std::string text() const;
    bool parse(const std::string& text);

    // True when this is new.
    bool markGrown(PlantOption series, int index);
    bool markWritten(const std::string& character);
    bool isGrown(PlantOption series, int index) const;
    int grownCount() const { return int(grown_.size()); }
    int writtenCount() const { return int(written_.size()); }

    // Loads, marks and saves in one go; the loaded progress afterwards.
    static void recordGrown(const std::string& folder, PlantOption series, int index);
    static void recordWritten(const std::string& folder, const std::string& character);

  private:
    std::set<std::pair<int, int>> grown_;  // series, index
    std::set<std::string> written_;
};
