#include "game/menu/load_level.h"

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/ui/selectable.h"
#include "game/shared_copy/transition/transition.h"

namespace StudioWorbel::WorbelColors {

void LoadLevel::OnCreate() {
    Engine::Button* button = gameObject()->GetComponent<Engine::Button>();
    if (!button) return;
    // The listener tests a Ref rather than using a raw pointer, since the button's click list may
    // outlive this component.
    const Engine::Ref<LoadLevel> self(this);
    button->onClick.AddListener([self] {
        if (self) self->OnClickEvent();
    });
}

void LoadLevel::OnClickEvent() {
    Transition* curtain = Transition::Instance();
    if (!curtain) return;
    // Only a change the curtain takes counts; a click while it is busy leaves the page to reopen alone.
    const bool taken = !curtain->loading;
    curtain->LoadSceneByName_Transition(scene);
    if (taken) OpenedWorld::Instance()->scene = scene;
}

ENGINE_REGISTER(LoadLevel) {
    type.Method("OnClickEvent", &LoadLevel::OnClickEvent);
}

}  // namespace StudioWorbel::WorbelColors
