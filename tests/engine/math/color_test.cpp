/*
 * Checks colour arithmetic and the conversions from float channels to 8-bit values and hex text,
 * including rounding, clamping and the rejection of malformed text.
 */
#include "engine/math/color.h"

#include <gtest/gtest.h>

namespace Engine {
namespace {

TEST(Color, LerpAndOperators) {
    EXPECT_EQ(Rgba::Lerp(Rgba::Black, Rgba::White, 0.5f), (Rgba{0.5f, 0.5f, 0.5f, 1.0f}));
    // The blend factor is limited to 1, so 4 gives the end colour and does not overshoot it.
    EXPECT_EQ(Rgba::Lerp(Rgba::Black, Rgba::White, 4.0f), Rgba::White);
    EXPECT_EQ(Rgba::Red * Rgba::Gray, (Rgba{0.5f, 0.0f, 0.0f, 1.0f}));
    EXPECT_EQ(Rgba::Clear.a, 0.0f);
}

TEST(Color, EightBitConversionRoundsAndClamps) {
    // 0.5 * 255 = 127.5 rounds up to 128, and an alpha of 2 is clamped to 255.
    EXPECT_EQ((Rgba{1.0f, 0.0f, 0.5f, 2.0f}).ToRgba8(), (Rgba8{255, 0, 128, 255}));
    EXPECT_EQ((Rgba{-1.0f, 0.2f, 0.0f, 0.0f}).ToRgba8(), (Rgba8{0, 51, 0, 0}));
    for (int v : {0, 1, 17, 128, 254, 255}) {
        const auto b = static_cast<std::uint8_t>(v);
        EXPECT_EQ(Rgba::FromRgba8(b, b, b, b).ToRgba8(), (Rgba8{b, b, b, b})) << v;
    }
}

TEST(Color, HexText) {
    EXPECT_EQ(Rgba::Red.ToHex(), "#FF0000");
    EXPECT_EQ((Rgba{0.0f, 0.5f, 1.0f, 0.0f}).ToHex(true), "#0080FF00");
    const auto c = Rgba::FromHex("#ff8000");
    ASSERT_TRUE(c.has_value());
    EXPECT_EQ(c->ToRgba8(), (Rgba8{255, 128, 0, 255}));
    const auto d = Rgba::FromHex("#12345678");
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(d->ToRgba8(), (Rgba8{0x12, 0x34, 0x56, 0x78}));
    EXPECT_EQ(d->ToHex(true), "#12345678");
    // The accepted form is "#" with exactly six or eight hex digits, without leading spaces.
    for (const char* bad : {"", "#", "FF0000", "#FF000", "#FF00000", "#GG0000", "#FF0000FF00", " #FF0000"})
        EXPECT_FALSE(Rgba::FromHex(bad).has_value()) << bad;
}

}  // namespace
}  // namespace Engine
