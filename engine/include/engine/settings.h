// Key/value settings (bool, int, string) kept in one file, written atomically: a write cut short
// leaves the previous file readable. A missing or corrupted file gives the defaults (logged).
#pragma once

#include <cstddef>
#include <map>
#include <string>

namespace engine {

class Settings {
  public:
    static Settings* shared();

    // The game's settings take a few hundred bytes; a file beyond this is not one of ours (refused
    // unread), and none is written. It reads in about a millisecond.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    // Default: "settings.xml" in the storage folder (set by the program at start-up).
    void setFilePath(const std::string& path);
    const std::string& getFilePath() const { return path_; }
    void reload();  // reads the file again (tests: a restart of the program)

    bool getBool(const std::string& key, bool defaultValue = false) const;
    void setBool(const std::string& key, bool value);
    int getInt(const std::string& key, int defaultValue = 0) const;
    void setInt(const std::string& key, int value);
    std::string getString(const std::string& key, const std::string& defaultValue = "") const;
    void setString(const std::string& key, const std::string& value);
    bool hasKey(const std::string& key) const;
    bool flush();  // writes the file now; false (logged) when it cannot

  private:
    struct Entry {
        std::string type;  // "bool", "int", "string"
        std::string value;
    };
    std::string path_;
    // Loaded lazily, on the first read, so const getters fill them.
    mutable std::map<std::string, Entry> entries_;
    mutable bool loaded_ = false;
    void ensureLoaded() const;
};

}  // namespace engine
