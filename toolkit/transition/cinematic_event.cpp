/*
 * Fires one list of effect selectors at a moment chosen by typeLaunch: from OnStart, from
 * OnEnable, or from the curtain's events through OnCurtain. The three paths meet in
 * LaunchCinematic, which is also registered by name.
 */
#include "toolkit/transition/cinematic_event.h"

#include "engine/core/reflect.h"
#include "toolkit/transition/on_transition.h"
#include "toolkit/transition/transition.h"

namespace StudioWorbel::Tools {

namespace {
using Handler = Transition::TransitionHandler;
}  // namespace

void CinematicEvent::LaunchCinematic() {
    FireSelectors(onAwake);
}

void CinematicEvent::OnStart() {
    if (typeLaunch == LaunchType::Transition) {
        _curtain = Transition::Instance();
        if (Transition* curtain = _curtain.Get())
            curtain->transitionEvent.Add(Handler::Bind(this, &CinematicEvent::OnCurtain));
    } else if (typeLaunch == LaunchType::Awake) {
        LaunchCinematic();
    }
}

void CinematicEvent::OnEnable() {
    if (typeLaunch == LaunchType::Enable) LaunchCinematic();
}

// _curtain is set only for the Transition launch type, so the others have nothing to unsubscribe,
// and a curtain that is already gone is skipped.
void CinematicEvent::OnDestroy() {
    if (Transition* curtain = _curtain.Get())
        curtain->transitionEvent.Remove(Handler::Bind(this, &CinematicEvent::OnCurtain));
}

void CinematicEvent::OnCurtain(Engine::Object* /*sender*/, const TransitionEvent& e) {
    if (e.state == stateTransition) LaunchCinematic();
}

ENGINE_REGISTER(CinematicEvent) {
    type.Method("LaunchCinematic", &CinematicEvent::LaunchCinematic);
}

}  // namespace StudioWorbel::Tools
