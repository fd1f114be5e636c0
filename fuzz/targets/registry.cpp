/*
 * Maps the name of each fuzz target to its entry function in one compile-time table, handed out
 * whole or searched by name.
 */
#include "fuzz/targets.h"

#include <array>

namespace WorbelFuzz {

namespace {
constexpr std::array<Target, 8> kTargets{{
    {"scene", Scene},
    {"template", Template},
    {"asset", Asset},
    {"gltf", Gltf},
    {"image", Image},
    {"wav", Wav},
    {"ogg", Ogg},
    {"settings", Settings},
}};
}  // namespace

std::span<const Target> Targets() {
    return kTargets;
}

// Names must match exactly; an unknown name gives nullptr, which the caller has to check.
const Target* FindTarget(std::string_view name) {
    for (const Target& target : kTargets)
        if (target.name == name) return &target;
    return nullptr;
}

}  // namespace WorbelFuzz
