/*
 * Keeps one shared texture per resolved path and loads PNG files either at once or through a
 * background worker. An asynchronous request waits in a queue while the worker decodes its pixels;
 * deliverCompleted then turns them into a texture, stores it and runs the callback. The mutex
 * guards the queue and the stop flag but not the texture map, which the worker never touches. The
 * methods that use the map therefore belong on one thread, and deliverCompleted has to be called
 * regularly for callbacks to arrive.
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

// The flag is set under the lock so that the worker cannot miss it between testing its condition
// and falling asleep. A decode in progress is finished before the join returns; callbacks still
// queued are not run.
TextureCache::~TextureCache() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    textures_.clear();
}

Texture2D* TextureCache::addImage(const std::string& file) {
    std::string key = FileUtils::shared()->fullPathForFilename(file);
    auto it = textures_.find(key);
    if (it != textures_.end()) return it->second;
    Image image;
    // A failure is not remembered, so the next call for the same file tries to decode it again.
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
    bool cached = textures_.count(key) != 0;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        Request request{nextId_++, key, std::move(callback), {}, false, false};
        if (cached) {
            // Delivered from the cache, still in its turn behind earlier requests.
            request.decoded = true;
            request.ok = true;
        }
        requests_.push_back(std::move(request));
        // The worker starts with the first request. It blocks on the mutex until this scope ends,
        // so it finds the request already queued.
        if (!thread_.joinable()) thread_ = std::thread([this] { worker(); });
    }
    wake_.notify_one();
}

void TextureCache::worker() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
        auto next = requests_.end();
        wake_.wait(lock, [&] {
            if (stopping_) return true;
            next =
                std::find_if(requests_.begin(), requests_.end(), [](const Request& r) { return !r.decoded; });
            return next != requests_.end();
        });
        if (stopping_) return;
        // Copied before unlocking, because changes to the queue during the decode can invalidate
        // the iterator.
        unsigned long id = next->id;
        std::string key = next->key;
        lock.unlock();
        Image image;
        bool ok = decodePngFile(key, image);
        lock.lock();
        // The queue has changed meanwhile (requests added, earlier ones delivered): find it again.
        for (Request& request : requests_) {
            // The request is still queued, since deliverCompleted removes only decoded ones.
            if (request.id != id) continue;
            request.image = std::move(image);
            request.ok = ok;
            request.decoded = true;
            break;
        }
        bool idle =
            std::none_of(requests_.begin(), requests_.end(), [](const Request& r) { return !r.decoded; });
        if (idle) idle_.notify_all();
    }
}

void TextureCache::waitForPending() {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait(lock, [&] {
        return stopping_ ||
               std::none_of(requests_.begin(), requests_.end(), [](const Request& r) { return !r.decoded; });
    });
}

void TextureCache::deliverCompleted() {
    // Makes delivery independent of decoding speed: everything queued so far goes out in this
    // call.
    if (deterministic_) waitForPending();
    std::vector<Request> ready;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Stops at the first undecoded request to keep request order. If A is still decoding and B
        // behind it came from the cache, B waits, and both go out once A is done.
        while (!requests_.empty() && requests_.front().decoded) {
            ready.push_back(std::move(requests_.front()));
            requests_.pop_front();
        }
    }
    // Callbacks run without the lock: they may ask for more pictures.
    for (Request& request : ready) {
        Texture2D* texture = nullptr;
        // When one file was requested twice before delivery, the first request creates the texture
        // and the second finds it here.
        auto it = textures_.find(request.key);
        if (it != textures_.end()) {
            texture = it->second;  // cached meanwhile (or from the start): the decoded copy is dropped
        } else if (request.ok && !request.image.empty()) {
            texture = Texture2D::create(std::move(request.image), request.key);
            textures_[request.key] = texture;
        } else if (request.ok) {
            texture = addImage(request.key);  // was cached at request time and removed since
        } else {
            log("TextureCache: cannot load %s", request.key.c_str());
        }
        // The callback runs on failure too, with null.
        if (request.callback) request.callback(texture);
    }
}

// Includes decoded requests that await delivery.
std::size_t TextureCache::pendingCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return requests_.size();
}

// Neither loads nor queues anything: a picture still pending gives null.
Texture2D* TextureCache::textureForKey(const std::string& file) const {
    auto it = textures_.find(FileUtils::shared()->fullPathForFilename(file));
    return it == textures_.end() ? nullptr : it->second;
}

void TextureCache::removeTexture(Texture2D* texture) {
    if (!texture) return;
    for (auto it = textures_.begin(); it != textures_.end(); ++it) {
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
        // A count of one means that only the map's own reference is left.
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
