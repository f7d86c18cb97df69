// A downloaded pack unpacked into its folder: whatever the zip holds (and whatever links stand where
// the unpacking keeps its work), nothing is written or removed outside the folder, and the pack
// appears whole or not at all.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "download/ImgZipGetter.h"
#include "fuzz_support.h"
#include "support/file_tree.h"

namespace {
namespace fs = std::filesystem;

[[noreturn]] void fail(const char* what, const std::string& path) {
    std::fprintf(stderr, "unpack: %s: %s\n", what, path.c_str());
    std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    // root/outside.txt stands beside the storage folder; root/store/Image/x/ is the pack's folder.
    const fs::path root = fs::path(florimo_fuzz::scratchDir()) / "unpack";
    std::error_code ec;
    fs::remove_all(root, ec);
    const fs::path target = root / "store" / "Image" / "x";
    fs::create_directories(target, ec);
    florimo_fuzz::writeBytes((root / "outside.txt").string(), reinterpret_cast<const uint8_t*>("keep"), 4);
    const std::string zipPath = (target / "temp.zip").string();
    florimo_fuzz::writeBytes(zipPath, data, size);
    // Links where the unpacking keeps its work, pointing out of the storage: never followed.
    fs::create_directory_symlink(root, target / ".unpack-temp.zip", ec);
    fs::create_directory_symlink(root, target / ".replaced-temp.zip", ec);

    const std::set<std::string> before = florimo_test::treeOf(root.string());
    ImgZipGetter::UnzipArgs args;
    args.zipPath = zipPath;
    args.targetFolder = target.string() + "/";
    const bool unpacked = ImgZipGetter::uncompress(args);

    const std::set<std::string> after = florimo_test::treeOf(root.string());
    for (const std::string& path : after) {
        if (before.count(path)) continue;
        if (path.rfind("store/Image/x/", 0) != 0) fail("written outside the pack's folder", path);
        if (!unpacked) fail("a refused pack left a file behind", path);
    }
    if (after.count("outside.txt") == 0) fail("a file outside the pack's folder went", "outside.txt");
    fs::remove_all(root, ec);
    return 0;
}
