/*
 * Translates between layer names and numbers through an optional shared table that takes the place
 * of the engine's own. Each lookup checks first whether a table is set and asks the engine if not.
 * SetMask and ClearMask switch between the two.
 */
#include "toolkit/layers/layer_mask_shared.h"

#include "engine/core/layers.h"
#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace StudioWorbel::Tools {

std::optional<std::vector<std::string>>& LayerMaskShared::Masks() {
    // Built on the first call, so code running during static initialisation can already use it.
    static std::optional<std::vector<std::string>> masks;
    return masks;
}

namespace {
// The table is process-wide state: each runtime starts on the engine's table.
[[maybe_unused]] const bool resetHooks = [] {
    Engine::Runtime::RegisterLifetimeHooks(&LayerMaskShared::ClearMask, &LayerMaskShared::ClearMask);
    return true;
}();
}  // namespace

void LayerMaskShared::SetMask(std::vector<std::string> masks) {
    // An empty vector still counts as a table: NameToLayer then throws for every name until
    // ClearMask is called.
    Masks() = std::move(masks);
}

void LayerMaskShared::ClearMask() {
    Masks().reset();
}

int LayerMaskShared::NameToLayer(const std::string& layerName) {
    const auto& masks = Masks();
    if (!masks) return Engine::LayerMask::NameToLayer(layerName);
    // A name's position is its layer number, and the first of two equal names wins.
    for (size_t i = 0; i < masks->size(); ++i)
        if ((*masks)[i] == layerName) return static_cast<int>(i);
    throw LayerNotFoundError();
}

std::string LayerMaskShared::LayerToName(int layer) {
    const auto& masks = Masks();
    if (!masks) return Engine::LayerMask::LayerToName(layer);
    if (layer < 0) return "";
    if (static_cast<size_t>(layer) < masks->size()) return (*masks)[static_cast<size_t>(layer)];
    if (layer > 32) Engine::Log::Error("Layer index out of bounds");
    return "";
}

int LayerMaskShared::GetMask(const std::vector<std::string>& layerNames) {
    if (!Masks()) {
        uint32_t mask = 0;
        for (const std::string& name : layerNames) {
            const int layer = Engine::LayerMask::NameToLayer(name);
            // Names the engine reports as negative are skipped here, whereas with a table an
            // unknown name throws. Layers 1 and 3 give 2 | 8 = 10.
            if (layer >= 0) mask |= 1u << layer;
        }
        return static_cast<int>(mask);
    }
    uint32_t mask = 0;
    for (const std::string& name : layerNames) {
        const int layer = NameToLayer(name);
        if (layer < 32) mask += 1u << layer;  // a table longer than the 32 engine layers has no bit there
    }
    return static_cast<int>(mask);
}

}  // namespace StudioWorbel::Tools
