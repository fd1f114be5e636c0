#include "engine/gpu/mip_chain.h"

#include <algorithm>

namespace Engine {

namespace {

// Level (w, h) from its parent (pw, ph): each texel averages the parent texels it covers, two or three
// per side where the parent's side is odd.
void Downsample(const Rgba8* parent, int pw, int ph, MipLevel& out) {
    out.width = std::max(1, pw / 2);
    out.height = std::max(1, ph / 2);
    out.pixels.resize(static_cast<size_t>(out.width) * static_cast<size_t>(out.height));
    for (int y = 0; y < out.height; ++y) {
        const int y0 = std::min(2 * y, ph - 1);
        const int y1 = (y == out.height - 1) ? ph - 1 : std::min(2 * y + 1, ph - 1);
        for (int x = 0; x < out.width; ++x) {
            const int x0 = std::min(2 * x, pw - 1);
            const int x1 = (x == out.width - 1) ? pw - 1 : std::min(2 * x + 1, pw - 1);
            unsigned r = 0, g = 0, b = 0, a = 0, n = 0;
            for (int sy = y0; sy <= y1; ++sy)
                for (int sx = x0; sx <= x1; ++sx) {
                    const Rgba8 p =
                        parent[static_cast<size_t>(sy) * static_cast<size_t>(pw) + static_cast<size_t>(sx)];
                    r += p.r, g += p.g, b += p.b, a += p.a, ++n;
                }
            const unsigned half = n / 2;  // round to nearest
            out.pixels[static_cast<size_t>(y) * static_cast<size_t>(out.width) + static_cast<size_t>(x)] = {
                static_cast<uint8_t>((r + half) / n), static_cast<uint8_t>((g + half) / n),
                static_cast<uint8_t>((b + half) / n), static_cast<uint8_t>((a + half) / n)};
        }
    }
}

}  // namespace

MipChain BuildMipChain(const Rgba8* base, int width, int height) {
    MipChain chain;
    if (!base || width <= 0 || height <= 0) return chain;
    const Rgba8* parent = base;
    int pw = width, ph = height;
    while (pw > 1 || ph > 1) {
        chain.levels.emplace_back();
        Downsample(parent, pw, ph, chain.levels.back());
        // Moving a level (when `levels` grows) keeps its pixel buffer where it is.
        parent = chain.levels.back().pixels.data();
        pw = chain.levels.back().width;
        ph = chain.levels.back().height;
    }
    return chain;
}

}  // namespace Engine
