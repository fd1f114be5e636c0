// Colour as four floats: red, green, blue and alpha, nominally 0..1 (not clamped by the operators,
// so colours can be added and scaled freely; conversions to 8 bits clamp).
//
//   Rgba c = Rgba::Lerp(Rgba::Red, Rgba::Blue, 0.5f);
//   Rgba8 px = c.ToRgba8();                       // rounded, clamped
//   std::string hex = c.ToHex();                  // "#RRGGBB"; ToHex(true) gives "#RRGGBBAA"
//   std::optional<Rgba> parsed = Rgba::FromHex("#FF8000");   // alpha 1 when absent
//
// Hex text must start with '#' and carry exactly 6 or 8 hex digits (either case); anything else
// yields no colour.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math/mathf.h"

namespace Engine {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 255;
    friend constexpr bool operator==(Rgba8, Rgba8) = default;
};

struct Rgba {
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    constexpr Rgba() = default;
    constexpr Rgba(float r_, float g_, float b_, float a_ = 1.0f) : r(r_), g(g_), b(b_), a(a_) {}

    static const Rgba White, Black, Red, Green, Blue, Yellow, Cyan, Magenta, Gray, Clear;

    friend constexpr bool operator==(Rgba, Rgba) = default;
    friend constexpr Rgba operator+(Rgba x, Rgba y) { return {x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a}; }
    friend constexpr Rgba operator-(Rgba x, Rgba y) { return {x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a}; }
    // Component-wise product: tints one colour by another.
    friend constexpr Rgba operator*(Rgba x, Rgba y) { return {x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a}; }
    friend constexpr Rgba operator*(Rgba x, float s) { return {x.r * s, x.g * s, x.b * s, x.a * s}; }
    friend constexpr Rgba operator*(float s, Rgba x) { return x * s; }
    friend constexpr Rgba operator/(Rgba x, float s) { return {x.r / s, x.g / s, x.b / s, x.a / s}; }

    // t clamped to [0, 1].
    static Rgba Lerp(Rgba x, Rgba y, float t) { return LerpUnclamped(x, y, Mathf::Clamp01(t)); }
    static Rgba LerpUnclamped(Rgba x, Rgba y, float t) {
        return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }

    Rgba8 ToRgba8() const { return {To8(r), To8(g), To8(b), To8(a)}; }
    static constexpr Rgba FromRgba8(Rgba8 c) {
        return {c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f};
    }
    static constexpr Rgba FromRgba8(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a = 255) {
        return FromRgba8(Rgba8{r, g, b, a});
    }

    // Upper-case "#RRGGBB", or "#RRGGBBAA" with alpha.
    std::string ToHex(bool withAlpha = false) const;
    static std::optional<Rgba> FromHex(std::string_view text);

private:
    static std::uint8_t To8(float v) {
        return static_cast<std::uint8_t>(Mathf::RoundToInt(Mathf::Clamp01(v) * 255.0f));
    }
};

inline constexpr Rgba Rgba::White{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Rgba Rgba::Black{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Rgba Rgba::Red{1.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Rgba Rgba::Green{0.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Rgba Rgba::Blue{0.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Rgba Rgba::Yellow{1.0f, 1.0f, 0.0f, 1.0f};
inline constexpr Rgba Rgba::Cyan{0.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Rgba Rgba::Magenta{1.0f, 0.0f, 1.0f, 1.0f};
inline constexpr Rgba Rgba::Gray{0.5f, 0.5f, 0.5f, 1.0f};
inline constexpr Rgba Rgba::Clear{0.0f, 0.0f, 0.0f, 0.0f};

inline bool Approximately(Rgba x, Rgba y, float tolerance = 1e-5f) {
    return std::fabs(x.r - y.r) <= tolerance && std::fabs(x.g - y.g) <= tolerance &&
           std::fabs(x.b - y.b) <= tolerance && std::fabs(x.a - y.a) <= tolerance;
}

}  // namespace Engine
