// A sprite sheet of any content read into the frame cache, each frame it keeps drawn on a small
// software surface.
#include <memory>

#include "engine/geometry.h"
#include "engine/image.h"
#include "engine/plist.h"
#include "engine/ref.h"
#include "engine/renderer.h"
#include "engine/sprite.h"
#include "engine/sprite_frame_cache.h"
#include "engine/texture_cache.h"
#include "fuzz_support.h"

namespace {
// Made once at start-up and drawn on by every input, so a run costs no new surface.
std::unique_ptr<engine::Renderer> renderer;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    engine::Image texture;
    texture.width = 64;
    texture.height = 32;
    // Four bytes a pixel, 64 * 32 * 4 = 8192 in all, alpha included, so drawing has to blend.
    texture.rgba.assign(64 * 32 * 4, 180);
    engine::encodePngFile(florimo_fuzz::scratchDir() + "sheet.png", texture);
    renderer = engine::createHeadlessRenderer(48, 48);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    const std::string sheet = florimo_fuzz::scratchDir() + "sheet.plist";
    florimo_fuzz::writeBytes(sheet, data, size);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::shared();
    cache->addSpriteFramesWithFile(sheet);
    // Parsed a second time here to learn the frame names to ask the cache for; text that does not
    // parse skips the drawing but still reaches the clean-up.
    if (auto root = engine::plist::parseString(florimo_fuzz::asText(data, size))) {
        renderer->beginFrame({0, 0, 0, 255});
        for (const auto& [name, entry] : (*root)["frames"].dictionary()) {
            if (!cache->hasSpriteFrame(name)) continue;
            engine::RefPtr<engine::Sprite> sprite = engine::Sprite::createWithSpriteFrameName(name);
            if (!sprite) continue;
            // The middle of the 48 x 48 surface; at 1.5 a frame of 64 x 32 covers 96 x 48 and runs
            // over the sides.
            sprite->setPosition(24, 24);
            sprite->setScale(1.5f);
            sprite->visit(*renderer, engine::AffineTransform::identity());
        }
        renderer->endFrame();
    }
    // The cache is shared between runs: a frame left in it would answer hasSpriteFrame for the
    // next input.
    cache->removeAllSpriteFrames();
    engine::TextureCache::shared()->removeAllTextures();
    engine::AutoreleasePool::shared().drain();
    return 0;
}
