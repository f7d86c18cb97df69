// Textures by file: loaded at once or decoded on a worker thread and delivered on the main thread.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "engine/background_loader.h"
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
    void setDeterministic(bool on) { loader_.setDeterministic(on); }
    bool isDeterministic() const { return loader_.isDeterministic(); }
    std::size_t pendingCount() const { return loader_.pendingCount(); }
    void waitForPending() { loader_.waitForPending(); }  // blocks until the worker is idle (tests, shutdown)

  private:
    TextureCache();
    struct Decoded {
        Image image;
        bool ok = false;
    };
    void deliver(const std::string& key, Decoded& decoded, const Callback& callback);

    std::map<std::string, RefPtr<Texture2D>> textures_;
    BackgroundLoader<Decoded> loader_;  // last: its worker stops before the textures go
};

}  // namespace engine
