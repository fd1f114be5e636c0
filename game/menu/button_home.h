// ButtonHome: back to the menu, from the home button's event list or the system back key.
//
//     { "type": "ButtonHome", "scene": "Menu" }
//
// LaunchScene() asks the curtain for `scene` and locks the button, so further presses and back keys do
// nothing until the scene change replaces it. It locks only when the curtain took the request: a press
// that a busy curtain ignored (still opening into the level) leaves home and the back key working, and
// so does a change that failed: the button unlocks once the curtain is at rest with its scene still here.
//
// It is the level's bottom back-key receiver: enabled with the level, it is reached when nothing opened
// later (the mixing panel, the gallery viewer, a pop-up) is left on the back stack, and it stays there for
// the level's life, so no press (too early, or while the curtain takes the level away) is lost to a quit.
// A back press in a frame that began with the curtain still running changes nothing.
#pragma once

#include <string>

#include "toolkit/ui/back_button.h"

namespace StudioWorbel::WorbelColors {

class ButtonHome : public Tools::IBackButtonRegister {
    ENGINE_OBJECT(ButtonHome, Tools::IBackButtonRegister)
public:
    static constexpr const char* BACK_KEY = "escape";

    std::string scene;
    bool isLock = false;

    ButtonHome() { SetWantsUpdates(true); }
    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("scene", scene);
        v("isLock", isLock);
    }

    void LaunchScene();
    void ToResolve() override;

protected:
    void Update() override;

private:
    void Rearm();
    bool busyAtFrameStart_ = false;  // the curtain was changing scenes when this frame's updates ran
};

}  // namespace StudioWorbel::WorbelColors
