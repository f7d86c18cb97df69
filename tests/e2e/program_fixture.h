// A small packaged-resources folder for running the program, and its record files.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/image.h"

namespace florimo_test {

inline engine::Image solidImage(int w, int h, uint8_t r, uint8_t g, uint8_t b) {
    engine::Image image;
    image.width = w;
    image.height = h;
    image.rgba.resize(static_cast<std::size_t>(w) * h * 4);
    for (std::size_t i = 0; i < image.rgba.size(); i += 4) {
        image.rgba[i] = r;
        image.rgba[i + 1] = g;
        image.rgba[i + 2] = b;
        image.rgba[i + 3] = 255;
    }
    return image;
}

// A short tone as WAV bytes (the mixer reads it whatever the file is called).
inline void writeToneWav(const std::string& path) {
    const uint32_t rate = 22050, samples = rate / 5, bytes = samples * 2;
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out << "RIFF";
    u32(36 + bytes);
    out << "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    out << "data";
    u32(bytes);
    for (uint32_t i = 0; i < samples; ++i)
        u16(static_cast<uint16_t>(static_cast<int16_t>(6000 * std::sin(i * 0.07))));
}

// Resources the demo scene looks for: a background, a marker picture and a tap sound.
inline void makeResources(const std::string& root) {
    namespace fs = std::filesystem;
    fs::create_directories(root + "Images/common/welcome");
    fs::create_directories(root + "Images/common/home");
    fs::create_directories(root + "Sound/common");
    engine::encodePngFile(root + "Images/common/welcome/welcome.png", solidImage(1280, 720, 250, 240, 200));
    engine::encodePngFile(root + "Images/common/home/shou.png", solidImage(64, 64, 200, 60, 60));
    writeToneWav(root + "Sound/common/shuihu.mp3");
}

}  // namespace florimo_test
