// The getter's own files in the storage folder: a pack's folder, its zip, the side file a transfer
// writes ("<zip>.part") with its validator, and the staging and replaced folders of an unpacking
// (".unpack-<zip>", ".replaced-<zip>"). Anything else on the machine may have put something else at
// those names; nothing found there is followed, waited on or trusted: a link is removed as itself,
// a side file that is not a regular file is removed, and the pack's folders are real folders inside
// the storage folder.
#pragma once

#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace pack_storage {

inline constexpr const char* kStagingPrefix = ".unpack-";
inline constexpr const char* kReplacedPrefix = ".replaced-";
inline constexpr const char* kPartSuffix = ".part";
inline constexpr const char* kValidatorSuffix = ".validator";  // beside the side file
// An ETag or a Last-Modified date: far shorter than this.
inline constexpr std::size_t kMaxValidatorBytes = 1024;

// Makes every folder from `storage` (ending in "/") down to `storage` + `relative` a real folder:
// a link or anything else than a folder on the way is removed (it is inside the storage folder) and
// a folder made in its place. False (logged) when that cannot be done.
bool makeRealFolders(const std::string& storage, const std::string& relative);

// The bytes of the regular side file `part` kept from a cut transfer; 0 when there is none (or
// something else stands there).
uint64_t keptBytes(const std::string& part);
// Whether `text` may be kept as a validator: a short line of printable characters (it is sent to
// the server as it is).
bool isValidator(const std::string& text);
// The validator kept beside `part`, from a regular file; nothing when there is none that isValidator.
std::optional<std::string> keptValidator(const std::string& part);
// The side file open for the transfer: appended to when `resume` (only a regular file is; `resume`
// is cleared when it cannot be), else made fresh, whatever stood at its name removed first. Null
// (logged) when it cannot be opened.
std::FILE* openSideFile(const std::string& part, bool& resume);
// The first `bytes` bytes of the regular side file `part` into `out`; false when they are not all there.
bool readSideFile(const std::string& part, uint64_t bytes, std::string& out);
// `bytes` as a fresh file at `part`, whatever stood there removed first: what a transfer in memory
// received before it was cut (its side file), or a whole pack kept for the next start.
bool writeSideFile(const std::string& part, const std::string& bytes);
// Whether `zip` is a regular file of `size` bytes whose SHA-256 is `sha256` (lower-case hex).
bool zipMatches(const std::string& zip, uint64_t size, const std::string& sha256);

// The staging and replaced folders beside `zip`, without a final "/".
std::string stagingOf(const std::string& zip);
std::string replacedOf(const std::string& zip);
// Removes what an interrupted unpacking of `zip` left beside it (its staging and replaced folders),
// never following a link found there.
void removeUnpackLeftovers(const std::string& zip);

}  // namespace pack_storage
