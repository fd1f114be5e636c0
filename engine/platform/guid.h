// Guid: random (version 4) identifiers, written as 36 lowercase characters
// "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx".
//
// The generator is seeded from the system's entropy source (std::random_device) once per thread, never from
// the game's seeded Random, so identifiers differ between runs even when the game replays a seed.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace Engine {

struct Guid {
    std::array<uint8_t, 16> bytes{};

    static Guid NewGuid();
    // Accepts the 36-character hyphenated form in either case.
    static bool TryParse(std::string_view text, Guid& out);
    std::string ToString() const;
    bool isEmpty() const;
    bool operator==(const Guid&) const = default;
};

}  // namespace Engine
