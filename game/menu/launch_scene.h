// LaunchScene: re-runs a start-up loader from a control's event list.
//
//     { "type": "LaunchScene", "ls": "#loader" }
//
// Launch() calls `ls`->Reload() while the loader is live; otherwise nothing.
#pragma once

#include "engine/core/component.h"
#include "game/shared_copy/transition/load_scene.h"

namespace StudioWorbel::WorbelColors {

class LaunchScene : public Engine::Component {
    ENGINE_OBJECT(LaunchScene, Engine::Component)
public:
    Engine::Ref<LoadScene> ls;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("ls", ls);
    }

    void Launch();
};

}  // namespace StudioWorbel::WorbelColors
