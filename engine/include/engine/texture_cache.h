// Textures by file: loaded at once or decoded on a worker thread and delivered on the main thread.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "engine/image.h"
#include "engine/ref.h"
#include "engine/texture.h"

namespace engine {

class TextureCache {
  public:
    using Callback = std::function<void(Texture2D* texture)>;  // null when the file cannot be decoded

    static TextureCache* shared();
    ~TextureCache();

    // Keys are full paths (FileUtils::fullPathForFilename), so relative and full names meet.
    Texture2D* addImage(const std::string& file);  // cached or loaded now; null (logged) on failure
    // Decoded on the worker thread; the callback runs on the main thread, in request order, from
    // deliverCompleted(). A cached texture is delivered the same way (never synchronously).
    void addImageAsync(const std::string& file, Callback callback);
    Texture2D* textureForKey(const std::string& file) const;
    void removeTexture(Texture2D* texture);
    void removeTextureForKey(const std::string& file);
    void removeUnusedTextures();  // those nothing but the cache holds
    void removeAllTextures();
    std::size_t textureCount() const;
    std::size_t totalBytes() const;  // width * height * 4 of every cached texture

    // Called by the director once per frame. Deterministic mode (headless runs) first waits for
    // every decode in flight, so a load is always delivered at the first frame after its request.
    void deliverCompleted();
    void setDeterministic(bool on) { deterministic_ = on; }
    bool isDeterministic() const { return deterministic_; }
    std::size_t pendingCount() const;
    void waitForPending();  // blocks until the worker is idle (tests, shutdown)

  private:
    TextureCache();
    struct Request {
        unsigned long id;
        std::string key;
        Callback callback;
        Image image;
        bool decoded = false;
        bool ok = false;
    };
    void worker();

    std::map<std::string, RefPtr<Texture2D>> textures_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Request> requests_;  // in request order; the worker decodes the first undecoded one
    unsigned long nextId_ = 1;
    bool stopping_ = false;
    bool deterministic_ = false;
    std::thread thread_;
};

}  // namespace engine
