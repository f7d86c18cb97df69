/*
 * Writes zip archives into a temporary folder with minizip and checks that the engine's reader
 * gives back the same bytes. The fixture builds one archive for each test and keeps its entry list
 * as the expected answer; further archives are written by the same helper or made by cutting and
 * altering the first. A walk follows a fixed order of calls: open, go to the first entry, read its
 * info and data, then move on until the end is reported. Broken input must be refused, not turned
 * into altered bytes.
 */
#include "engine/zip_reader.h"

#include <gtest/gtest.h>
#include <minizip/zip.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <span>
#include <string>
#include <vector>

#include "engine/log.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

struct Entry {
    std::string name;
    std::string data;
    // True deflates the data; false stores it as it is, so its text can be found in the archive
    // file.
    bool compressed;
};

// Entries go in one after another, in the order of the vector. The result is true only once
// zipClose has succeeded, because that call writes the directory at the end of the archive,
// without which the file can't be opened as a zip.
bool writeZip(const std::string& path, const std::vector<Entry>& entries) {
    zipFile zip = zipOpen64(path.c_str(), APPEND_STATUS_CREATE);
    if (!zip) return false;
    for (const Entry& e : entries) {
        // Zeroed, so no clock time enters the archive and its bytes don't change from run to run.
        zip_fileinfo info{};
        if (zipOpenNewFileInZip(zip, e.name.c_str(), &info, nullptr, 0, nullptr, 0, nullptr,
                                e.compressed ? Z_DEFLATED : 0,
                                e.compressed ? Z_DEFAULT_COMPRESSION : 0) != ZIP_OK)
            return false;
        zipWriteInFileInZip(zip, e.data.data(), static_cast<unsigned>(e.data.size()));
        zipCloseFileInZip(zip);
    }
    return zipClose(zip, nullptr) == ZIP_OK;
}

// Stream-buffer iterators take the raw bytes, white space included. A file that can't be opened
// gives an empty string.
std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ZipReaderTest : public ::testing::Test {
  protected:
    // Runs before each test, so a test may add files to the folder without affecting the others.
    void SetUp() override {
        dir_ = folder_.path();
        ASSERT_FALSE(dir_.empty());
        std::mt19937 random(7);  // noise: the deflated entry stays about as large as the picture
        std::string picture(70000, '\0');
        for (char& c : picture) c = static_cast<char>(random());
        // Covers a folder entry without data, incompressible deflated data, a stored text, and a
        // name outside ASCII with data that deflates very well.
        entries_ = {
            {"Images/crops1/", "", false},
            {"Images/crops1/mi2/mi2_1.png", picture, true},
            {"Images/crops1/readme.txt", "stored, not deflated", false},
            {"Sound/crops1/番茄.mp3", std::string(5000, 'x'), true},
        };
        // No separator is added here or in the tests, so dir_ has to end in one for the files to
        // land inside the folder.
        zip_ = dir_ + "crops1.zip";
        ASSERT_TRUE(writeZip(zip_, entries_));
    }

    florimo_test::TempDir folder_{"florimo-zip"};
    std::string dir_, zip_;
    std::vector<Entry> entries_;
};

TEST_F(ZipReaderTest, WalksEveryEntryAndReadsItsBytes) {
    engine::ZipReader zip;
    ASSERT_TRUE(zip.open(zip_));
    unsigned long count = 0;
    ASSERT_TRUE(zip.readGlobalInfo(count));
    EXPECT_EQ(count, entries_.size());

    std::map<std::string, std::string> seen;
    ASSERT_TRUE(zip.goToFirstEntry());
    engine::ZipReader::Next next = engine::ZipReader::Next::Moved;
    for (; next == engine::ZipReader::Next::Moved; next = zip.goToNextEntry()) {
        std::string name;
        uint64_t size = 0;
        ASSERT_TRUE(zip.currentEntryInfo(name, size));
        ASSERT_TRUE(zip.openCurrentEntry());
        std::string data;
        char buffer[1000];  // smaller than the entries: reads come in pieces
        // A positive result is the number of bytes put in the buffer. Zero and a negative result
        // both end the loop; an entry broken off early then shows up in the size comparison below.
        for (int n; (n = zip.readCurrentEntry(buffer, sizeof buffer)) > 0;) data.append(buffer, n);
        zip.closeCurrentEntry();
        EXPECT_EQ(size, data.size()) << name;
        seen[name] = data;
    }
    // The loop also stops on a failed move, so the walk counts as complete only if it stopped at
    // End.
    EXPECT_EQ(next, engine::ZipReader::Next::End);
    for (const Entry& e : entries_) EXPECT_EQ(seen[e.name], e.data) << e.name;
}

