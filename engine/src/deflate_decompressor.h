// One deflate decompressor a thread, made on first use and freed with the thread: pictures decode on
// the loader's thread and the main thread, packs unpack on the download workers.
#pragma once

struct libdeflate_decompressor;

namespace engine {

libdeflate_decompressor* threadDecompressor();

}  // namespace engine
