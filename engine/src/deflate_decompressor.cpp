/*
 * Lends each thread its own libdeflate decompressor; the thread_local pointer keeps ownership, so
 * callers must not free it.
 */
#include "deflate_decompressor.h"

#include <libdeflate.h>

#include <memory>

namespace engine {

namespace {
struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};
}  // namespace

libdeflate_decompressor* threadDecompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorFree> made(
        libdeflate_alloc_decompressor());
    // Null if the allocation failed; later calls on the thread do not retry.
    return made.get();
}

}  // namespace engine
