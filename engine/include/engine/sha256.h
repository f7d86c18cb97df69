// SHA-256 of bytes or of a file, as lower-case hex: how a downloaded pack is checked against the
// content server's index. Over libcrypto where the platform has it, which uses the processor's SHA
// instructions (a pack is hashed as it arrives, so the hash must keep up with the network); in plain
// C++ elsewhere (the web).
#pragma once

#include <cstddef>
#include <cstdint>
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

// The same hash in plain C++: what Sha256 uses where there is no libcrypto.
class PortableSha256 {
  public:
    PortableSha256();
    void update(const void* data, std::size_t size);
    std::string hexDigest();  // ends the hashing

  private:
    void block(const unsigned char* p);
    uint32_t h_[8];
    unsigned char pending_[64];
    std::size_t pendingSize_ = 0;
    uint64_t total_ = 0;  // bytes hashed
};

}  // namespace engine
