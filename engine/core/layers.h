// Layers (32, by number and name) and layer masks.
//
// The project's layer names come from "<assets>/project.json" ("layers": {"8": "Colourable", ...}) on top
// of the built-in ones: 0 "Default", 1 "TransparentFX", 2 "Ignore Raycast", 4 "Water", 5 "UI".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

namespace Engine {

struct LayerMask {
    uint32_t value = 0xFFFFFFFFu;

    bool Contains(int layer) const { return layer >= 0 && layer < 32 && (value >> layer) & 1u; }

    static constexpr int kIgnoreRaycast = 2;
    // All layers but "Ignore Raycast".
    static LayerMask DefaultRaycastLayers() { return {~(1u << kIgnoreRaycast)}; }
    static LayerMask Everything() { return {0xFFFFFFFFu}; }

    // -1 when no layer has that name.
    static int NameToLayer(const std::string& name);
    // "" when the layer has no name or is out of range.
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string> names);
    static void SetLayerName(int layer, std::string name);
    static void ResetLayerNames();
};

}  // namespace Engine
