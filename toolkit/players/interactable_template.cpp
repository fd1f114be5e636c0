/*
 * Keeps lists of live interaction controllers, keyed by the names of the templates. Every access
 * to the map goes through EnsureMap first, which builds it on first use or when its size no longer
 * fits the template list. Only names that belong to a template are tracked, so other controllers
 * are ignored.
 */
#include "toolkit/players/interactable_template.h"

#include <algorithm>

#include "engine/core/reflect.h"
#include "toolkit/players/interaction.h"

namespace StudioWorbel::Tools {

void InteractableTemplate::Init() {
    _built = true;
    keyValuePairs.clear();
    for (const Engine::Ref<InteractionController>& t : templates)
        if (InteractionController* live = t.Get()) keyValuePairs.try_emplace(live->name());
}

void InteractableTemplate::EnsureMap() {
    if (!_built || keyValuePairs.size() != templates.size()) Init();
}

void InteractableTemplate::Register(InteractionController* controller) {
    EnsureMap();
    if (!controller) return;
    auto it = keyValuePairs.find(controller->name());
    if (it == keyValuePairs.end()) return;
    Engine::Ref<InteractionController> ref(controller);
    // Registering the same controller twice keeps one entry, so it is not listed twice for firing.
    if (std::find(it->second.begin(), it->second.end(), ref) == it->second.end()) it->second.push_back(ref);
}

void InteractableTemplate::Unregister(InteractionController* controller) {
    EnsureMap();
    if (!controller) return;
    auto it = keyValuePairs.find(controller->name());
    if (it == keyValuePairs.end()) return;
    Engine::Ref<InteractionController> ref(controller);
    std::erase(it->second, ref);
}

std::string InteractableTemplate::GetName(InteractionController* controller) {
    EnsureMap();
    if (!Engine::IsAlive(controller)) return "";
    return keyValuePairs.count(controller->name()) ? controller->name() : "";
}

const std::vector<Engine::Ref<InteractionController>>& InteractableTemplate::GetTriggerInteraction(
    const std::string& name) {
    EnsureMap();
    // Static so that the reference returned for an unknown name stays valid after the call.
    static const std::vector<Engine::Ref<InteractionController>> none;
    auto it = keyValuePairs.find(name);
    if (it == keyValuePairs.end()) return none;
    std::erase_if(it->second, [](const Engine::Ref<InteractionController>& c) { return !c; });
    // This refers to the map's own list, so a later registration or rebuild can change it during a
    // walk; copy it first if that may happen.
    return it->second;
}

std::vector<std::string> InteractableTemplate::GetNames() {
    EnsureMap();
    std::vector<std::string> names;
    for (const auto& [name, list] : keyValuePairs) names.push_back(name);
    return names;
}

InteractionController* InteractableTemplate::GetTemplateInteraction(const std::string& name) {
    // Searches the templates themselves, not the map, so the result is a template rather than a
    // registered controller.
    for (const Engine::Ref<InteractionController>& t : templates)
        if (InteractionController* live = t.Get(); live && live->name() == name) return live;
    return nullptr;
}

ENGINE_REGISTER(InteractableTemplate) {}

}  // namespace StudioWorbel::Tools
