// SHA-256 of bytes or of a file, as lower-case hex: how a downloaded pack is checked against the
// content server's index. Over libcrypto, which uses the processor's SHA instructions where it has
// them (a pack is hashed as it arrives, so the hash must keep up with the network).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace engine {

class Sha256 {
  public:
    Sha256();
    ~Sha256();
    Sha256(Sha256&&) noexcept;
    Sha256& operator=(Sha256&&) noexcept;
    void update(const void* data, std::size_t size);
    std::string hexDigest();  // ends the hashing

    static std::string ofBytes(const std::string& bytes);
    // Nothing when the file cannot be read.
    static std::optional<std::string> ofFile(const std::string& path);

  private:
    struct State;
    std::unique_ptr<State> state_;
};

}  // namespace engine
