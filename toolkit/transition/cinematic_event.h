// CinematicEvent: fires effect selectors once, when created, when enabled, or at a state of the curtain.
//
//     { "type": "CinematicEvent", "typeLaunch": 1, "stateTransition": 3, "onAwake": [ ... ] }
//
// `typeLaunch` Awake fires before the first frame, Enable each time the component is enabled, Transition
// each time the toolkit curtain reaches `stateTransition` (subscribed before the first frame until the
// component is destroyed).
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "toolkit/players/selector.h"
#include "toolkit/transition/transition_event.h"

namespace StudioWorbel::Tools {

class Transition;

class CinematicEvent : public Engine::Component {
    ENGINE_OBJECT(CinematicEvent, Engine::Component)
public:
    enum class LaunchType : int32_t { Awake = 0, Transition = 1, Enable = 2 };

    LaunchType typeLaunch = LaunchType::Awake;
    TransitionState stateTransition = TransitionState::Open;
    std::vector<Selector> onAwake;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("typeLaunch", typeLaunch);
        v("stateTransition", stateTransition);
        v("onAwake", onAwake);
    }

    CinematicEvent() { SetWantsUpdates(false); }

    void LaunchCinematic();
    void OnCurtain(Engine::Object* sender, const TransitionEvent& e);

protected:
    void OnStart() override;
    void OnEnable() override;
    void OnDestroy() override;

private:
    Engine::Ref<Transition> _curtain;
};

}  // namespace StudioWorbel::Tools
