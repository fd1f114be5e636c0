// ButtonHome: back to the menu, from the home button's event list or the system back key ("escape"); a
// back key that an open panel takes (BackKeyCloses) is left to that panel.
//
//     { "type": "ButtonHome", "scene": "Menu" }
//
// LaunchScene() asks the curtain for `scene` and locks the button, so further presses and back keys do
// nothing until the scene change replaces it. It locks only when the curtain took the request: a press
// that a busy curtain ignored (still opening into the level) leaves home and the back key working, and
// so does a change that failed: the button unlocks once the curtain is at rest with its scene still here.
#pragma once

#include <string>

#include "engine/core/component.h"

namespace StudioWorbel::WorbelColors {

class ButtonHome : public Engine::Component {
    ENGINE_OBJECT(ButtonHome, Engine::Component)
public:
    static constexpr const char* BACK_KEY = "escape";

    std::string scene;
    bool isLock = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("scene", scene);
        v("isLock", isLock);
    }

    void LaunchScene();

protected:
    void Update() override;
};

}  // namespace StudioWorbel::WorbelColors
