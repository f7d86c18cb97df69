/*
 * Keeps one texture for each resolved file path and shares it between callers. addImage decodes on
 * the spot; addImageAsync hands the decoding to loader_, and the result enters the cache in
 * deliver(), which runs when deliverCompleted() is called. Both ways use the same map, so the
 * first to finish supplies the texture and a later result for that path is dropped. The map holds
 * a reference to each texture, and the pointers handed out are borrowed.
 */
#include "engine/texture_cache.h"

#include <algorithm>
#include <vector>

#include "engine/file_utils.h"
#include "engine/log.h"
#include "engine/texture.h"

namespace engine {

TextureCache* TextureCache::shared() {
    static TextureCache cache;
    return &cache;
}

TextureCache::TextureCache() = default;

TextureCache::~TextureCache() = default;

// Returns null when the file cannot be decoded. The failure is not remembered, so the next call
// tries the file again.
Texture2D* TextureCache::addImage(const std::string& file) {
    std::string key = FileUtils::shared()->fullPathForFilename(file);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    Image image;
    if (!decodePngFile(key, image)) {
        log("TextureCache: cannot load %s", key.c_str());
        return nullptr;
    }
    Texture2D* texture = Texture2D::create(std::move(image), key);
    textures_[key] = texture;
    return texture;
}

void TextureCache::addImageAsync(const std::string& file, Callback callback) {
    std::string key = FileUtils::shared()->fullPathForFilename(file);
    // `key` is copied rather than moved, because the lookup and the decoding job below still need
    // it.
    auto delivery = [this, key, callback = std::move(callback)](Decoded& decoded) {
        deliver(key, decoded, callback);
    };
    if (textures_.count(key) != 0) {
        // Delivered from the cache, still in its turn behind earlier requests.
        loader_.requestReady(Decoded{{}, true}, std::move(delivery));
        return;
    }
    loader_.request(
        [key] {
            // The job works from its copy of the key and leaves textures_ alone; the map is
            // changed at delivery.
            Decoded decoded;
            decoded.ok = decodePngFile(key, decoded.image);
            return decoded;
        },
        std::move(delivery));
}

void TextureCache::deliverCompleted() {
    loader_.deliverCompleted();
}

// On the main thread, in request order; the callback may ask for more pictures.
void TextureCache::deliver(const std::string& key, Decoded& decoded, const Callback& callback) {
    // Stays null when loading failed, and the callback is still called with that null.
    Texture2D* texture = nullptr;
    auto it = textures_.find(key);
    if (it != textures_.end()) {
        texture = it->second;  // cached meanwhile (or from the start): the decoded copy is dropped
    } else if (decoded.ok && !decoded.image.empty()) {
        texture = Texture2D::create(std::move(decoded.image), key);
        textures_[key] = texture;
    } else if (decoded.ok) {
        // A result that is ok but has no pixels is what addImageAsync queues for a cached key. If
        // that texture has gone by now, the file is decoded here, during delivery.
        texture = addImage(key);  // was cached at request time and removed since
    } else {
        log("TextureCache: cannot load %s", key.c_str());
    }
    if (callback) callback(texture);
}

// Looks only in the cache and never loads; null means not cached.
Texture2D* TextureCache::textureForKey(const std::string& file) const {
    auto it = textures_.find(FileUtils::shared()->fullPathForFilename(file));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
        // Searched by pointer, since the caller gives no key. Erasing drops only the cache's
        // reference, so the texture lives on while others hold it.
        if (it->second != texture) continue;
        textures_.erase(it);
        return;
    }
}

void TextureCache::removeTextureForKey(const std::string& file) {
    auto it = textures_.find(FileUtils::shared()->fullPathForFilename(file));
    if (it == textures_.end()) return;
    textures_.erase(it);
}

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        // One reference left is the cache's own, so nobody else is using the texture.
        if (it->second->referenceCount() == 1) {
            it = textures_.erase(it);
        } else {
            ++it;
        }
    }
}

void TextureCache::removeAllTextures() {
    // Swapped out first: a texture's destructor may look at the cache.
    std::map<std::string, RefPtr<Texture2D>> textures;
    textures.swap(textures_);
}

std::size_t TextureCache::textureCount() const {
    return textures_.size();
}

std::size_t TextureCache::totalBytes() const {
    std::size_t total = 0;
    for (const auto& [key, texture] : textures_) total += texture->byteSize();
    return total;
}

}  // namespace engine
