#include "engine/render/image_codec.h"

#include <climits>
#include <cstring>

#include "engine/render/png_encoder.h"
#include "stb_image.h"
#include "stb_image_write.h"

namespace Engine {

namespace {
void AppendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<uint8_t>*>(context);
    const auto* p = static_cast<const uint8_t*>(data);
    out->insert(out->end(), p, p + size);
}

// stb writes top row first; bottom-up input is flipped into a copy (the writer's own flip flag is a
// process-wide setting and not safe across threads).
const uint8_t* Upright(const uint8_t* rgba, int width, int height, bool bottomUp,
                       std::vector<uint8_t>& scratch) {
    if (!bottomUp) return rgba;
    const size_t row = static_cast<size_t>(width) * 4;
    scratch.resize(row * static_cast<size_t>(height));
    for (int y = 0; y < height; ++y)
        std::memcpy(scratch.data() + row * static_cast<size_t>(y),
                    rgba + row * static_cast<size_t>(height - 1 - y), row);
    return scratch.data();
}

bool Valid(int width, int height) {
    return width > 0 && height > 0 && width <= ImageCodec::kMaxImageSide &&
           height <= ImageCodec::kMaxImageSide;
}
}  // namespace

bool ImageCodec::Probe(std::span<const uint8_t> bytes, int& width, int& height, std::string& error) {
    if (bytes.empty()) {
        error = "the image data is empty";
        return false;
    }
    if (bytes.size() > static_cast<size_t>(INT_MAX)) {
        error = "the image file is too large";
        return false;
    }
    int comp = 0;
    if (!stbi_info_from_memory(bytes.data(), static_cast<int>(bytes.size()), &width, &height, &comp)) {
        error = std::string("not a readable PNG or JPEG image (") + stbi_failure_reason() + ")";
        return false;
    }
    return true;
}

bool ImageCodec::Decode(std::span<const uint8_t> bytes, DecodedImage& out, std::string& error) {
    int w = 0, h = 0;
    if (!Probe(bytes, w, h, error)) return false;
    if (w <= 0 || h <= 0 || w > kMaxImageSide || h > kMaxImageSide ||
        static_cast<long>(w) * static_cast<long>(h) > kMaxImagePixels) {
        error = "the image is too large to decode (" + std::to_string(w) + "x" + std::to_string(h) +
                "; at most " + std::to_string(kMaxImageSide) + " pixels a side and " +
                std::to_string(kMaxImagePixels) + " pixels)";
        return false;
    }
    int comp = 0;
    stbi_uc* pixels = stbi_load_from_memory(bytes.data(), static_cast<int>(bytes.size()), &w, &h, &comp, 4);
    if (!pixels) {
        error = std::string("the image could not be decoded (") + stbi_failure_reason() + ")";
        return false;
    }
    out.width = w;
    out.height = h;
    out.rgba.assign(pixels, pixels + static_cast<size_t>(w) * static_cast<size_t>(h) * 4);
    stbi_image_free(pixels);
    return true;
}

std::vector<uint8_t> ImageCodec::EncodePNG(const uint8_t* rgba, int width, int height, bool bottomUp) {
    if (!rgba || !Valid(width, height)) return {};
    return PngEncoder::Encode(rgba, width, height, bottomUp);
}

std::vector<uint8_t> ImageCodec::EncodeJPG(const uint8_t* rgba, int width, int height, bool bottomUp,
                                           int quality) {
    std::vector<uint8_t> out;
    if (!rgba || !Valid(width, height)) return out;
    std::vector<uint8_t> scratch;
    const uint8_t* src = Upright(rgba, width, height, bottomUp, scratch);
    quality = quality < 1 ? 1 : quality > 100 ? 100 : quality;
    if (!stbi_write_jpg_to_func(AppendBytes, &out, width, height, 4, src, quality)) out.clear();
    return out;
}

}  // namespace Engine
