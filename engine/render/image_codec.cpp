#include "engine/render/image_codec.h"

#include <climits>
#include <cstring>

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

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Width and height as a PNG or JPEG header states them, before any decoder sees them: stb refuses sizes
// beyond its own limit with nothing more than "unknown image type".
bool HeaderSize(std::span<const uint8_t> b, uint32_t& width, uint32_t& height) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    if (b.size() >= 24 && std::memcmp(b.data(), kPng, 8) == 0 && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
        width = BigEndian32(b.data() + 16);
        height = BigEndian32(b.data() + 20);
        return true;
    }
    if (b.size() < 4 || b[0] != 0xFF || b[1] != 0xD8) return false;
    // JPEG: walk the marker segments up to the first start-of-frame.
    size_t pos = 2;
    while (pos + 4 <= b.size()) {
        if (b[pos] != 0xFF) return false;
        const uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {  // fill byte
            ++pos;
            continue;
        }
        const size_t length = (size_t{b[pos + 2]} << 8) | b[pos + 3];
        const bool frame =
            marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (pos + 9 > b.size()) return false;
            height = (uint32_t{b[pos + 5]} << 8) | b[pos + 6];
            width = (uint32_t{b[pos + 7]} << 8) | b[pos + 8];
            return true;
        }
        if (length < 2) return false;
        pos += 2 + length;
    }
    return false;
}

// The refusal for an image of this size, or empty when it may be decoded.
std::string SizeRefusal(uint64_t width, uint64_t height) {
    if (width > 0 && height > 0 && width <= ImageCodec::kMaxImageSide &&
        height <= ImageCodec::kMaxImageSide &&
        width * height <= static_cast<uint64_t>(ImageCodec::kMaxImagePixels))
        return {};
    return "the image is too large to decode (" + std::to_string(width) + "x" + std::to_string(height) +
           "; at most " + std::to_string(ImageCodec::kMaxImageSide) + " pixels a side and " +
           std::to_string(ImageCodec::kMaxImagePixels) + " pixels)";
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
    if (uint32_t w = 0, h = 0; HeaderSize(bytes, w, h) && (w == 0 || h == 0 || !SizeRefusal(w, h).empty())) {
        error = w == 0 || h == 0 ? "the image header states no pixels (" + std::to_string(w) + "x" +
                                       std::to_string(h) + ")"
                                 : SizeRefusal(w, h);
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
    if (w <= 0 || h <= 0) {
        error = "the image has no pixels";
        return false;
    }
    if (error = SizeRefusal(static_cast<uint64_t>(w), static_cast<uint64_t>(h)); !error.empty()) return false;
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
    std::vector<uint8_t> out;
    if (!rgba || !Valid(width, height)) return out;
    std::vector<uint8_t> scratch;
    const uint8_t* src = Upright(rgba, width, height, bottomUp, scratch);
    if (!stbi_write_png_to_func(AppendBytes, &out, width, height, 4, src, width * 4)) out.clear();
    return out;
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
