// A picture's bytes behave as a vector's would, and a block taken over from a decoder is freed once,
// by the decoder's own function, wherever the buffer was moved to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

#include "engine/image.h"

namespace engine {
namespace {

std::vector<uint8_t> bytesOf(const PixelBuffer& buffer) {
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

// Each step is done to a buffer and to a vector; they must hold the same bytes after every step.
TEST(PixelBuffer, EveryChangeLeavesWhatAVectorWouldHold) {
    struct Step {
        const char* what;
        std::function<void(PixelBuffer&)> onBuffer;
        std::function<void(std::vector<uint8_t>&)> onVector;
    };
    const uint8_t more[] = {7, 8, 9};
    const Step steps[] = {
        {"assign a count", [](PixelBuffer& b) { b.assign(5, 200); }, [](auto& v) { v.assign(5, 200); }},
        {"grow", [](PixelBuffer& b) { b.resize(8); }, [](auto& v) { v.resize(8); }},
        {"write", [](PixelBuffer& b) { b[6] = 42; }, [](auto& v) { v[6] = 42; }},
        {"shrink", [](PixelBuffer& b) { b.resize(3); }, [](auto& v) { v.resize(3); }},
        {"grow after shrinking", [](PixelBuffer& b) { b.resize(6, 1); }, [](auto& v) { v.resize(6, 1); }},
        {"insert in the middle", [&](PixelBuffer& b) { b.insert(b.begin() + 2, more, more + 3); },
         [&](auto& v) { v.insert(v.begin() + 2, more, more + 3); }},
        {"insert at the end",
         [](PixelBuffer& b) {
             b.insert(b.end(), {1, 2});
         },
         [](auto& v) {
             v.insert(v.end(), {1, 2});
         }},
        {"assign a range", [&](PixelBuffer& b) { b.assign(more, more + 2); },
         [&](auto& v) { v.assign(more, more + 2); }},
        {"clear", [](PixelBuffer& b) { b.clear(); }, [](auto& v) { v.clear(); }},
        {"grow from nothing", [](PixelBuffer& b) { b.resize(4); }, [](auto& v) { v.resize(4); }},
    };
    PixelBuffer buffer;
    std::vector<uint8_t> vector;
    for (const Step& step : steps) {
        step.onBuffer(buffer);
        step.onVector(vector);
        EXPECT_EQ(bytesOf(buffer), vector) << step.what;
        EXPECT_EQ(buffer.size(), vector.size()) << step.what;
        EXPECT_EQ(buffer.empty(), vector.empty()) << step.what;

        PixelBuffer copy = buffer;  // deep: changing the copy leaves the original
        if (!copy.empty()) copy[0] ^= 0xff;
        EXPECT_EQ(bytesOf(buffer), vector) << step.what << ", after a copy changed";
        EXPECT_EQ(copy == buffer, copy.empty()) << step.what;
    }
}

int freed = 0;
void countingFree(void* p) {
    ++freed;
    std::free(p);
}

TEST(PixelBuffer, ABlockTakenOverIsFreedOnceByItsOwnFunction) {
    freed = 0;
    {
        auto* block = static_cast<uint8_t*>(std::malloc(4));
        std::memcpy(block, "\x01\x02\x03\x04", 4);
        PixelBuffer taken = PixelBuffer::adopt(block, 4, countingFree);
        EXPECT_EQ(taken.data(), block) << "taken over, not copied";
        EXPECT_EQ(taken, (std::vector<uint8_t>{1, 2, 3, 4}));

        PixelBuffer moved(std::move(taken));
        PixelBuffer assigned;
        assigned = std::move(moved);
        EXPECT_EQ(assigned.data(), block);
        EXPECT_EQ(freed, 0);

        PixelBuffer copy = assigned;  // a copy owns a block of its own
        EXPECT_NE(copy.data(), block);
        assigned.resize(8);  // growing moves the bytes to a new block and frees the old one
        EXPECT_EQ(freed, 1);
        EXPECT_EQ(bytesOf(assigned), (std::vector<uint8_t>{1, 2, 3, 4, 0, 0, 0, 0}));
    }
    EXPECT_EQ(freed, 1);

    PixelBuffer nothing = PixelBuffer::adopt(nullptr, 16, countingFree);
    EXPECT_TRUE(nothing.empty());
}

}  // namespace
}  // namespace engine
