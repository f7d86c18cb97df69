/*
 * Joins folder and key into the address; the digest starts empty.
 */
#include "download/PackRequest.h"

#include <utility>

PackRequest PackRequest::of(const PackPaths& paths, const std::string& packFolder, std::string text) {
    return {packFolder + paths.key, paths.zip, std::move(text), paths.probe, ""};
}
