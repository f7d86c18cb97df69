/*
 * Reads, changes and writes the child's progress as a small text file, one record to a line. The
 * record functions each load the file, apply one change, count the day and save, so no state is
 * shared between calls. Reading is strict: one bad line makes the whole file read as empty. The
 * changing methods therefore keep values within what parsing accepts, and saving goes through a
 * temporary file so that the old state survives a failed write.
 */
#include "menu/GardenProgress.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <sstream>

#include "commonClasses/Common/AppPreference.h"
#include "commonClasses/Common/Calendar.h"
#include "commonClasses/Common/DataCenter.h"
#include "commonClasses/Common/Plants.h"
#include "engine/file_utils.h"
#include "engine/log.h"

namespace {

constexpr const char* kHeader = "florimo-progress 2";
// The first format: plants and characters only.
constexpr const char* kFirstHeader = "florimo-progress 1";
// More than a child does in a day, by far: a bigger count is not ours.
constexpr int kMaxThingsADay = 1000000;
// A character is one UTF-8 code point: at most 4 bytes.
constexpr std::size_t kMaxCharacterBytes = 4;
// Far more than 66 plants and their characters: a bigger file is not ours.
constexpr std::size_t kMaxFileBytes = 64 * 1024;

// Spaces and control bytes are refused because parse() splits records at white space: a character
// holding one would break its own line when read back.
bool validCharacter(const std::string& text) {
    if (text.empty() || text.size() > kMaxCharacterBytes) return false;
    for (unsigned char c : text)
        if (c <= ' ' || c == 0x7F) return false;
    return true;
}

// Writes all of `text` to a new file at `path` and flushes it to the disk. Whatever stood there (a
// link, a pipe, a folder) is removed first, never followed.
bool writeWhole(const std::string& path, const std::string& text) {
    const int fd = engine::FileUtils::createFreshFile(path);
    if (fd < 0) return false;
    std::size_t done = 0;
    bool ok = true;
    // write() may take only part of the text, so the loop goes on from `done` until all of it is
    // handed over.
    while (ok && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n > 0)
            done += std::size_t(n);
        else
            ok = false;
    }
    // The data has to reach the disk before save() renames the file over the old one; otherwise a
    // power loss could leave the new name on incomplete contents.
    ok = ok && ::fsync(fd) == 0;
    // close() stands on the left of && so that the descriptor is released even when an earlier
    // step failed.
    ok = ::close(fd) == 0 && ok;
    return ok;
}

}  // namespace

GardenProgress GardenProgress::load(const std::string& folder) {
    GardenProgress progress;
    // The storage folder's own file, never one of the packaged resources; a link, a pipe or a file
    // larger than ours is refused unread.
    const std::string path = folder + kFileName;
    std::error_code ec;
    // Looked up before reading, to tell a first start (no file, no log line) from a file that is
    // refused. symlink_status looks at a link itself, so a dangling link also counts as there.
    const bool there = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    const std::optional<std::string> text = engine::FileUtils::readStoredFile(path, kMaxFileBytes);
    if (!text) {
        if (there) engine::log("progress: %s is damaged, the garden starts empty", path.c_str());
        return progress;
    }
    if (!progress.parse(*text)) {
        engine::log("progress: %s is damaged, the garden starts empty", path.c_str());
        return GardenProgress{};
    }
    return progress;
}

bool GardenProgress::parse(const std::string& text) {
    *this = GardenProgress{};
    // Every refusal goes through here, so records already read from earlier lines are dropped and
    // never left half loaded.
    auto fail = [this] {
        *this = GardenProgress{};
        return false;
    };
    std::istringstream lines(text);
    std::string line;
    if (!std::getline(lines, line) || (line != kHeader && line != kFirstHeader)) return fail();
    // Kept now because `line` is overwritten by the loop. With the first header, "review" and
    // "day" lines fall through to the final else and refuse the file.
    const bool first = line == kFirstHeader;
    while (std::getline(lines, line)) {
        if (line.empty()) continue;
        std::istringstream in(line);
        std::string word, value, more;
        if (!(in >> word >> value)) return fail();
        if (word == "grown") {
            int index = -1;
            // The second read must fail: anything after the index makes the line invalid. The
            // other records end with the same test.
            if (!(in >> index) || (in >> more)) return fail();
            const int series = AppPreference::optionNamed(value);
            if (series < 0 || index < 0 || index >= plantCountOfSeries(PlantOption(series))) return fail();
            grown_.insert({series, index});
        } else if (word == "written") {
            if ((in >> more) || !validCharacter(value)) return fail();
            written_.insert(value);
        } else if (word == "review" && !first) {
            ReviewState state;
            std::string date;
            if (!(in >> state.box >> date) || (in >> more) || !validCharacter(value)) return fail();
            if (state.box < 0 || state.box > kLastBox || !dayOfDate(date, state.due)) return fail();
            // A second review of one character, like a second entry for one day, is refused, since
            // the two could disagree. Repeated "grown" or "written" lines carry no value and merge
            // in their sets.
            if (!reviews_.emplace(value, state).second) return fail();
        } else if (word == "day" && !first) {
            int day = 0, things = 0;
            if (!dayOfDate(value, day) || !(in >> things) || (in >> more)) return fail();
            if (things < 1 || things > kMaxThingsADay || !days_.emplace(day, things).second) return fail();
        } else {
            return fail();
        }
    }
    // Checked only after the last line, so a review may stand before its "written" line.
    // setReview() keeps the same rule: each reviewed character is also a written one.
    for (const auto& [character, state] : reviews_)
        if (!written_.count(character)) return fail();
    return true;
}

