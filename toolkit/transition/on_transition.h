// OnTransition: fires effect selectors when the toolkit curtain closes, loads and opens.
//
//     { "type": "OnTransition", "onClosing": [ { "controller": "#sounds", "selectedValues": [...] } ],
//       "onLoading": [ ... ], "onOpening": [ ... ] }
//
// Subscribed to the curtain of the current environment from its creation to its destruction: Closing
// fires `onClosing`, Closed fires `onLoading` (the screen is covered), Opening fires `onOpening`; other
// states are ignored.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "toolkit/players/selector.h"
#include "toolkit/transition/transition_event.h"

namespace StudioWorbel::Tools {

class Transition;

// Fires every selector of a list, in order.
void FireSelectors(std::vector<Selector>& selectors);

class OnTransition : public Engine::Component {
    ENGINE_OBJECT(OnTransition, Engine::Component)
public:
    std::vector<Selector> onClosing;
    std::vector<Selector> onLoading;
    std::vector<Selector> onOpening;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onClosing", onClosing);
        v("onLoading", onLoading);
        v("onOpening", onOpening);
    }

    OnTransition() { SetWantsUpdates(false); }

    void OnCurtain(Engine::Object* sender, const TransitionEvent& e);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    Engine::Ref<Transition> _curtain;
};

}  // namespace StudioWorbel::Tools
