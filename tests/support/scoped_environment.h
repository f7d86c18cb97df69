// Sets environment variables for its lifetime (null: unset), then puts them back.
#pragma once

#include <cstdlib>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace florimo_test {

// The constructor records each variable's earlier state before changing it, and the destructor
// replays that record; the environment is process-wide, so child processes started in between
// inherit the changes.
class ScopedEnvironment {
  public:
    ScopedEnvironment(std::initializer_list<std::pair<const char*, const char*>> values) {
        for (const auto& [name, value] : values) {
            const char* old = std::getenv(name);
            // Copied before the change below, since setenv or unsetenv may invalidate the pointer
            // getenv returned; nullopt keeps a variable that was unset apart from one that was
            // empty.
            saved_.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
            if (value) {
                setenv(name, value, 1);
            } else {
                unsetenv(name);
            }
        }
    }
    ~ScopedEnvironment() {
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }
    // A copy would put the old values back a second time, when its own life ends.
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

}  // namespace florimo_test
