// OnClick: the simplest touchable. A press on its object's collider invokes the designer's `onPress`
// list (while `active`).
//
//     "OnClick": { "onPress": [ { "target": "#door", "component": "Door", "method": "Open" } ] }
#pragma once

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "game/shared_copy/touch/touchable.h"

namespace StudioWorbel::WorbelColors {

class OnClick : public Engine::Component, public ITouchable {
    ENGINE_OBJECT(OnClick, Engine::Component)
public:
    int idInterraction = 0;
    bool active = true;
    Engine::EventList onPress;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("active", active);
        v("onPress", onPress);
    }

    OnClick() { SetWantsUpdates(false); }

    int IdInterraction() const override { return idInterraction; }
    bool Enabled() const override { return active; }
    void Enabled(bool value) override { active = value; }
    void OnPress(const PointerData&) override { onPress.Invoke(); }
};

}  // namespace StudioWorbel::WorbelColors
