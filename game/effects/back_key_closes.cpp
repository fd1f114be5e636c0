/*
 * Keeps one count of enabled panels, shared by all instances, and turns a back press into a click
 * on the panel's close button.
 */
#include "game/effects/back_key_closes.h"

#include "engine/core/reflect.h"
#include "engine/input/input.h"
#include "game/menu/button_home.h"

namespace StudioWorbel::WorbelColors {

namespace {
int s_open = 0;
}  // namespace

bool BackKeyCloses::AnyOpen() {
    return s_open > 0;
}

void BackKeyCloses::OnEnable() {
    ++s_open;
}

void BackKeyCloses::OnDisable() {
    if (s_open > 0) --s_open;
}

void BackKeyCloses::Update() {
    if (!Engine::Input::GetKeyDown(ButtonHome::BACK_KEY)) return;
    // A button that is not interactable gets no click, yet AnyOpen() stays true.
    if (Engine::Button* close = closeButton.Get(); close && close->IsInteractable()) close->onClick.Invoke();
}

ENGINE_REGISTER(BackKeyCloses) {}

}  // namespace StudioWorbel::WorbelColors
