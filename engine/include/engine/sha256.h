// SHA-256 of bytes or of a file, as lower-case hex: how a downloaded pack is checked against the
// content server's index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

namespace engine {

class Sha256 {
  public:
    Sha256();
    void update(const void* data, std::size_t size);
    std::string hexDigest();  // ends the hashing

    static std::string ofBytes(const std::string& bytes);
    // Nothing when the file cannot be read.
    static std::optional<std::string> ofFile(const std::string& path);

  private:
    void block(const uint8_t* data);

    uint32_t state_[8];
    uint8_t buffer_[64];
    std::size_t buffered_ = 0;
    uint64_t length_ = 0;
};

}  // namespace engine
