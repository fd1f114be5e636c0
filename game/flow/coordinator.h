// Coordinator: the level's conductor. It starts the camera phase when the level begins and turns the
// phase changes asked for by the cameras and the colouring sequence into GameMode state changes.
//
//     Coordinator::Instance()->SwitchToPainting();   // a flight reached a stop
//     Coordinator::Instance()->SwitchToEnd();        // the last object is finished
//
// One frame after the component is enabled (every time it is enabled) it calls SwitchToCamera, through a
// task on the CoroutineHolder. Each switch logs its line ("Start Camera movement", "End Camera movement",
// "Final Camera", "Final State") and then asks GameMode for the state, which tells nobody when that state
// is already current. SwitchToStatic plays `OnStaticEnd` in array order before the state changes.
//
//     { "type": "Coordinator", "targetEnd": "#fountain", "OnStaticEnd": [ { "item": "#bird", ... } ] }
//
// `targetEnd` is what the free camera orbits in the final view (read as TargetEnd()).
#pragma once

#include <vector>

#include "engine/core/transform.h"
#include "game/shared_copy/data_records.h"
#include "toolkit/misc/mono_singleton.h"

namespace StudioWorbel::WorbelColors {

class Coordinator : public StudioWorbel::Tools::MonoSingleton<Coordinator> {
    ENGINE_OBJECT(Coordinator, StudioWorbel::Tools::MonoSingleton<Coordinator>)
public:
    // ---- settings ----
    Engine::Ref<Engine::Transform> targetEnd;
    std::vector<DataEnum_Animation> OnStaticEnd;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("targetEnd", targetEnd);
        v("OnStaticEnd", OnStaticEnd);
    }

    Coordinator() { SetWantsUpdates(false); }

    Engine::Transform* TargetEnd() const { return targetEnd.Get(); }

    void SwitchToCamera();
    void SwitchToPainting();
    void SwitchToEnd();
    void SwitchToStatic();

    void Init() override {}

protected:
    void OnEnable() override;
};

}  // namespace StudioWorbel::WorbelColors
