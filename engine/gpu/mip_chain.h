// Mip levels built on the CPU: each level the 2x2 box average of the one above, down to 1x1.
//
// The driver's glGenerateMipmap is quick once warm, but its first call on a software rasteriser costs
// 100 ms or more (it builds its own blit programs), and that call used to land in the first frame of
// the game. A box filter over 8-bit RGBA is what drivers do for these textures anyway, costs about a
// third of the base level's size in work, and behaves the same on every GL (and WebGL) underneath.
//
//     MipChain chain = BuildMipChain(pixels.data(), width, height);
//     for (const MipLevel& level : chain.levels) upload(level.width, level.height, level.pixels.data());
#pragma once

#include <vector>

#include "engine/math/color.h"

namespace Engine {

struct MipLevel {
    int width = 0;
    int height = 0;
    std::vector<Rgba8> pixels;  // width * height, rows in the base level's order
};

struct MipChain {
    std::vector<MipLevel> levels;  // level 1 (half the base) to the last 1x1 level; empty for a 1x1 base
};

// An odd side halves rounding down (as GL sizes levels); the last row or column folds into its neighbour.
MipChain BuildMipChain(const Rgba8* base, int width, int height);

}  // namespace Engine
