// PNG encoding (libdeflate): what every image the engine writes goes through (photos, screenshots, textures).
//
// One row filter for the whole image and a fast deflate level: on game photos the "sub" filter (each byte
// minus its left neighbour's) at libdeflate's level 2 writes files a fifth smaller than libpng's fastest
// level with the same filter, in less time (bench/png_bench.cpp measures every filter and level on frames of
// all four worlds). Choosing a filter per row would double the time for a few percent.
//
//   std::vector<uint8_t> png = PngEncoder::Encode(rgba, width, height, /*bottomUp=*/true);
//   if (png.empty()) ... // the image could not be encoded
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

// The row filters of the PNG format; one is used for every row.
enum class PngFilter : uint8_t { None, Sub, Up, Average, Paeth };

class PngEncoder {
public:
    static constexpr int kDefaultLevel = 2;  // libdeflate's scale, 1 (fastest) to 12
    static constexpr PngFilter kDefaultFilter = PngFilter::Sub;
    // 8-bit RGBA, `width * 4` bytes a row, top row first unless `bottomUp` (GL read-back order).
    // Empty on failure or for an empty image.
    static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, bool bottomUp,
                                       int level = kDefaultLevel, PngFilter filter = kDefaultFilter);
};

}  // namespace Engine
