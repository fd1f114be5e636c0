// PNG and JPEG encoding and decoding (stb; PNG encoding by png_encoder.h), with a hard limit on decoded size.
//
// Decoding checks the header first and refuses, before allocating anything, images wider or taller than
// kMaxImageSide or with more than kMaxImagePixels pixels, so a hostile or corrupt file cannot exhaust
// memory; a size the header states beyond those limits is reported as such, whatever a decoder would say.
// Rows are top row first on both sides of this interface (file order); Texture2D flips them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace Engine {

struct DecodedImage {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width * height * 4, top row first
};

class ImageCodec {
public:
    static constexpr int kMaxImageSide = 8192;
    static constexpr long kMaxImagePixels = 4096L * 4096L;
    // Image files are refused above this size before they are read.
    static constexpr std::uintmax_t kMaxFileBytes = 64u * 1024u * 1024u;

    // False with a readable reason in `error` for broken, unsupported or oversized data.
    static bool Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error);
    // Width and height from the header only.
    static bool Probe(std::span<const uint8_t> bytes, int& width, int& height, std::string& error);
    // `rgba` top row first unless `bottomUp`. Empty on failure.
    static std::vector<uint8_t> EncodePNG(const uint8_t* rgba, int width, int height, bool bottomUp);
    static std::vector<uint8_t> EncodeJPG(const uint8_t* rgba, int width, int height, bool bottomUp,
                                          int quality);
};

}  // namespace Engine
