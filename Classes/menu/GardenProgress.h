// What a child has done, kept across starts in the storage folder: the plants grown to harvest,
// the characters written on the practice board, where each character stands in the listening
// game's review, and how much was done on each day played. The file is replaced whole (a temporary
// file renamed over it), so a crash or power loss leaves the old or the new state; a damaged file
// reads as empty, with a log line. Files of the first format (no review, no days) still read.
//
//   florimo-progress 2
//   grown vegetable1 2
//   written 黄
//   review 黄 1 2024-05-03        box, the first day it may be asked again
//   day 2024-05-01 12             things done that day: plants grown, characters written, answers
#pragma once

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "commonClasses/Common/GameTypes.h"
#include "menu/GardenReview.h"

class GardenProgress {
  public:
    static constexpr const char* kFileName = "progress.txt";
    // The most recent days played that the file keeps.
    static constexpr std::size_t kDaysKept = 400;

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
    bool isWritten(const std::string& character) const { return written_.count(character) > 0; }
    int grownCount() const { return int(grown_.size()); }
    int writtenCount() const { return int(written_.size()); }
    const std::set<std::string>& written() const { return written_; }

    // The listening game's state of a written character (new when never asked); false for one not
    // written.
    ReviewState review(const std::string& character) const;
    bool setReview(const std::string& character, ReviewState state);
    const std::map<std::string, ReviewState>& reviews() const { return reviews_; }

    // One more thing done on `day`.
    void countDay(int day, int things = 1);
    // Days played, oldest first, with what was done on each.
    const std::map<int, int>& days() const { return days_; }
    // The last `count` days played (fewer when there were fewer), oldest first.
    std::vector<std::pair<int, int>> lastDays(std::size_t count) const;

    // Loads, marks, counts the day and saves in one go.
    static void recordGrown(const std::string& folder, PlantOption series, int index);
    static void recordWritten(const std::string& folder, const std::string& character);
    static void recordAnswer(const std::string& folder, const std::string& character, ReviewState state);

  private:
    std::set<std::pair<int, int>> grown_;  // series, index
    std::set<std::string> written_;
    std::map<std::string, ReviewState> reviews_;
    std::map<int, int> days_;  // day, things done
};
