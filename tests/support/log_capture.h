// Collects every line the engine logs while it lives (from any thread).
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/log.h"

// A sink registered for the object's lifetime appends to a mutex-guarded list, which tests can
// query while other threads log.
class LogCapture {
  public:
    LogCapture() {
        // The sink captures `this`, so the object must stay at one address; copying is deleted.
        id_ = engine::addLogSink([this](const std::string& line) {
            std::lock_guard<std::mutex> lock(mutex_);
            lines_.push_back(line);
        });
    }
    ~LogCapture() { engine::removeLogSink(id_); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    bool contains(const std::string& text) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const auto& line : lines_) {
            // Matches within one line only; text spanning two logged lines is not found.
            if (line.find(text) != std::string::npos) return true;
        }
        return false;
    }

  private:
    int id_ = 0;
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
};
