#include "game/menu/button_home.h"

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "game/effects/back_key_closes.h"
#include "game/shared_copy/transition/transition.h"

namespace StudioWorbel::WorbelColors {

void ButtonHome::LaunchScene() {
    if (isLock) return;
    Transition* curtain = Transition::Instance();
    // A busy curtain drops the request; locking then would leave home dead for the rest of the level.
    if (!curtain || curtain->loading) return;
    curtain->LoadSceneByName_Transition(scene);
    isLock = curtain->loading;
}

void ButtonHome::Update() {
    // Still here with the curtain at rest: the change failed and this scene stays, so home must work.
    if (isLock) {
        const Transition* curtain = Transition::Existing();
        if (!curtain || !curtain->loading) isLock = false;
    }
    // An open panel takes the back key first (it closes itself).
    if (!isLock && Engine::Input::GetKeyDown(BACK_KEY) && !BackKeyCloses::AnyOpen()) LaunchScene();
}

ENGINE_REGISTER(ButtonHome) {
    type.Method("LaunchScene", &ButtonHome::LaunchScene);
}

}  // namespace StudioWorbel::WorbelColors
