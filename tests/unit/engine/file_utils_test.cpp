/*
 * Checks how engine::FileUtils resolves names, reads, writes, makes folders and removes, using
 * real files in a temporary folder. The fixture gives each test its own folder, write() puts files
 * there, and the tests reach them by full path or by a name under the resource root. That root
 * belongs to a shared object, so it is saved before a test and put back afterwards.
 */
#include "engine/file_utils.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "support/temp_dir.h"

namespace fs = std::filesystem;

namespace {

class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = folder_.path();
        // With an empty dir_ the names given to write() would land in the working directory.
        ASSERT_FALSE(dir_.empty());
        saved_ = engine::FileUtils::shared()->getResourceRoot();
    }
    void TearDown() override { engine::FileUtils::shared()->setResourceRoot(saved_); }
    void write(const std::string& name, const std::string& data) {
        fs::create_directories(fs::path(dir_ + name).parent_path());
        // The stream is a temporary that closes at the end of the statement, so the data is in the
        // file before anything reads it.
        std::ofstream(dir_ + name, std::ios::binary) << data;
    }
    florimo_test::TempDir folder_{"florimo-files"};
    std::string dir_, saved_;
};

TEST_F(FileUtilsTest, RelativeNamesResolveUnderTheResourcesFolder) {
    auto* files = engine::FileUtils::shared();
    files->setResourceRoot(dir_.substr(0, dir_.size() - 1));  // the trailing "/" is added
    EXPECT_EQ(files->getResourceRoot(), dir_);
    struct Case {
        // A relative name gets the root in front, an absolute one stays as it is, and an empty one
        // stays empty instead of turning into the root.
        std::string name, full;
    } cases[] = {
        {"Images/common/welcome/welcome.png", dir_ + "Images/common/welcome/welcome.png"},
        {"/sd/florimo/Images/crops1/a.png", "/sd/florimo/Images/crops1/a.png"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(files->fullPathForFilename(c.name), c.full) << c.name;

    write("Sound/common/a.txt", "héllo");
    EXPECT_TRUE(files->isFileReadable("Sound/common/a.txt"));
    // A failed read turns into "?" and shows up as a plain mismatch.
    EXPECT_EQ(files->readText("Sound/common/a.txt").value_or("?"), "héllo");
    EXPECT_EQ(files->readText(dir_ + "Sound/common/a.txt").value_or("?"), "héllo");
    EXPECT_FALSE(files->isFileReadable("Sound/common"));  // a folder is not a file
    EXPECT_FALSE(files->readFile("Sound/common/missing.mp3").has_value());
    EXPECT_FALSE(files->readFile("").has_value());
}

TEST_F(FileUtilsTest, ARelativeResourcesFolderIsJoinedOnceToWhatIsFoundUnderIt) {
    write("res/Images/a.plist", "sheet");
    const fs::path saved = fs::current_path();
    // The working directory belongs to the whole process. The checks up to its restoring are
    // EXPECTs, which do not leave the test early.
    fs::current_path(dir_);
    auto* files = engine::FileUtils::shared();
    files->setResourceRoot("res");
    // A loader joins a name to the root, then reads what it joined.
    const std::string joined = files->fullPathForFilename("Images/a.plist");
    EXPECT_EQ(files->readText(joined).value_or("?"), "sheet") << joined;
    // The relative root was made absolute when set, so a joined name is absolute too and does not
    // get "res/" a second time.
    EXPECT_EQ(files->getResourceRoot(), fs::path(dir_).lexically_normal().string() + "res/");
    fs::current_path(saved);
}

TEST_F(FileUtilsTest, AtomicWriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    const std::string path = dir_ + "settings.xml";
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path, "old"));
    ASSERT_TRUE(engine::FileUtils::writeFileAtomically(path, std::string(100000, 'n')));
    EXPECT_EQ(engine::FileUtils::shared()->readText(path).value_or(""), std::string(100000, 'n'));
    int entries = 0;
    // A temporary file left beside the target would show up as a second entry.
    for (const auto& e : fs::directory_iterator(dir_)) {
        ++entries;
        EXPECT_EQ(e.path().filename(), "settings.xml");
    }
    EXPECT_EQ(entries, 1);
    // The missing folders are not made on the way; the write just fails.
    EXPECT_FALSE(engine::FileUtils::writeFileAtomically(dir_ + "no/such/folder/file", "x"));
}

