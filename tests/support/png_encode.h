// PNG pictures made by the tests: 0xAARRGGBB pixels encoded with libpng's
// simplified writer into a file image.
#pragma once

#include <png.h>

#include <cstdint>
#include <vector>

// Encodes w x h pixels (row by row, 0xAARRGGBB) as a PNG file image.
inline std::vector<uint8_t> encodePng(const std::vector<uint32_t>& pixels, int w, int h) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(w);
    image.height = static_cast<png_uint_32>(h);
    image.format = PNG_FORMAT_BGRA;
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr);
    std::vector<uint8_t> out(size);
    png_image_write_to_memory(&image, out.data(), &size, 0, pixels.data(), 0, nullptr);
    out.resize(size);
    return out;
}

// A PNG of w x h pixels, each 0xAARRGGBB from `pixel(x, y)`.
template <class F>
std::vector<uint8_t> makePng(int w, int h, F pixel) {
    std::vector<uint32_t> pixels(static_cast<size_t>(w) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[static_cast<size_t>(y * w + x)] = pixel(x, y);
    return encodePng(pixels, w, h);
}
