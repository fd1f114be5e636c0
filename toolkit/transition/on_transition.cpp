/*
 * Turns curtain state changes into selector firings: creation subscribes OnCurtain to the shared
 * Transition's event, each raised state picks at most one of the three lists, and destruction
 * unsubscribes.
 */
#include "toolkit/transition/on_transition.h"

#include "engine/core/reflect.h"
#include "toolkit/transition/transition.h"

namespace StudioWorbel::Tools {

namespace {
using Handler = Transition::TransitionHandler;
}  // namespace

void FireSelectors(std::vector<Selector>& selectors) {
    for (Selector& s : selectors) s.Fire();
}

void OnTransition::OnCreate() {
    _curtain = Transition::Instance();
    if (Transition* curtain = _curtain.Get())
        curtain->transitionEvent.Add(Handler::Bind(this, &OnTransition::OnCurtain));
}

void OnTransition::OnDestroy() {
    // The delegate is built afresh from the same object and method as in OnCreate; the two
    // bindings must stay identical for the removal to find its subscription.
    if (Transition* curtain = _curtain.Get())
        curtain->transitionEvent.Remove(Handler::Bind(this, &OnTransition::OnCurtain));
}

void OnTransition::OnCurtain(Engine::Object* /*sender*/, const TransitionEvent& e) {
    switch (e.state) {
        case TransitionState::Closed:
            FireSelectors(onLoading);
            break;
        case TransitionState::Closing:
            FireSelectors(onClosing);
            break;
        case TransitionState::Opening:
            FireSelectors(onOpening);
            break;
        default:
            break;
    }
}

ENGINE_REGISTER(OnTransition) {}

}  // namespace StudioWorbel::Tools
