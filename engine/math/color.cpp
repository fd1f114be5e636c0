/*
 * Converts colours to and from hex text, passing through 8-bit channels both ways, so a round trip
 * keeps only steps of 1/255. Both directions use the channel order r, g, b, a.
 */
#include "engine/math/color.h"

namespace Engine {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::string Rgba::ToHex(bool withAlpha) const {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    const Rgba8 c = ToRgba8();
    const std::uint8_t parts[4] = {c.r, c.g, c.b, c.a};
    std::string out = "#";
    for (int i = 0; i < (withAlpha ? 4 : 3); ++i) {
        out += kDigits[parts[i] >> 4];
        out += kDigits[parts[i] & 0xF];
    }
    return out;
}

std::optional<Rgba> Rgba::FromHex(std::string_view text) {
    if (text.empty() || text[0] != '#') return std::nullopt;
    text.remove_prefix(1);
    if (text.size() != 6 && text.size() != 8) return std::nullopt;
    // Six digits fill only the first three entries, so alpha keeps its 255.
    std::uint8_t parts[4] = {0, 0, 0, 255};
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = HexDigit(text[i * 2]), lo = HexDigit(text[i * 2 + 1]);
        if (hi < 0 || lo < 0) return std::nullopt;
        // Digits are at most 15, so the largest result is 15 * 16 + 15 = 255 and fits the byte.
        parts[i] = static_cast<std::uint8_t>(hi * 16 + lo);
    }
    return FromRgba8(parts[0], parts[1], parts[2], parts[3]);
}

}  // namespace Engine
