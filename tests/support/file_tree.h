// What a folder holds, as a set of paths relative to it: every file, folder and link below it
// (links listed, not followed), so a test can compare a whole tree in one expectation.
#pragma once

#include <filesystem>
#include <set>
#include <string>
#include <system_error>

namespace florimo_test {

// Empty when the folder is missing; a folder that cannot be read ends the listing there.
inline std::set<std::string> treeOf(const std::string& folder) {
    namespace fs = std::filesystem;
    std::set<std::string> out;
    std::error_code ec;
    for (auto it = fs::recursive_directory_iterator(folder, ec);
         !ec && it != fs::recursive_directory_iterator(); it.increment(ec))
        out.insert(it->path().lexically_relative(folder).string());  // links not resolved
    return out;
}

}  // namespace florimo_test
