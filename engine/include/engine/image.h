// Decoded RGBA pixels and the PNG codec used for pictures and screenshots.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <iterator>
#include <string>
#include <vector>

namespace engine {

// The bytes of a picture, held like a vector's, except that a block a decoder made can be taken
// over as it is: decoded pixels are never copied (a copy lands on fresh memory, which costs a page
// fault every 4 kB, as much as a good part of the decoding).
class PixelBuffer {
  public:
    using value_type = uint8_t;
    using size_type = std::size_t;
    using iterator = uint8_t*;
    using const_iterator = const uint8_t*;

    PixelBuffer() = default;
    explicit PixelBuffer(std::size_t size, uint8_t value = 0) { assign(size, value); }
    PixelBuffer(std::initializer_list<uint8_t> bytes) { assign(bytes.begin(), bytes.end()); }
    PixelBuffer(const PixelBuffer& other) { assign(other.begin(), other.end()); }
    PixelBuffer(PixelBuffer&& other) noexcept { swap(other); }
    PixelBuffer& operator=(const PixelBuffer& other);
    PixelBuffer& operator=(PixelBuffer&& other) noexcept;
    ~PixelBuffer();

    // Takes over `size` bytes at `data`, which `release` frees (the decoder's own free).
    static PixelBuffer adopt(uint8_t* data, std::size_t size, void (*release)(void*));

    uint8_t* data() { return data_; }
    const uint8_t* data() const { return data_; }
    std::size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    iterator begin() { return data_; }
    iterator end() { return data_ + size_; }
    const_iterator begin() const { return data_; }
    const_iterator end() const { return data_ + size_; }
    uint8_t& operator[](std::size_t i) { return data_[i]; }
    const uint8_t& operator[](std::size_t i) const { return data_[i]; }

    void resize(std::size_t size, uint8_t value = 0);  // bytes added are `value`
    void assign(std::size_t size, uint8_t value);
    template <std::forward_iterator It>
    void assign(It first, It last) {
        PixelBuffer made = uninitialized(std::size_t(std::distance(first, last)));
        std::copy(first, last, made.data_);
        swap(made);
    }
    template <std::forward_iterator It>
    iterator insert(const_iterator at, It first, It last) {
        const std::size_t before = std::size_t(at - data_), added = std::size_t(std::distance(first, last));
        PixelBuffer made = uninitialized(size_ + added);
        std::copy(begin(), begin() + before, made.data_);
        std::copy(first, last, made.data_ + before);
        std::copy(begin() + before, end(), made.data_ + before + added);
        swap(made);
        return data_ + before;
    }
    iterator insert(const_iterator at, std::initializer_list<uint8_t> bytes) {
        return insert(at, bytes.begin(), bytes.end());
    }
    void clear() { PixelBuffer().swap(*this); }
    void swap(PixelBuffer& other) noexcept;
    // Bytes [from, to) will not be read again: the whole pages among them go back to the system
    // (they read as zeros after), so a large picture copied elsewhere a part at a time is not held
    // twice over meanwhile. Nothing where the system cannot.
    void discard(std::size_t from, std::size_t to);

    friend bool operator==(const PixelBuffer& a, const PixelBuffer& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }
    friend bool operator==(const PixelBuffer& a, const std::vector<uint8_t>& b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end());
    }

  private:
    static PixelBuffer uninitialized(std::size_t size);
    uint8_t* data_ = nullptr;
    std::size_t size_ = 0;
    void (*release_)(void*) = nullptr;
};

struct Image {
    int width = 0;
    int height = 0;
    PixelBuffer rgba;  // width * height * 4 bytes, rows top to bottom, straight alpha
    bool empty() const { return width <= 0 || height <= 0 || rgba.empty(); }
};

// The largest side a texture may have. Pictures come from a server: a bigger one is refused from
// its header, before any pixel is decoded.
inline constexpr int kMaxTextureSide = 4096;

// Decodes a PNG file (any colour type) to RGBA; false with a log line when it cannot.
bool decodePngFile(const std::string& path, Image& out);
bool decodePngMemory(const uint8_t* data, std::size_t size, Image& out);
// Writes RGBA as a PNG file; false with a log line on failure.
bool encodePngFile(const std::string& path, const Image& image);
// The same for a picture handed over a band of rows at a time, top to bottom: `rows(first, count,
// rgba)` fills `count` rows from row `first` (width * 4 bytes each), false when it cannot. Neither
// the picture nor its PNG is ever held whole.
bool encodePngFile(const std::string& path, int width, int height,
                   const std::function<bool(int first, int count, uint8_t* rgba)>& rows);

}  // namespace engine
