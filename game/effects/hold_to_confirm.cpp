/*
 * Turns a continuous press into one confirmed action. Pointer down starts the hold, Update
 * advances the progress, and pointer up, pointer exit, enabling or disabling clears it. ShowFill
 * draws whatever progress_ holds, so it is called after each change.
 */
#include "game/effects/hold_to_confirm.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/ui/selectable.h"

namespace StudioWorbel::WorbelColors {

void HoldToConfirm::OnPointerDown(Engine::PointerEventData& /*e*/) {
    if (const auto* button = GetComponent<Engine::Selectable>(); button && !button->IsInteractable()) return;
    held_ = true;
    progress_ = 0.0f;
    ShowFill();
}

void HoldToConfirm::OnPointerUp(Engine::PointerEventData& /*e*/) {
    Reset();
}

void HoldToConfirm::OnPointerExit(Engine::PointerEventData& /*e*/) {
    Reset();
}

void HoldToConfirm::Update() {
    if (!held_) return;
    // The floor of 0.01 avoids a division by zero when holdSeconds is 0. With holdSeconds at 2, a
    // frame of 0.1 s adds 0.05.
    progress_ = std::min(1.0f, progress_ + Engine::Time::unscaledDeltaTime() / std::max(holdSeconds, 0.01f));
    ShowFill();
    if (progress_ < 1.0f) return;
    held_ = false;  // one action per hold
    progress_ = 0.0f;
    confirmSound.Play(transform()->position(), gameObject());
    onConfirm.Invoke();
    ShowFill();
}

void HoldToConfirm::Reset() {
    held_ = false;
    progress_ = 0.0f;
    ShowFill();
}

void HoldToConfirm::ShowFill() {
    Engine::RectTransform* f = fill.Get();
    if (!f) return;
    f->anchorMin = {0.0f, 0.0f};
    f->anchorMax = {1.0f, progress_};
    // At zero progress the fill object is switched off entirely.
    f->gameObject()->SetActive(progress_ > 0.0f);
}

ENGINE_REGISTER(HoldToConfirm) {}

}  // namespace StudioWorbel::WorbelColors
