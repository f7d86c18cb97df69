// Picture decoding on any bytes, from memory and from a file, then turned into a texture.
#include "engine/image.h"
#include "engine/ref.h"
#include "engine/texture.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    florimo_fuzz::quietLogs();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    engine::Image fromMemory;
    const bool decoded = engine::decodePngMemory(data, size, fromMemory);
    // A decoded picture must fit the texture limit; abort makes the fuzzer report the input.
    if (decoded &&
        (fromMemory.width > engine::kMaxTextureSide || fromMemory.height > engine::kMaxTextureSide))
        std::abort();
    const std::string path = florimo_fuzz::scratchDir() + "picture.png";
    florimo_fuzz::writeBytes(path, data, size);
    engine::Image fromFile;
    // Both decoders must agree on success and on the pixels. This comes before the move below,
    // which gives fromFile's contents away.
    if (engine::decodePngFile(path, fromFile) != decoded || fromFile.rgba != fromMemory.rgba) std::abort();
    if (decoded) {
        engine::RefPtr<engine::Texture2D> texture = engine::Texture2D::create(std::move(fromFile), path);
        (void)texture;
    }
    // Drained after every input so that autoreleased objects do not pile up over a long run.
    engine::AutoreleasePool::shared().drain();
    return 0;
}