TEST_F(ZipReaderTest, ReadsOneEntryByNameAndCutsLongNamesToTheBuffer) {
    const auto data = engine::ZipReader::readEntry(zip_, "Images/crops1/readme.txt");
    ASSERT_TRUE(data.has_value());
    EXPECT_EQ(std::string(data->begin(), data->end()), "stored, not deflated");
    // An unknown name gives no value at all, which keeps it apart from an entry that exists but is
    // empty.
    EXPECT_FALSE(engine::ZipReader::readEntry(zip_, "Images/crops1/none.png").has_value());

    engine::ZipReader zip;
    ASSERT_TRUE(zip.open(zip_));
    ASSERT_TRUE(zip.goToFirstEntry());
    ASSERT_EQ(zip.goToNextEntry(), engine::ZipReader::Next::Moved);
    std::string name;
    uint64_t size = 0;
    // The limit of 7 counts the terminating zero: six characters of "Images/crops1/mi2/mi2_1.png"
    // remain, which gives "Images".
    ASSERT_TRUE(zip.currentEntryInfo(name, size, 7));
    EXPECT_EQ(name, "Images");
}

// An archive several times the size of the reader's blocks, entries of many sizes around them
// (larger than one, across the border of two, tiny ones between): every byte as written, whether
// the archive is walked or an entry is looked up by name.
TEST_F(ZipReaderTest, LargeArchivesGiveEveryEntryWhole) {
    std::mt19937 random(11);
    auto noise = [&](std::size_t size) {
        std::string bytes(size, '\0');
        for (char& c : bytes) c = static_cast<char>(random());
        return bytes;
    };
    std::vector<Entry> entries;
    // 262144 is 256 KiB, tested with one byte less and one more. The sizes add up to 2790012
    // bytes, and noise hardly shrinks, so the archive passes the 2 MiB asserted below. Entries at
    // even positions are deflated and the others stored, so 262144 itself is stored while both its
    // neighbours are deflated.
    const std::size_t sizes[] = {1, 100000, 262143, 262144, 262145, 700000, 3, 150000, 1 << 20, 0, 5000};
    for (std::size_t i = 0; i < std::size(sizes); ++i)
        entries.push_back({"big/" + std::to_string(i) + ".png", noise(sizes[i]), i % 2 == 0});
    const std::string path = dir_ + "big.zip";
    ASSERT_TRUE(writeZip(path, entries));
    ASSERT_GT(fs::file_size(path), 2u << 20);

    // Declared outside the loop so that the bytes outlive the reader that is opened on them.
    const std::string bytes = readAll(path);
    for (const bool inMemory : {false, true}) {
        SCOPED_TRACE(inMemory ? "in memory" : "from the file");
        engine::ZipReader zip;
        ASSERT_TRUE(inMemory ? zip.openMemory(bytes.data(), bytes.size(), path) : zip.open(path));
        // Each entry read in pieces, then again whole.
        for (const bool whole : {false, true}) {
            // Rewinds the same open reader, so the second pass also shows that a finished walk
            // leaves it usable.
            ASSERT_TRUE(zip.goToFirstEntry());
            std::map<std::string, std::string> seen;
            engine::ZipReader::Next next = engine::ZipReader::Next::Moved;
            for (; next == engine::ZipReader::Next::Moved; next = zip.goToNextEntry()) {
                std::string name;
                uint64_t size = 0;
                ASSERT_TRUE(zip.currentEntryInfo(name, size));
                std::string data;
                std::span<const char> read;
                if (whole) {
                    // Needs no openCurrentEntry before it. The limit of 4 MiB lies above the
                    // largest entry, 1 MiB, so Large can't be the answer here.
                    ASSERT_EQ(zip.readCurrentEntryWhole(read, 4u << 20), engine::ZipReader::Whole::Read)
                        << name;
                    // The span doesn't own its bytes, so they are copied before the walk moves to
                    // the next entry.
                    data.assign(read.begin(), read.end());
                } else {
                    ASSERT_TRUE(zip.openCurrentEntry());
                    std::vector<char> buffer(300000);  // larger than a block: both ways of reading
                    for (int n; (n = zip.readCurrentEntry(buffer.data(), unsigned(buffer.size()))) > 0;)
                        data.append(buffer.data(), n);
                    EXPECT_TRUE(zip.closeCurrentEntry()) << name;
                }
                seen[name] = data;
            }
            EXPECT_EQ(next, engine::ZipReader::Next::End);
            // Must come before the look-ups below: operator[] creates an empty string for a
            // missing name, which would pass for the entry of size 0.
            ASSERT_EQ(seen.size(), entries.size());
            // Compared inside EXPECT_TRUE, so a failure prints the name and not up to a megabyte
            // of noise.
            for (const Entry& e : entries) EXPECT_TRUE(seen[e.name] == e.data) << e.name;
        }
        // One above the size it may take whole is left to be read in pieces.
        ASSERT_TRUE(zip.goToFirstEntry());
        std::span<const char> read;
        // The first entry holds one byte, the smallest size above a limit of 0. The answer is
        // Large and not Failed, so a caller can tell that reading in pieces is still open to it.
        EXPECT_EQ(zip.readCurrentEntryWhole(read, 0), engine::ZipReader::Whole::Large);
    }
    for (const Entry& e : entries) {
        const auto byName = engine::ZipReader::readEntry(path, e.name);
        ASSERT_TRUE(byName.has_value()) << e.name;
        EXPECT_TRUE(std::string(byName->begin(), byName->end()) == e.data) << e.name;
    }
}

