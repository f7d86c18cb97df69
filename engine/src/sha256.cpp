/*
 * Computes SHA-256 as lowercase hex with OpenSSL's EVP interface, from pieces, a string or a file.
 * The constructor starts the digest, update adds bytes in order, and hexDigest finishes it, after
 * which the object takes no more data.
 */
#include "engine/sha256.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <vector>

namespace engine {

struct Sha256::State {
    EVP_MD_CTX* context = EVP_MD_CTX_new();
    ~State() { EVP_MD_CTX_free(context); }
};

Sha256::Sha256() : state_(std::make_unique<State>()) {
    EVP_DigestInit_ex(state_->context, EVP_sha256(), nullptr);
}

// Defaulted here because unique_ptr can delete State only where its definition is known.
Sha256::~Sha256() = default;
Sha256::Sha256(Sha256&&) noexcept = default;
Sha256& Sha256::operator=(Sha256&&) noexcept = default;

void Sha256::update(const void* data, std::size_t size) {
    if (size > 0) EVP_DigestUpdate(state_->context, data, size);
}

std::string Sha256::hexDigest() {
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned length = 0;
    EVP_DigestFinal_ex(state_->context, digest, &length);
    std::string hex;
    // Two digits and the terminator: byte 10 becomes "0a", and 32 bytes give 64 characters.
    char pair[3];
    for (unsigned i = 0; i < length; ++i) {
        std::snprintf(pair, sizeof pair, "%02x", unsigned(digest[i]));
        hex += pair;
    }
    return hex;
}

std::string Sha256::ofBytes(const std::string& bytes) {
    Sha256 hash;
    hash.update(bytes.data(), bytes.size());
    return hash.hexDigest();
}

std::optional<std::string> Sha256::ofFile(const std::string& path) {
    // A regular file only, opened without waiting (a pipe at `path` would hold the thread for good).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (fd < 0) return std::nullopt;
    std::FILE* file = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) ? ::fdopen(fd, "rb") : nullptr;
    // fd is still ours to close here; after a successful fdopen, fclose closes it.
    if (!file) {
        ::close(fd);
        return std::nullopt;
    }
    Sha256 hash;
    std::vector<char> chunk(1 << 16);
    for (std::size_t n; (n = std::fread(chunk.data(), 1, chunk.size(), file)) > 0;)
        hash.update(chunk.data(), n);
    // fread returns 0 both at the end and on an error; only ferror, asked before fclose, tells
    // them apart.
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed) return std::nullopt;
    return hash.hexDigest();
}

}  // namespace engine