// Always writes the second format, so a file of the first one is upgraded by its next save. The
// sets and maps are sorted, so equal progress gives equal text.
std::string GardenProgress::text() const {
    std::string out = std::string(kHeader) + "\n";
    for (const auto& [series, index] : grown_)
        out += std::string("grown ") + AppPreference::getOptionName(PlantOption(series)) + " " +
               std::to_string(index) + "\n";
    for (const std::string& character : written_) out += "written " + character + "\n";
    for (const auto& [character, state] : reviews_)
        out += "review " + character + " " + std::to_string(state.box) + " " + dateOfDay(state.due) + "\n";
    // Days older than the last kDaysKept are left out here, which bounds this part: 400 lines such
    // as "day 2024-05-01 12" take 7200 bytes.
    for (const auto& [day, things] : lastDays(kDaysKept))
        out += "day " + dateOfDay(day) + " " + std::to_string(things) + "\n";
    return out;
}

bool GardenProgress::save(const std::string& folder) const {
    const std::string path = folder + kFileName;
    // In the same folder as the target, so that rename() stays within one file system and can
    // replace the old file in one step.
    const std::string temporary = path + ".tmp";
    const std::string written = text();
    // A file the next start would refuse as not ours is never written.
    if (written.size() > kMaxFileBytes) {
        engine::log("progress: %s would hold %zu bytes, more than it may; the last state stays", path.c_str(),
                    written.size());
        return false;
    }
    if (!writeWhole(temporary, written) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        engine::log("progress: %s could not be written, the last state stays", path.c_str());
        engine::FileUtils::removeWithoutFollowing(temporary);
        return false;
    }
    return true;
}

// False means either out of range or already grown; the set is unchanged in both cases.
bool GardenProgress::markGrown(PlantOption series, int index) {
    if (int(series) < 0 || int(series) >= kPlantOptionCount || index < 0 ||
        index >= plantCountOfSeries(series))
        return false;
    return grown_.insert({int(series), index}).second;
}

bool GardenProgress::markWritten(const std::string& character) {
    return validCharacter(character) && written_.insert(character).second;
}

bool GardenProgress::isGrown(PlantOption series, int index) const {
    return grown_.count({int(series), index}) > 0;
}

// Looks up without inserting, so asking about a character never adds a review to the file.
ReviewState GardenProgress::review(const std::string& character) const {
    const auto found = reviews_.find(character);
    return found == reviews_.end() ? ReviewState{} : found->second;
}

bool GardenProgress::setReview(const std::string& character, ReviewState state) {
    if (!isWritten(character)) return false;
    // Clamped because parse() refuses the whole file for a box outside 0 to kLastBox.
    state.box = std::clamp(state.box, 0, kLastBox);
    state.due = std::clamp(state.due, 0, lastDayNumber());
    reviews_[character] = state;
    return true;
}

void GardenProgress::countDay(int day, int things) {
    // Tested before days_[day], which would otherwise create a day with count 0, a value parse()
    // refuses.
    if (day < 0 || things < 1) return;
    int& count = days_[day];
    // The count stops at the limit parse() accepts: 999999 plus 5 is kept as 1000000.
    count = std::min(kMaxThingsADay, count + things);
}

std::vector<std::pair<int, int>> GardenProgress::lastDays(std::size_t count) const {
    std::vector<std::pair<int, int>> out;
    // Walks back from the newest day, then reverses: of days 10, 12 and 15 with `count` 2 it
    // collects 15, 12 and returns 12, 15.
    for (auto day = days_.rbegin(); day != days_.rend() && out.size() < count; ++day) out.push_back(*day);
    std::reverse(out.begin(), out.end());
    return out;
}

void GardenProgress::recordGrown(const std::string& folder, PlantOption series, int index) {
    GardenProgress progress = load(folder);
    progress.markGrown(series, index);
    // Counted whatever markGrown() returned, so growing a plant again still adds to the day.
    progress.countDay(DataCenter::shareInstance()->getToday());
    progress.save(folder);
}

void GardenProgress::recordWritten(const std::string& folder, const std::string& character) {
    GardenProgress progress = load(folder);
    // markWritten() is false for a repeat as well as for an invalid character. isWritten() tells
    // them apart: a repeat still counts for the day, an invalid one leaves the file untouched.
    if (!progress.markWritten(character) && !progress.isWritten(character)) return;
    progress.countDay(DataCenter::shareInstance()->getToday());
    progress.save(folder);
}

void GardenProgress::recordAnswer(const std::string& folder, const std::string& character,
                                  ReviewState state) {
    GardenProgress progress = load(folder);
    // An answer for a character not yet written changes nothing, not even the day's count.
    if (!progress.setReview(character, state)) return;
    progress.countDay(DataCenter::shareInstance()->getToday());
    progress.save(folder);
}
