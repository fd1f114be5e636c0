/*
 * Hashes the text in 16-byte blocks, folds in the remaining bytes and the length, and mixes the
 * two halves into each other. Bytes are assembled by shifts, never by casting memory, so the
 * result does not depend on the host's byte order. ToString() and TryParse() are inverses that
 * write each half from its lowest byte up. An empty text hashes to two zeros, which isValid()
 * reports as not valid.
 */
#include "engine/platform/hash128.h"

#include <cstring>

namespace Engine {

namespace {

inline uint64_t Rotl(uint64_t x, int r) {
    // r must be 1 to 63, since shifting a 64-bit value by 64 is undefined.
    return (x << r) | (x >> (64 - r));
}

inline uint64_t Mix(uint64_t k) {
    k ^= k >> 33;
    k *= 0xff51afd7ed558ccdULL;
    k ^= k >> 33;
    k *= 0xc4ceb9fe1a85ec53ULL;
    k ^= k >> 33;
    return k;
}

inline uint64_t Load64(const uint8_t* p) {
    uint64_t v = 0;
    for (int i = 7; i >= 0; --i) v = (v << 8) | p[i];  // little-endian whatever the host
    return v;
}

}  // namespace

Hash128 Hash128::Compute(std::string_view text) {
    const auto* data = reinterpret_cast<const uint8_t*>(text.data());
    const size_t len = text.size();
    const size_t blocks = len / 16;
    const uint64_t c1 = 0x87c37b91114253d5ULL, c2 = 0x4cf5ad432745937fULL;
    uint64_t h1 = 0, h2 = 0;

    for (size_t i = 0; i < blocks; ++i) {
        uint64_t k1 = Load64(data + i * 16), k2 = Load64(data + i * 16 + 8);
        k1 *= c1, k1 = Rotl(k1, 31), k1 *= c2, h1 ^= k1;
        // h1 is finished before h2, which then adds the new h1; swapping the two halves of the
        // loop would change every longer hash.
        h1 = Rotl(h1, 27), h1 += h2, h1 = h1 * 5 + 0x52dce729;
        k2 *= c2, k2 = Rotl(k2, 33), k2 *= c1, h2 ^= k2;
        h2 = Rotl(h2, 31), h2 += h1, h2 = h2 * 5 + 0x38495ab5;
    }

    const uint8_t* tail = data + blocks * 16;
    const size_t rest = len & 15;
    uint64_t k1 = 0, k2 = 0;
    // Bytes 8 to 14 of the tail go to k2 and the first eight to k1. With 10 bytes left, tail[9] is
    // shifted by 8 and tail[8] by 0.
    for (size_t i = rest; i > 8; --i) k2 ^= static_cast<uint64_t>(tail[i - 1]) << ((i - 9) * 8);
    for (size_t i = rest < 8 ? rest : 8; i > 0; --i)
        k1 ^= static_cast<uint64_t>(tail[i - 1]) << ((i - 1) * 8);
    if (rest > 8) k2 *= c2, k2 = Rotl(k2, 33), k2 *= c1, h2 ^= k2;
    if (rest > 0) k1 *= c1, k1 = Rotl(k1, 31), k1 *= c2, h1 ^= k1;

    // The length separates texts that differ only by trailing zero bytes in the tail.
    h1 ^= len, h2 ^= len;
    h1 += h2, h2 += h1;
    h1 = Mix(h1), h2 = Mix(h2);
    h1 += h2, h2 += h1;
    return {h1, h2};
}

std::string Hash128::ToString() const {
    static const char* digits = "0123456789abcdef";
    std::string s;
    s.reserve(32);
    for (uint64_t h : {h1, h2})
        for (int byte = 0; byte < 8; ++byte) {
            auto b = static_cast<uint8_t>(h >> (byte * 8));
            s += digits[b >> 4];
            s += digits[b & 15];
        }
    return s;
}

bool Hash128::TryParse(std::string_view hex, Hash128& out) {
    if (hex.size() != 32) return false;
    uint64_t parts[2] = {0, 0};
    for (size_t i = 0; i < 32; ++i) {
        char c = hex[i];
        int v = c >= '0' && c <= '9'   ? c - '0'
                : c >= 'a' && c <= 'f' ? c - 'a' + 10
                : c >= 'A' && c <= 'F' ? c - 'A' + 10
                                       : -1;
        if (v < 0) return false;
        size_t byte = (i / 2) % 8;
        // The first digit of a pair is the high half: digits 0 and 1 go to shifts 4 and 0, digits
        // 2 and 3 to 12 and 8.
        int shift = static_cast<int>(byte * 8 + (i % 2 == 0 ? 4 : 0));
        parts[i / 16] |= static_cast<uint64_t>(v) << shift;
    }
    out = {parts[0], parts[1]};
    return true;
}

}  // namespace Engine
