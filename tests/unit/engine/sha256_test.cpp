// SHA-256 against the standard's test messages, whole and fed in uneven pieces, and of a file; the
// plain C++ hash the web build uses gives the same digests.
#include "engine/sha256.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/temp_dir.h"

namespace engine {
namespace {

TEST(Sha256, KnownMessagesGiveTheirDigestsWholeOrInPieces) {
    const struct {
        std::string message;
        const char* digest;
    } cases[] = {
        {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
        {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
        {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message.substr(0, 20));
        EXPECT_EQ(Sha256::ofBytes(c.message), c.digest);
        Sha256 pieces;
        // The piece size is also the stride, and it changes only after at has moved: 1, 4, 13, 40,
        // 24, 73 and so on, within 1 to 97. It never reaches 0, so the loop ends, and pieces
        // straddle the 64-byte blocks. The empty message skips the loop, so its digest is taken
        // with no update at all.
        for (std::size_t at = 0, step = 1; at < c.message.size(); at += step, step = step * 3 % 97 + 1)
            pieces.update(c.message.data() + at, std::min(step, c.message.size() - at));
        EXPECT_EQ(pieces.hexDigest(), c.digest);
        PortableSha256 portable;
        // A different uneven run, 1, 8, 57, 7, 50, 89 and so on, within 1 to 131, so one piece can
        // span a whole block.
        for (std::size_t at = 0, step = 1; at < c.message.size(); at += step, step = step * 7 % 131 + 1)
            portable.update(c.message.data() + at, std::min(step, c.message.size() - at));
        EXPECT_EQ(portable.hexDigest(), c.digest);
    }
}

TEST(Sha256, PortableHashAgreesAtEveryLengthAroundItsBlocks) {
    // The padding differs when the length leaves 55, 56 or 64 bytes in the last block.
    std::string message;
    // The message has exactly length bytes here, as it grows at the end of each pass; 200 takes it
    // past the block ends at 64, 128 and 192.
    for (int length = 0; length <= 200; ++length) {
        SCOPED_TRACE(length);
        PortableSha256 portable;
        portable.update(message.data(), message.size());
        EXPECT_EQ(portable.hexDigest(), Sha256::ofBytes(message));
        message += char('a' + length % 26);
    }
}

TEST(Sha256, AFileIsHashedAsItsBytesAndAMissingOneGivesNothing) {
    florimo_test::TempDir dir("florimo-sha");
    const std::string path = dir.path() + "pack.zip";
    // The unnamed stream closes at the end of the statement, so the bytes are in the file before
    // it is hashed.
    std::ofstream(path, std::ios::binary) << std::string(200000, 'x');
    EXPECT_EQ(Sha256::ofFile(path), Sha256::ofBytes(std::string(200000, 'x')));
    std::filesystem::remove(path);
    EXPECT_EQ(Sha256::ofFile(path), std::nullopt);
}

}  // namespace
}  // namespace engine
