// Small zip archives built in memory for the download tests: stored entries, folders listed
// before their files, and on request an entry whose checksum does not match its bytes.
#pragma once

#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace florimo_test {

struct ZipEntry {
    std::string name;  // a folder ends with "/"
    std::string data;
    bool badChecksum = false;
};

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
        if (e.badChecksum) crc ^= 0x5a5a5a5a;
        const uint32_t offset = uint32_t(out.size());
        const uint32_t size = uint32_t(e.data.size());
        u32(out, 0x04034b50);
        u16(out, 20);
        u16(out, 0);     // flags
        u16(out, 0);     // stored
        u16(out, 0);     // time
        u16(out, 0x21);  // date: 1980-01-01
        u32(out, crc);
        u32(out, size);
        u32(out, size);
        u16(out, uint32_t(e.name.size()));
        u16(out, 0);
        out += e.name;
        out += e.data;

        u32(directory, 0x02014b50);
        u16(directory, 20);
        u16(directory, 20);
        u16(directory, 0);
        u16(directory, 0);
        u16(directory, 0);
        u16(directory, 0x21);
        u32(directory, crc);
        u32(directory, size);
        u32(directory, size);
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
