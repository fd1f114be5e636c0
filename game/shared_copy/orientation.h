// Orientation: a bit set of compass directions on the ground plane (x east-west, z north-south).
#pragma once

namespace StudioWorbel::WorbelColors {

enum class Orientation : int {
    NONE = 0,
    NORTH = 1,
    SOUTH = 2,
    WEST = 16,
    EAST = 32,
    NORTH_WEST = 17,
    NORTH_EAST = 33,
    SOUTH_WEST = 18,
    SOUTH_EAST = 34,
};

constexpr Orientation operator|(Orientation a, Orientation b) {
    return static_cast<Orientation>(static_cast<int>(a) | static_cast<int>(b));
}
constexpr bool HasFlag(Orientation set, Orientation flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

}  // namespace StudioWorbel::WorbelColors
