/*
 * Turns 8-bit RGBA pixels into a complete PNG held in memory. Encode filters the rows into one
 * buffer, compresses it as a single zlib stream, then writes the signature and the IHDR, IDAT and
 * IEND chunks through PutChunk. Bad dimensions, failed compression or running out of memory give
 * an empty vector.
 */
#include "engine/render/png_encoder.h"

#include <libdeflate.h>

#include <cstring>
#include <memory>
#include <new>

namespace Engine {

namespace {

void PutU32(std::vector<uint8_t>& out, uint32_t v) {
    const uint8_t b[4] = {static_cast<uint8_t>(v >> 24), static_cast<uint8_t>(v >> 16),
                          static_cast<uint8_t>(v >> 8), static_cast<uint8_t>(v)};
    out.insert(out.end(), b, b + 4);
}

// A chunk: length, type, data, and the CRC of type and data.
void PutChunk(std::vector<uint8_t>& out, const char type[4], const uint8_t* data, size_t size) {
    PutU32(out, static_cast<uint32_t>(size));
    // The CRC starts here, past the length field, so it covers the four type bytes plus the data,
    // hence size + 4 below.
    const size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    if (size) out.insert(out.end(), data, data + size);
    PutU32(out, libdeflate_crc32(0, out.data() + start, size + 4));
}

// One filter byte, then the row filtered against its left neighbour (`Sub`), the row above (`Up`), ...
void FilterRow(PngFilter filter, const uint8_t* row, const uint8_t* above, size_t n, uint8_t* out) {
    constexpr size_t bpp = 4;
    *out++ = static_cast<uint8_t>(filter);
    switch (filter) {
        case PngFilter::None:
            std::memcpy(out, row, n);
            return;
        case PngFilter::Sub:
            std::memcpy(out, row, bpp);
            // Differences wrap modulo 256, which a decoder undoes by adding: 10 after 250 is
            // stored as 16, and 250 + 16 wraps back to 10. The first pixel has no left neighbour
            // and is stored as it is.
            for (size_t i = bpp; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - row[i - bpp]);
            return;
        case PngFilter::Up:
            // The first row has nothing above it, which counts as zero, so subtracting would leave
            // the bytes unchanged.
            if (!above) {
                std::memcpy(out, row, n);
                return;
            }
            for (size_t i = 0; i < n; ++i) out[i] = static_cast<uint8_t>(row[i] - above[i]);
            return;
        case PngFilter::Average:
            for (size_t i = 0; i < n; ++i) {
                const int left = i >= bpp ? row[i - bpp] : 0, up = above ? above[i] : 0;
                out[i] = static_cast<uint8_t>(row[i] - ((left + up) >> 1));
            }
            return;
        case PngFilter::Paeth:
            for (size_t i = 0; i < n; ++i) {
                const int a = i >= bpp ? row[i - bpp] : 0, b = above ? above[i] : 0,
                          c = (i >= bpp && above) ? above[i - bpp] : 0;
                // Predicts from whichever of left, above and upper left lies closest to a + b - c,
                // ties going to a, then b. With a = 100, b = 120 and c = 110, p is 110, the
                // distances are 10, 10 and 0, and c is chosen.
                const int p = a + b - c, pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
                const int pred = (pa <= pb && pa <= pc) ? a : pb <= pc ? b : c;
                out[i] = static_cast<uint8_t>(row[i] - pred);
            }
            return;
    }
}

struct CompressorDeleter {
    void operator()(libdeflate_compressor* c) const { libdeflate_free_compressor(c); }
};

}  // namespace

std::vector<uint8_t> PngEncoder::Encode(const uint8_t* rgba, int width, int height, bool bottomUp, int level,
                                        PngFilter filter) {
    std::vector<uint8_t> out;
    // What the engine's own reader accepts (libpng's default limits).
    constexpr int kMaxSide = 1000000;
    if (!rgba || width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return out;
    const size_t stride = static_cast<size_t>(width) * 4;
    level = level < 1 ? 1 : level > 12 ? 12 : level;
    try {
        std::vector<uint8_t> filtered((stride + 1) * static_cast<size_t>(height));
        const uint8_t* above = nullptr;
        for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
            const size_t source = bottomUp ? static_cast<size_t>(height) - 1 - y : y;
            const uint8_t* row = rgba + source * stride;
            FilterRow(filter, row, above, stride, filtered.data() + y * (stride + 1));
            // Filters predict from the unfiltered previous row in output order, so with bottomUp
            // this is the row that comes next in memory.
            above = row;
        }
        std::unique_ptr<libdeflate_compressor, CompressorDeleter> compressor(
            libdeflate_alloc_compressor(level));
        if (!compressor) return out;
        std::vector<uint8_t> idat(libdeflate_zlib_compress_bound(compressor.get(), filtered.size()));
        const size_t packed = libdeflate_zlib_compress(compressor.get(), filtered.data(), filtered.size(),
                                                       idat.data(), idat.size());
        if (packed == 0) return out;
        // Releases the filtered pixels before the output is allocated, which lowers peak memory.
        filtered = {};
        // Leaves room for the 57 bytes around the packed data: 8 of signature, 25 for IHDR, 12
        // framing IDAT and 12 for IEND.
        out.reserve(packed + 64);
        static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        out.insert(out.end(), kSignature, kSignature + 8);
        uint8_t header[13];
        const uint32_t size[2] = {static_cast<uint32_t>(width), static_cast<uint32_t>(height)};
        // PNG stores integers big-endian: a width of 640 becomes 0, 0, 2, 128.
        for (int i = 0; i < 2; ++i)
            for (int b = 0; b < 4; ++b) header[i * 4 + b] = static_cast<uint8_t>(size[i] >> (24 - 8 * b));
        header[8] = 8;   // bits per channel
        header[9] = 6;   // RGBA
        header[10] = 0;  // deflate
        header[11] = 0;  // adaptive filtering (one filter type per row)
        header[12] = 0;  // not interlaced
        PutChunk(out, "IHDR", header, sizeof header);
        PutChunk(out, "IDAT", idat.data(), packed);
        PutChunk(out, "IEND", nullptr, 0);
    } catch (const std::bad_alloc&) {
        out.clear();
    }
    return out;
}

}  // namespace Engine
