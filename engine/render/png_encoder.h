// PNG encoding (libpng): what every image the engine writes goes through (photos, screenshots, textures).
//
// A low zlib level with libpng's adaptive row filters writes files no larger than a slow general-purpose
// encoder at a high level, in a small fraction of the time: the filters remove what matters in rendered
// images (smooth gradients, flat areas) before deflate sees the bytes.
//
//   std::vector<uint8_t> png = PngEncoder::Encode(rgba, width, height, /*bottomUp=*/true);
//   if (png.empty()) ... // the image could not be encoded
#pragma once

#include <cstdint>
#include <vector>

namespace Engine {

class PngEncoder {
public:
    static constexpr int kDefaultLevel = 2;
    // 8-bit RGBA, `width * 4` bytes a row, top row first unless `bottomUp` (GL read-back order).
    // Empty on failure or for an empty image.
    static std::vector<uint8_t> Encode(const uint8_t* rgba, int width, int height, bool bottomUp,
                                       int zlibLevel = kDefaultLevel);
};

}  // namespace Engine
