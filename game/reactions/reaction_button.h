// ReactionButton: a UI button that selects one play mode of the final view.
//
// Before its first frame it takes `button` (by default the ButtonRepeatable on its own object), adds
// OnClick to its clicks and, with `defaultButton`, clicks once. OnClick cancels every pending scene press
// (TouchEventManager::ReleaseAll); when the mode is already `action` that is all. Otherwise it selects
// `action`, plays `onClick`, and plays `onDeselect` once another mode has been selected (checked once per
// frame on the CoroutineHolder; the wait ends silently when the button is destroyed). Without a reaction
// manager nothing is selected, and none is created (logged once).
//
//     { "type": "ReactionButton", "action": 3, "onClick": { "item": "#throw", "trigger": "Select", "type": 9
//     },
//       "onDeselect": { "item": "#throw", "trigger": "Deselect", "type": 9 } }
#pragma once

#include "engine/ui/selectable.h"
#include "game/reactions/reactions.h"
#include "game/shared_copy/data_records.h"

namespace StudioWorbel::WorbelColors {

class ReactionButton : public Engine::Component {
    ENGINE_OBJECT(ReactionButton, Engine::Component)
public:
    bool defaultButton = false;
    Engine::Ref<Engine::Button> button;
    DataEnum_Animation onClick, onDeselect;
    Reactions::Actions action = Reactions::Actions::None;

    ReactionButton() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("defaultButton", defaultButton);
        v("button", button);
        v("onClick", onClick);
        v("onDeselect", onDeselect);
        v("action", action);
    }

    void OnClick();

protected:
    void OnStart() override;
};

}  // namespace StudioWorbel::WorbelColors
