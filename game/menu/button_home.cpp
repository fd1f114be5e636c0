#include "game/menu/button_home.h"

#include "engine/core/reflect.h"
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

void ButtonHome::ToResolve() {
    LaunchScene();
    // Until the curtain takes it, the level stays the bottom of the stack: the next press tries again.
    if (!isLock) Rearm();
}

void ButtonHome::Rearm() {
    if (Tools::MonoSingletonBase::quit()) return;
    Tools::Exit* manager = Tools::Exit::Instance();
    if (manager && !manager->Contains(this)) manager->Add(this);
}

void ButtonHome::Update() {
    // Still here with the curtain at rest: the change failed and this scene stays, so home must work.
    if (isLock) {
        const Transition* curtain = Transition::Existing();
        if (!curtain || !curtain->loading) {
            isLock = false;
            Rearm();
        }
    }
}

ENGINE_REGISTER(ButtonHome) {
    type.Method("LaunchScene", &ButtonHome::LaunchScene);
}

}  // namespace StudioWorbel::WorbelColors
