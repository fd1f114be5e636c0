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
    // A press of a frame that began with the curtain still running belongs to the change, not to the
    // level, even when the curtain opened later in that frame.
    if (!busyAtFrameStart_) LaunchScene();
    // The level stays the bottom of the stack for as long as it lives: before the curtain takes the request
    // the next press tries again, and while the curtain takes the level away presses change nothing (an
    // empty stack would quit the game).
    Rearm();
}

void ButtonHome::Rearm() {
    if (Tools::MonoSingletonBase::quit()) return;
    Tools::Exit* manager = Tools::Exit::Instance();
    if (manager && !manager->Contains(this)) manager->Add(this);
}

void ButtonHome::Update() {
    const Transition* curtain = Transition::Existing();
    busyAtFrameStart_ = curtain && curtain->loading;
    // Still here with the curtain at rest: the change failed and this scene stays, so home must work.
    if (isLock && !busyAtFrameStart_) isLock = false;
}

ENGINE_REGISTER(ButtonHome) {
    type.Method("LaunchScene", &ButtonHome::LaunchScene);
}

}  // namespace StudioWorbel::WorbelColors
