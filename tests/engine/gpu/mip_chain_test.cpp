/*
 * Builds mip chains from small images and checks level sizes, averaged colours and rounding. The
 * levels hold the reduced images without the base, so an image of one texel gives none.
 */
#include <gtest/gtest.h>

#include "engine/gpu/mip_chain.h"

using namespace Engine;

TEST(MipChain, HalvesToOneTexelAveragingWhatEachTexelCovers) {
    struct Case {
        int w, h;
        std::vector<std::pair<int, int>> sizes;
    };
    // Sides are halved rounding down, but not below 1: 5x3 gives 2x1, then 1x1, and 1x4 gives 1x2,
    // then 1x1.
    for (const Case& c : {Case{4, 4, {{2, 2}, {1, 1}}}, Case{5, 3, {{2, 1}, {1, 1}}},
                          Case{1, 4, {{1, 2}, {1, 1}}}, Case{1, 1, {}}}) {
        // Averaging one colour must return it exactly, so a wrong divisor or a texel read from
        // outside shows up.
        std::vector<Rgba8> base(static_cast<size_t>(c.w * c.h), Rgba8{10, 20, 30, 255});
        const MipChain chain = BuildMipChain(base.data(), c.w, c.h);
        ASSERT_EQ(chain.levels.size(), c.sizes.size()) << c.w << "x" << c.h;
        for (size_t i = 0; i < c.sizes.size(); ++i) {
            EXPECT_EQ(chain.levels[i].width, c.sizes[i].first);
            EXPECT_EQ(chain.levels[i].height, c.sizes[i].second);
            for (const Rgba8& p : chain.levels[i].pixels) EXPECT_EQ(p, (Rgba8{10, 20, 30, 255}));
        }
    }
    // A 3x1 row folds its odd texel into the last one: (0 + 90 + 180) / 3.
    const std::vector<Rgba8> row{{0, 0, 0, 0}, {90, 90, 90, 90}, {180, 180, 180, 180}};
    const MipChain odd = BuildMipChain(row.data(), 3, 1);
    ASSERT_EQ(odd.levels.size(), 1u);
    EXPECT_EQ(odd.levels[0].pixels[0], (Rgba8{90, 90, 90, 90}));
    // Rounding to nearest, not down: (1 + 2) / 2 -> 2.
    const std::vector<Rgba8> pair{{1, 1, 1, 1}, {2, 2, 2, 2}};
    EXPECT_EQ(BuildMipChain(pair.data(), 2, 1).levels[0].pixels[0], (Rgba8{2, 2, 2, 2}));
    // Without pixels the result is an empty chain, whatever size is passed.
    EXPECT_TRUE(BuildMipChain(nullptr, 4, 4).levels.empty());
}
