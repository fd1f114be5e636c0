/*
 * Draws 16 random bytes and converts them to and from hyphenated hex. Both directions walk the
 * bytes in array order, so the text of ToString() parses back to an equal value.
 */
#include "engine/platform/guid.h"

#include <random>

namespace Engine {

Guid Guid::NewGuid() {
    // One generator for each thread needs no lock.
    thread_local std::mt19937_64 generator = [] {
        std::random_device device;
        std::seed_seq seed{device(), device(), device(), device(), device(), device(), device(), device()};
        return std::mt19937_64(seed);
    }();
    Guid g;
    for (int i = 0; i < 16; i += 8) {
        uint64_t r = generator();
        for (int b = 0; b < 8; ++b) g.bytes[i + b] = static_cast<uint8_t>(r >> (b * 8));
    }
    // The high half becomes 4: 0xab turns into 0x4b. The next line sets the top two bits of byte 8
    // to 10, so its first digit is 8, 9, a or b.
    g.bytes[6] = static_cast<uint8_t>((g.bytes[6] & 0x0f) | 0x40);  // version 4
    g.bytes[8] = static_cast<uint8_t>((g.bytes[8] & 0x3f) | 0x80);  // RFC 4122 variant
    return g;
}

std::string Guid::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(36);
    for (int i = 0; i < 16; ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) s += '-';
        s += digits[bytes[i] >> 4];
        s += digits[bytes[i] & 15];
    }
    return s;
}

bool Guid::TryParse(std::string_view text, Guid& out) {
    if (text.size() != 36) return false;
    // Filled apart from `out`, which stays unchanged when the text is refused.
    Guid g;
    size_t nibble = 0;
    for (size_t i = 0; i < 36; ++i) {
        char c = text[i];
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (c != '-') return false;
            continue;
        }
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0) return false;
        // Even digits are the high half: "4b" stores 0x40 first, then adds 0x0b.
        g.bytes[nibble / 2] = static_cast<uint8_t>(g.bytes[nibble / 2] | (nibble % 2 == 0 ? v << 4 : v));
        ++nibble;
    }
    out = g;
    return true;
}

bool Guid::isEmpty() const {
    for (uint8_t b : bytes)
        if (b) return false;
    return true;
}

}  // namespace Engine
