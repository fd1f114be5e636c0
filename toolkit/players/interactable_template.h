// InteractableTemplate: the registry of live interaction controllers by template name.
//
// A data asset under "resources/InteractableTemplate/" lists interaction-controller templates; the
// default asset (see scriptable_override.h) keeps, for the name of each template, the live controllers of
// that name, which register when created and unregister when destroyed. A selector with `useGlobal` fires
// on all of them.
//
//     { "type": "InteractableTemplate", "templates": [ "@templates/Interactions/Bounce" ] }
//
// The map is rebuilt, forgetting registrations, whenever its key count differs from the number of
// templates, so a list with an empty slot or two templates of the same name keeps at most the controller
// registered last. Controllers that disappeared without unregistering are purged when their list is read.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "toolkit/override/scriptable_override.h"

namespace StudioWorbel::Tools {

class InteractionController;

class InteractableTemplate : public ScriptableOverride<InteractableTemplate> {
    ENGINE_OBJECT(InteractableTemplate, ScriptableOverride<InteractableTemplate>)
public:
    std::vector<Engine::Ref<InteractionController>> templates;
    std::map<std::string, std::vector<Engine::Ref<InteractionController>>> keyValuePairs;

    // Clears the map and lists every template's name once, with no controller.
    void Init() override;
    void Register(InteractionController* controller);
    void Unregister(InteractionController* controller);
    // The controller's name when it is a key, else "".
    std::string GetName(InteractionController* controller);
    // The live controllers of `name` (dead entries purged first); empty for an unknown name.
    const std::vector<Engine::Ref<InteractionController>>& GetTriggerInteraction(const std::string& name);
    std::vector<std::string> GetNames();
    // The first template of that name, or nullptr.
    InteractionController* GetTemplateInteraction(const std::string& name);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("templates", templates);
    }

private:
    void EnsureMap();
    bool _built = false;
};

}  // namespace StudioWorbel::Tools
