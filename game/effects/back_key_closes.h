// BackKeyCloses: an open panel that the back key ("escape") closes before anything else happens.
//
//     { "type": "BackKeyCloses", "closeButton": "#MixClose" }     // on the mixing panel's sheet
//
// While the component is enabled (its panel is shown) a back press clicks `closeButton`, as a finger
// would, and AnyOpen() answers true, so the level's home button leaves that press alone: the back key
// takes the child out of the panel, not out of the world. The panel counts as open until it is really
// gone (disabled), so a press that closes it is never taken again by home in the same frame.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/selectable.h"

namespace StudioWorbel::WorbelColors {

class BackKeyCloses : public Engine::Component {
    ENGINE_OBJECT(BackKeyCloses, Engine::Component)
public:
    Engine::Ref<Engine::Button> closeButton;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("closeButton", closeButton);
    }

    static bool AnyOpen();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
};

}  // namespace StudioWorbel::WorbelColors