TEST_F(ZipReaderTest, MissingOrForeignFilesFailWithALogLine) {
    // The temporary stream is destroyed at the end of the statement, which flushes and closes the
    // file before a reader opens it.
    std::ofstream(dir_ + "text.zip", std::ios::binary) << "this is not a zip archive";
    std::ofstream(dir_ + "empty.zip", std::ios::binary) << "";
    const std::string bytes = readAll(zip_);
    // A zip's directory lies at its end, so the first half has valid entry data but nothing that
    // lists it.
    std::ofstream(dir_ + "half.zip", std::ios::binary) << bytes.substr(0, bytes.size() / 2);
    // A pipe at the name is refused at once, not waited on for a writer.
    ASSERT_EQ(::mkfifo((dir_ + "pipe.zip").c_str(), 0600), 0);
    fs::create_directory(dir_ + "folder.zip");
    for (const char* name : {"missing.zip", "text.zip", "empty.zip", "half.zip", "pipe.zip", "folder.zip"}) {
        // Made anew for each name, so a line logged for one file can't satisfy the check for the
        // next.
        LogCapture log;
        engine::ZipReader zip;
        EXPECT_FALSE(zip.open(dir_ + name)) << name;
        EXPECT_FALSE(zip.isOpen());
        EXPECT_FALSE(log.lines().empty()) << name;
        unsigned long count = 0;
        EXPECT_FALSE(zip.readGlobalInfo(count));
        EXPECT_FALSE(zip.goToFirstEntry());
        // Has to be negative: 0 would look like the normal end of an entry. The counter only
        // serves as a buffer here.
        EXPECT_LT(zip.readCurrentEntry(&count, sizeof count), 0);
        EXPECT_FALSE(engine::ZipReader::readEntry(dir_ + name, "Images/crops1/readme.txt").has_value());
    }
}

