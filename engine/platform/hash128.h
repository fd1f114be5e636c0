// Hash128: a stable 128-bit hash of a text, for telling contents apart from run to run.
//
// MurmurHash3 x64-128 (seed 0) over the text's bytes: the same text gives the same value in every run,
// build and platform. Not a cryptographic hash. ToString() writes the 16 bytes in MurmurHash3's
// canonical order (h1 then h2, each little-endian) as 32 lowercase hex digits.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

struct Hash128 {
    uint64_t h1 = 0;
    uint64_t h2 = 0;

    static Hash128 Compute(std::string_view text);
    // Parses 32 hex digits (either case); false and `out` unchanged otherwise.
    static bool TryParse(std::string_view hex, Hash128& out);
    std::string ToString() const;
    bool isValid() const { return h1 != 0 || h2 != 0; }
    bool operator==(const Hash128&) const = default;
};

}  // namespace Engine
