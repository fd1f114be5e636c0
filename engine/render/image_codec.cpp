#include "engine/render/image_codec.h"

#include <zlib.h>

#include <algorithm>
#include <cctype>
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

uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

bool IsPng(std::span<const uint8_t> b) {
    static const uint8_t kPng[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    return b.size() >= 8 && std::memcmp(b.data(), kPng, 8) == 0;
}

bool IsJpeg(std::span<const uint8_t> b) {
    return b.size() >= 3 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF;
}

// Width and height as a PNG or JPEG header states them, before any decoder sees them: stb refuses sizes
// beyond its own limit with nothing more than "unknown image type".
bool HeaderSize(std::span<const uint8_t> b, uint32_t& width, uint32_t& height) {
    if (b.size() >= 24 && IsPng(b) && std::memcmp(b.data() + 12, "IHDR", 4) == 0) {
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

// The decoder trusts a JPEG's Huffman tables: a table with more than 256 codes writes past its tables, and a
// scan that uses a table no segment defined reads memory that was never set. Both are refused here, walking
// the markers the way the decoder does (fill bytes and stray bytes between segments skipped, entropy-coded
// data running to the next marker). Empty when the tables are sound, else what is wrong.
std::string JpegTableFault(std::span<const uint8_t> b) {
    auto at = [&](size_t i) -> size_t { return i < b.size() ? b[i] : 0; };  // past the end reads as 0
    bool defined[2][4] = {};                                                // [DC, AC][table id]
    size_t pos = 2;
    while (pos + 1 < b.size()) {
        if (b[pos] != 0xFF) {
            ++pos;
            continue;
        }
        const uint8_t marker = b[pos + 1];
        if (marker == 0xFF) {
            ++pos;
            continue;
        }
        if (marker == 0xD9) return {};                                                 // end of image
        if (marker == 0x00 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // no length
            pos += 2;
            continue;
        }
        const size_t length = (at(pos + 2) << 8) | at(pos + 3);
        if (marker == 0xC4) {
            size_t table = pos + 4;
            const size_t end = pos + 2 + length;
            while (table < end && table < b.size()) {
                size_t codes = 0;
                for (size_t i = 1; i <= 16; ++i) codes += at(table + i);
                if (codes > 256) return "a Huffman table holds more than 256 codes";
                const size_t kind = at(table) >> 4, id = at(table) & 15;
                if (kind <= 1 && id <= 3) defined[kind][id] = true;
                table += 17 + codes;
            }
        } else if (marker == 0xDA) {
            // Components, then the spectral range and approximation: a first DC scan needs DC tables, a
            // scan with AC coefficients needs AC tables.
            const size_t count = at(pos + 4);
            const size_t tail = pos + 5 + 2 * count;
            const bool dc = at(tail) == 0 && (at(tail + 2) >> 4) == 0, ac = at(tail + 1) > 0;
            for (size_t c = 0; c < count; ++c) {
                const size_t tables = at(pos + 6 + 2 * c);
                if ((dc && (tables >> 4) <= 3 && !defined[0][tables >> 4]) ||
                    (ac && (tables & 15) <= 3 && !defined[1][tables & 15]))
                    return "a scan uses a Huffman table that no segment defines";
            }
        }
        pos += 2 + std::max<size_t>(length, 2);
        if (marker == 0xDA)
            while (pos + 1 < b.size() &&
                   !(b[pos] == 0xFF && b[pos + 1] != 0x00 && !(b[pos + 1] >= 0xD0 && b[pos + 1] <= 0xD7)))
                ++pos;
    }
    return {};
}

// The decoder neither checks a PNG's CRCs nor says which chunk it stumbled on ("IEN", or nothing at all).
// Each chunk up to IEND must lie inside the file and match its CRC. Empty when they do, else what is wrong.
std::string PngChunkFault(std::span<const uint8_t> b) {
    size_t pos = 8;
    for (int index = 0; pos < b.size(); ++index) {
        if (b.size() - pos < 12)
            return "the file ends inside chunk " + std::to_string(index) + ", at byte " + std::to_string(pos);
        const uint32_t length = BigEndian32(b.data() + pos);
        const std::string type(reinterpret_cast<const char*>(b.data() + pos + 4), 4);
        std::string name = "chunk " + std::to_string(index) + " (\"";
        for (char c : type) name += std::isalpha(static_cast<unsigned char>(c)) ? c : '?';
        name += "\") at byte " + std::to_string(pos);
        if (length > b.size() - pos - 12)
            return name + " claims " + std::to_string(length) + " bytes, but the file holds " +
                   std::to_string(b.size() - pos - 12) + " more";
        const uint32_t stored = BigEndian32(b.data() + pos + 8 + length);
        if (crc32(crc32(0, nullptr, 0), b.data() + pos + 4, length + 4) != stored)
            return name + " fails its CRC check (the file is damaged)";
        if (type == "IEND") return {};
        pos += 12 + length;
    }
    return {};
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
    // Only the two formats the game uses reach the decoder, which would also take GIF, BMP, TGA and more.
    if (!IsPng(bytes) && !IsJpeg(bytes)) {
        error = "not a PNG or JPEG image";
        return false;
    }
    if (std::string fault = IsJpeg(bytes) ? JpegTableFault(bytes) : std::string(); !fault.empty()) {
        error = "not a readable JPEG image (" + fault + ")";
        return false;
    }
    if (uint32_t w = 0, h = 0; HeaderSize(bytes, w, h) && (w == 0 || h == 0 || !SizeRefusal(w, h).empty())) {
        error = w == 0 || h == 0 ? "the image header states no pixels (" + std::to_string(w) + "x" +
                                       std::to_string(h) + ")"
                                 : SizeRefusal(w, h);
        return false;
    }
    if (std::string fault = IsPng(bytes) ? PngChunkFault(bytes) : std::string(); !fault.empty()) {
        error = "not a readable PNG image (" + fault + ")";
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
