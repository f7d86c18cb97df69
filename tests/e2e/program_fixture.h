// A small packaged-resources folder for running the program, and its record files.
#pragma once

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/image.h"
#include "support/tone_wav.h"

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