TEST_F(FileUtilsTest, FoldersUnderARegularFileCannotBeMadeOrWritten) {
    write("plain", "I am a file");
    const std::string underFile = dir_ + "plain/storage/";
    EXPECT_FALSE(engine::FileUtils::createDirectories(underFile));
    EXPECT_FALSE(engine::FileUtils::isDirectoryWritable(underFile));
    EXPECT_FALSE(engine::FileUtils::isDirectoryWritable(dir_ + "plain"));
    EXPECT_TRUE(engine::FileUtils::createDirectories(dir_ + "a/b/c"));
    EXPECT_TRUE(engine::FileUtils::isDirectoryWritable(dir_ + "a/b/c"));
    EXPECT_FALSE(engine::FileUtils::isDirectoryWritable("/proc/1"));  // even root cannot write here
}

// Removing what stands at a name never reaches through a link, not even when the name is given with
// a final "/" (which makes the system look through a link to a folder): the link goes, what it points
// to stays. A folder goes with everything below it.
TEST_F(FileUtilsTest, RemovingANameNeverReachesThroughALink) {
    write("target/keep.txt", "keep");
    const struct {
        const char* name;
        const char* given;
    } cases[] = {
        {"a link to a folder", "link"},
        {"a link to a folder, named with a final slash", "link/"},
        {"a link to a file", "filelink"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case may leave one of the links standing, and making a link fails where the name is
        // taken. Removing a name that is not there is no error.
        fs::remove(dir_ + "link");
        fs::remove(dir_ + "filelink");
        fs::create_directory_symlink(dir_ + "target", dir_ + "link");
        fs::create_symlink(dir_ + "target/keep.txt", dir_ + "filelink");
        EXPECT_TRUE(engine::FileUtils::removeWithoutFollowing(dir_ + c.given));
        // symlink_status() looks at the link itself, not at what it points to. The name is cut at
        // its slash, so "link/" is checked as "link"; without a slash the whole name is kept.
        EXPECT_FALSE(fs::exists(
            fs::symlink_status(dir_ + std::string(c.given).substr(0, std::string(c.given).find('/')))));
        EXPECT_EQ(engine::FileUtils::shared()->readText(dir_ + "target/keep.txt").value_or(""), "keep");
    }
    write("folder/a/b.txt", "b");
    // A link deeper in the tree must go with the folder while its target stays.
    fs::create_directory_symlink(dir_ + "target", dir_ + "folder/a/link");
    EXPECT_TRUE(engine::FileUtils::removeWithoutFollowing(dir_ + "folder/"));
    EXPECT_FALSE(fs::exists(dir_ + "folder"));
    EXPECT_TRUE(fs::exists(dir_ + "target/keep.txt"));
    // A name that does not exist counts as removed.
    EXPECT_TRUE(engine::FileUtils::removeWithoutFollowing(dir_ + "nothing-here"));
}

// A reader that asks for less than the content limit gets nothing from a larger file.
TEST_F(FileUtilsTest, AReadBoundRefusesALargerFile) {
    write("sheet.plist", std::string(2000, 'x'));
    // The bound is inclusive: 2000 bytes pass a limit of 2000, and one less refuses the file
    // outright.
    EXPECT_EQ(engine::FileUtils::shared()->readText(dir_ + "sheet.plist", 2000).value_or("").size(), 2000u);
    EXPECT_FALSE(engine::FileUtils::shared()->readText(dir_ + "sheet.plist", 1999).has_value());
}

TEST(FileUtilsDirectoryOf, KeepsEverythingUpToTheLastSlash) {
    struct Case {
        const char* path;
        const char* dir;
    } cases[] = {{"/a/b/c.png", "/a/b/"}, {"c.png", ""}, {"/c", "/"}, {"a/b/", "a/b/"}};
    // The slash is kept, so a file name can be appended directly; a path without one gives an
    // empty folder, and one that ends in a slash comes back unchanged.
    for (const Case& c : cases) EXPECT_EQ(engine::FileUtils::directoryOf(c.path), c.dir) << c.path;
}

}  // namespace