// A download cut short at any byte: every entry read either fails or gives exactly its bytes.
TEST_F(ZipReaderTest, TruncatedArchiveNeverGivesWrongBytes) {
    const std::string bytes = readAll(zip_);
    const std::string cut = dir_ + "cut.zip";
    engine::setLogToStderr(false);
    // Each step cuts 997 bytes more, and the tails shift the cut by 1 or 30 bytes: length 997 with
    // tail 30 drops the last 1027. The first round, 0 and 0, reads the whole archive.
    for (std::size_t length = 0; length < bytes.size(); length += 997) {
        for (std::size_t tail : {std::size_t{0}, std::size_t{1}, std::size_t{30}}) {
            // Keeps the unsigned subtraction below from wrapping round and leaves at least one
            // byte in the file.
            if (length + tail >= bytes.size()) continue;
            std::ofstream(cut, std::ios::binary | std::ios::trunc)
                << bytes.substr(0, bytes.size() - length - tail);
            for (const Entry& e : entries_) {
                const auto data = engine::ZipReader::readEntry(cut, e.name);
                // No value is an accepted answer for a cut archive; only a value with other bytes
                // fails.
                if (data) {
                    EXPECT_EQ(std::string(data->begin(), data->end()), e.data) << e.name << " cut " << length;
                }
            }
        }
    }
    // The switch outlives this test, so it is set back. Only EXPECT checks stand in between, and
    // these don't leave the function.
    engine::setLogToStderr(true);
}

// A damaged entry fails its checksum whether it was deflated or stored (whose bytes are handed out
// as they lie in the archive), read from the file or from memory; the entries beside it still read.
TEST_F(ZipReaderTest, DamagedEntryFailsWithALogLineAndSparesTheOthers) {
    struct Case {
        const char* damaged;
        const char* anchor;  // the damage goes `into` bytes past the first place of this
        std::size_t into;
    } cases[] = {
        {"Images/crops1/mi2/mi2_1.png", "mi2_1.png", 20000},      // inside the deflated picture
        {"Images/crops1/readme.txt", "stored, not deflated", 3},  // inside the stored text
    };
    const std::string intact = readAll(zip_);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.damaged);
        std::string damaged = intact;
        // An entry's name stands in its local header, ahead of its data, and again in the
        // directory at the end. The first match is therefore the one by the data: 20000 bytes on
        // lies within the picture's roughly 70000. The stored text is its own anchor, and 3 bytes
        // in the damage hits "red,".
        const std::size_t at = damaged.find(c.anchor) + c.into;
        // XOR with a value other than zero changes each of the four bytes for certain, while
        // lengths and offsets in the archive stay valid.
        for (std::size_t i = at; i < at + 4; ++i) damaged[i] = static_cast<char>(damaged[i] ^ 0x5a);
        std::ofstream(dir_ + "damaged.zip", std::ios::binary | std::ios::trunc) << damaged;
        {
            LogCapture log;
            EXPECT_FALSE(engine::ZipReader::readEntry(dir_ + "damaged.zip", c.damaged).has_value());
            EXPECT_FALSE(log.lines().empty());
        }
        // Walked whole from memory, as a downloaded pack: the damaged one fails, no other does.
        engine::ZipReader zip;
        ASSERT_TRUE(zip.openMemory(damaged.data(), damaged.size(), "damaged.zip"));
        ASSERT_TRUE(zip.goToFirstEntry());
        engine::setLogToStderr(false);
        int failed = 0;
        do {
            std::string name;
            uint64_t size = 0;
            ASSERT_TRUE(zip.currentEntryInfo(name, size));
            std::span<const char> read;
            const engine::ZipReader::Whole whole = zip.readCurrentEntryWhole(read, 4u << 20);
            if (name == c.damaged) {
                EXPECT_EQ(whole, engine::ZipReader::Whole::Failed);
                ++failed;
            } else {
                EXPECT_EQ(whole, engine::ZipReader::Whole::Read) << name;
            }
        } while (zip.goToNextEntry() == engine::ZipReader::Next::Moved);
        engine::setLogToStderr(true);
        // Shows that the walk did reach the damaged entry; one that ended early would otherwise
        // pass.
        EXPECT_EQ(failed, 1);
    }
}

}  // namespace
