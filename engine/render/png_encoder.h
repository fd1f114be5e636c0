// PNG encoding (libpng): what every image the engine writes goes through (photos, screenshots, textures).
//
// The fastest zlib level behind the "sub" row filter (each byte minus its left neighbour's) writes rendered
// images (flat areas, smooth gradients, textured ground) smaller than a general-purpose encoder at a
// high level, in a fraction of the time: on game photos the filter alone does what matters, and
// choosing a filter per row (libpng's adaptive mode) doubles the time for a few percent.
//
//   std::vector<uint8_t> png = PngEncoder::Encode(rgba, width, height, /*bottomUp=*/true);
//   if (png.empty()) ... // the image could not be encoded
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class PngEncoder {
public:
    static constexpr int kDefaultLevel = 1;
    // 8-bit RGBA, `width * 4` bytes a row, top row first unless `bottomUp` (GL read-back order).
    // Empty on failure or for an empty image.
    static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, bool bottomUp,
                                       int zlibLevel = kDefaultLevel);
};

}  // namespace Engine
