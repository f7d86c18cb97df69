// A pack's unpacking taken a step at a time, as a web page's frames take it: the same tree as in
// one go, nothing under a real name before the last step, nothing but the zip when it is dropped
// midway, and nothing at all when an entry further on refuses the pack.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "download/ImgZipGetter.h"
#include "support/file_tree.h"
#include "support/log_capture.h"
#include "support/temp_dir.h"
#include "support/zip_writer.h"

namespace fs = std::filesystem;
using florimo_test::makeZip;
using florimo_test::treeOf;

namespace {

const std::set<std::string> kUnpacked{"ARPHICPL.TXT", "corn", "corn/corn_1.png", "corn/corn_2.png",
                                      "corn/corn_strokes.txt"};

// A pack arrived in memory, to be unpacked beside where its zip would be.
struct Arrived {
    explicit Arrived(std::string bytes) : zip(std::move(bytes)) {
        args.zipPath = dir.path() + "corn.zip";
        args.targetFolder = dir.path();
        args.requiredFile = "corn/corn_1.png";
        args.limits = ImgZipGetter::getLimits();
        args.zipBytes = &zip;
    }
    florimo_test::TempDir dir{"florimo-unpacking"};
    std::string zip;
    ImgZipGetter::UnzipArgs args;
};

std::string cornPack() {
    // corn_2 is larger than the smallest whole-entry limit below: copied a block at a time there.
    return makeZip({{"ARPHICPL.TXT", "licence"},
                    {"corn/", ""},
                    {"corn/corn_1.png", std::string(3000, 'a')},
                    {"corn/corn_2.png", std::string(600 * 1024, 'b')},
                    {"corn/corn_strokes.txt", "median 1 2 3 4"}});
}

bool onlyStaged(const std::set<std::string>& tree) {
    for (const std::string& item : tree)
        if (!item.starts_with(".unpack-corn.zip")) return false;
    return true;
}

TEST(PackUnpacking, StepByStepGivesWhatOneGoGivesAndNothingUnderARealNameBefore) {
    Arrived once(cornPack());
    ASSERT_TRUE(ImgZipGetter::uncompress(once.args));
    ASSERT_EQ(treeOf(once.dir.path()), kUnpacked);

    // Whole entries as a worker reads them, and a limit that copies corn_2 in three blocks.
    for (const uint64_t whole : {ImgZipGetter::Unpacking::kWholeEntryBytes, uint64_t(1024)}) {
        SCOPED_TRACE(whole);
        Arrived arrived(cornPack());
        ImgZipGetter::Unpacking unpacking(arrived.args, whole);
        while (unpacking.step(0) == ImgZipGetter::Unpacking::State::Running) {
            const std::set<std::string> tree = treeOf(arrived.dir.path());
            EXPECT_TRUE(onlyStaged(tree)) << unpacking.steps() << " steps: " << *tree.rbegin();
        }
        EXPECT_EQ(unpacking.state(), ImgZipGetter::Unpacking::State::Unpacked);
        EXPECT_EQ(unpacking.entriesDone(), 5u);
        // One step an entry, the last moving them into place; corn_2's 256 kB blocks besides.
        if (whole == 1024)
            EXPECT_GE(unpacking.steps(), 5u + 1 + 3);
        else
            EXPECT_EQ(unpacking.steps(), 5u + 1);
        EXPECT_EQ(treeOf(arrived.dir.path()), kUnpacked);
        for (const char* file : {"corn/corn_1.png", "corn/corn_2.png"})
            EXPECT_EQ(fs::file_size(arrived.dir.path() + file), fs::file_size(once.dir.path() + file))
                << file;
    }
}

TEST(PackUnpacking, DroppedMidwayItLeavesOnlyTheZipForTheNextStart) {
    // After the first entry, inside corn_2's copy, and with every entry staged but none placed.
    for (const unsigned steps : {1u, 4u, 8u}) {
        SCOPED_TRACE(steps);
        LogCapture log;
        Arrived arrived(cornPack());
        {
            ImgZipGetter::Unpacking unpacking(arrived.args, 1024);
            for (unsigned k = 0; k < steps; ++k)
                ASSERT_EQ(unpacking.step(0), ImgZipGetter::Unpacking::State::Running);
        }
        EXPECT_EQ(treeOf(arrived.dir.path()), std::set<std::string>{"corn.zip"});
        EXPECT_EQ(fs::file_size(arrived.dir.path() + "corn.zip"), arrived.zip.size());
        EXPECT_TRUE(log.contains("ImgZipGetter: unpacking cancelled"));
    }
}

TEST(PackUnpacking, AnEntryFurtherOnThatRefusesThePackTakesBackWhatWasStaged) {
    Arrived arrived(makeZip({{"corn/", ""},
                             {"corn/corn_1.png", std::string(3000, 'a')},
                             {"corn/corn_2.png", "x"},
                             {"corn/../../escaped.png", "evil"}}));
    ImgZipGetter::Unpacking unpacking(arrived.args);
    while (unpacking.step(0) == ImgZipGetter::Unpacking::State::Running) {
    }
    EXPECT_EQ(unpacking.state(), ImgZipGetter::Unpacking::State::Failed);
    EXPECT_EQ(unpacking.entriesDone(), 3u);
    EXPECT_EQ(treeOf(arrived.dir.path()), std::set<std::string>{});
    EXPECT_FALSE(fs::exists(arrived.dir.path() + "../escaped.png"));
}

}  // namespace
