/*
 * Packs RGBA pixels into a PNG held in memory. Encode checks the size, builds a table of row
 * pointers and owns both the table and the output. EncodeInto drives libpng over them, and libpng
 * hands its bytes back through Append. On a libpng error, control jumps back to setjmp, the libpng
 * structs are freed and Encode returns an empty vector.
 */
#include "engine/render/png_encoder.h"

#include <png.h>

#include <csetjmp>
#include <new>

namespace Engine {

namespace {

void Append(png_structp png, png_bytep data, png_size_t size) {
    auto* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    try {
        out->insert(out->end(), data, data + size);
    } catch (const std::bad_alloc&) {
        png_error(png, "out of memory");
    }
}

void NoFlush(png_structp) {}

// libpng reports errors with longjmp: nothing with a destructor may live between setjmp and the calls
// that can fail, so the rows and the output are owned by the caller.
bool EncodeInto(int width, int height, png_bytep* rows, int level, std::vector<uint8_t>& out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, &out, Append, NoFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_compression_level(png, level);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_SUB);
    png_set_rows(png, info, rows);
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

std::vector<uint8_t> PngEncoder::Encode(const uint8_t* rgba, int width, int height, bool bottomUp,
                                        int zlibLevel) {
    std::vector<uint8_t> out;
    // Sizes must be positive here: EncodeInto casts them to unsigned, where -1 would become a huge
    // image.
    if (!rgba || width <= 0 || height <= 0 || width > PNG_USER_WIDTH_MAX / 4 || height > PNG_USER_HEIGHT_MAX)
        return out;
    const size_t stride = static_cast<size_t>(width) * 4;
    std::vector<png_bytep> rows(static_cast<size_t>(height));
    for (size_t y = 0; y < rows.size(); ++y) {
        // With three rows and bottomUp, rows 0, 1, 2 point at source rows 2, 1, 0, so the image is
        // flipped without copying pixels.
        const size_t source = bottomUp ? rows.size() - 1 - y : y;
        rows[y] = const_cast<png_bytep>(rgba + source * stride);
    }
    // A quarter of the raw size is only a first guess that saves regrowth; Append still grows the
    // vector past it.
    out.reserve(stride * static_cast<size_t>(height) / 4);
    if (!EncodeInto(width, height, rows.data(), zlibLevel < 0 ? 0 : zlibLevel > 9 ? 9 : zlibLevel, out))
        out.clear();
    return out;
}

}  // namespace Engine
