// Temporary folders for tests: each one new and unique under the system's temporary folder
// (mkdtemp, so tests running at once never share one).
//
//   florimo_test::TempDir dir("florimo-settings");   // dir.path() ends with "/"
//   writeFile(dir.path() + "settings.xml", ...);      // removed when `dir` goes
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>
#include <vector>

namespace florimo_test {

// A fresh, empty folder, its path without a final "/"; "" when none could be made. The caller
// removes it.
inline std::string makeTempDir(const std::string& prefix = "florimo-test") {
    std::string pattern = (std::filesystem::temp_directory_path() / (prefix + "-XXXXXX")).string();
    std::vector<char> buffer(pattern.begin(), pattern.end());
    buffer.push_back('\0');
    const char* made = ::mkdtemp(buffer.data());
    return made ? std::string(made) : std::string();
}

// A fresh folder that is removed with everything in it when the object goes, unless the test has
// failed by then: a failed test's files stay for a look, and the log says where.
class TempDir {
  public:
    explicit TempDir(const std::string& prefix = "florimo-test") : path_(makeTempDir(prefix)) {
        if (!path_.empty()) path_ += "/";
    }
    ~TempDir() {
        if (path_.empty()) return;
        if (::testing::Test::HasFailure()) {
            std::cerr << "kept for a look: " << path_ << "\n";
            return;
        }
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    // The folder, ending with "/"; "" when it could not be made.
    const std::string& path() const { return path_; }

  private:
    std::string path_;
};

}  // namespace florimo_test
