// Small zip archives built in memory for the download tests: stored entries, folders listed
// before their files, and on request an entry whose checksum does not match its bytes or a
// deflated entry of zeros that unpacks to far more than the zip holds.
#pragma once

#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace florimo_test {

struct ZipEntry {
    std::string name;  // a folder ends with "/"
    std::string data;
    bool badChecksum = false;
    uint64_t zeros = 0;  // not 0: the entry is this many zero bytes, deflated (instead of `data`)
};

// `count` zero bytes as raw deflate data, and their checksum. One mebibyte is compressed after a
// full flush, which leaves it free of what came before, so its block repeats for every mebibyte:
// gigabytes are made in milliseconds.
inline std::string deflatedZeros(uint64_t count, uint32_t& crc) {
    constexpr uInt kBlock = 1 << 20;
    const std::string zeros(kBlock, '\0');
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -MAX_WBITS, 9, Z_DEFAULT_STRATEGY);
    auto compress = [&](uInt size, int flush) {
        std::string out;
        char buffer[1 << 16];
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(zeros.data()));
        z.avail_in = size;
        int rc = Z_OK;
        do {
            z.next_out = reinterpret_cast<Bytef*>(buffer);
            z.avail_out = sizeof buffer;
            rc = deflate(&z, flush);
            out.append(buffer, sizeof buffer - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && rc != Z_STREAM_END));
        return out;
    };
    const std::string block = compress(kBlock, Z_FULL_FLUSH);
    const uInt rest = uInt(count % kBlock);
    const std::string tail = compress(rest, Z_FINISH);
    deflateEnd(&z);
    const uLong blockCrc = crc32(0L, reinterpret_cast<const Bytef*>(zeros.data()), kBlock);
    uLong all = crc32(0L, nullptr, 0);
    std::string out;
    for (uint64_t i = 0; i < count / kBlock; ++i) {
        out += block;
        all = crc32_combine(all, blockCrc, kBlock);
    }
    all = crc32_combine(all, crc32(0L, reinterpret_cast<const Bytef*>(zeros.data()), rest), rest);
    crc = uint32_t(all);
    return out + tail;
}

inline std::string makeZip(const std::vector<ZipEntry>& entries) {
    std::string out, directory;
    auto u16 = [](std::string& s, uint32_t v) {
        s += char(v & 0xff);
        s += char((v >> 8) & 0xff);
    };
    auto u32 = [&](std::string& s, uint32_t v) {
        u16(s, v & 0xffff);
        u16(s, v >> 16);
    };
    for (const ZipEntry& e : entries) {
        uint32_t crc =
            uint32_t(crc32(0L, reinterpret_cast<const Bytef*>(e.data.data()), uInt(e.data.size())));
        const std::string stored = e.zeros ? deflatedZeros(e.zeros, crc) : e.data;
        if (e.badChecksum) crc ^= 0x5a5a5a5a;
        const uint32_t offset = uint32_t(out.size());
        const uint32_t size = uint32_t(stored.size());
        const uint32_t unpacked = e.zeros ? uint32_t(e.zeros) : size;
        const uint32_t method = e.zeros ? 8 : 0;  // deflated or stored
        u32(out, 0x04034b50);
        u16(out, 20);
        u16(out, 0);  // flags
        u16(out, method);
        u16(out, 0);     // time
        u16(out, 0x21);  // date: 1980-01-01
        u32(out, crc);
        u32(out, size);
        u32(out, unpacked);
        u16(out, uint32_t(e.name.size()));
        u16(out, 0);
        out += e.name;
        out += stored;

        u32(directory, 0x02014b50);
        u16(directory, 20);
        u16(directory, 20);
        u16(directory, 0);
        u16(directory, method);
        u16(directory, 0);
        u16(directory, 0x21);
        u32(directory, crc);
        u32(directory, size);
        u32(directory, unpacked);
        u16(directory, uint32_t(e.name.size()));
        u16(directory, 0);  // extra
        u16(directory, 0);  // comment
        u16(directory, 0);  // disk
        u16(directory, 0);  // internal attributes
        u32(directory, e.name.back() == '/' ? 0x10 : 0);
        u32(directory, offset);
        directory += e.name;
    }
    const uint32_t directoryOffset = uint32_t(out.size());
    out += directory;
    u32(out, 0x06054b50);
    u16(out, 0);
    u16(out, 0);
    u16(out, uint32_t(entries.size()));
    u16(out, uint32_t(entries.size()));
    u32(out, uint32_t(directory.size()));
    u32(out, directoryOffset);
    u16(out, 0);
    return out;
}

}  // namespace florimo_test
