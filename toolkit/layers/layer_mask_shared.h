// A shared table of layer names that can stand in for the engine's.
//
// Until SetMask is called every operation reads the engine's layer table (Engine::LayerMask). Once set, the
// table is authoritative: a name missing from it is an error, not -1.
//
//     LayerMaskShared::SetMask({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"});
//     LayerMaskShared::NameToLayer("UI");          // 5; throws "Layer cannot be found" for an unknown name
//     LayerMaskShared::GetMask({"Default", "UI"}); // 1 + 32
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace StudioWorbel::Tools {

class LayerNotFoundError : public std::runtime_error {
public:
    LayerNotFoundError() : std::runtime_error("Layer cannot be found") {}
};

class LayerMaskShared {
public:
    static void SetMask(std::vector<std::string> masks);
    // Back to the engine's table.
    static void ClearMask();

    static int NameToLayer(const std::string& layerName);
    // "" for a negative or unlisted layer; a layer above 32 is also logged as out of bounds.
    static std::string LayerToName(int layer);
    static int GetMask(const std::vector<std::string>& layerNames);

private:
    static std::optional<std::vector<std::string>>& Masks();
};

// A layer picked in the editor: `index` is its place in the editor's list, `id` the layer number.
struct LayerMaskEnum {
    int index = 0;
    int id = 0;

    uint32_t BitMask() const { return 1u << (static_cast<uint32_t>(id) & 31u); }

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("id", id);
    }
};

// A sorting layer picked in the editor: `id` is the engine's sorting-layer identifier.
struct SortingLayerEnum {
    int index = 0;
    int id = 0;

    template <class V>
    void Fields(V& v) {
        v("index", index);
        v("id", id);
    }
};

}  // namespace StudioWorbel::Tools
