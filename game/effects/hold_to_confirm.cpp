/*
 * Turns a sustained press into one action, with a fill for the wait and a hint for a press lifted
 * too soon. The pointer handlers start and end a hold while Update advances it and fires the
 * action; held_ decides whether progress grows and whether a release earns the hint.
 */
#include "game/effects/hold_to_confirm.h"

#include <algorithm>
#include <cmath>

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
    ShowHint(0.0f);
}

void HoldToConfirm::OnPointerUp(Engine::PointerEventData& e) {
    // A swipe that started on the button (turning the album's photos) is no short tap.
    if (held_ && !e.dragging) {
        ShowHint(hintSeconds);
        hintSound.Play(transform()->position(), gameObject());
    }
    // Must follow the held_ test above; it leaves the hint alone, so the hint outlives the
    // release.
    Reset();
}

void HoldToConfirm::OnPointerExit(Engine::PointerEventData& /*e*/) {
    Reset();
}

void HoldToConfirm::Update() {
    // Counts down ahead of the held_ test, since the hint runs while nothing is held.
    if (hintLeft_ > 0.0f) ShowHint(hintLeft_ - Engine::Time::unscaledDeltaTime());
    if (!held_) return;
    // The floor of 0.01 avoids dividing by a zero holdSeconds; at 1 second, frames of 0.25 s fill
    // it in four.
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
    f->gameObject()->SetActive(progress_ > 0.0f);
}

void HoldToConfirm::ShowHint(float seconds) {
    hintLeft_ = std::max(0.0f, seconds);
    Engine::GameObject* h = hint.Get();
    if (!h) return;
    h->SetActive(hintLeft_ > 0.0f);
    // A gentle beat, twice a second, so the eye finds it.
    const float beat = 1.0f + 0.08f * std::sin(hintLeft_ * 4.0f * 3.14159265f);
    // With no time left the sine is 0, so the hint is left at scale 1.
    h->transform()->SetLocalScale({beat, beat, 1.0f});
}

ENGINE_REGISTER(HoldToConfirm) {}

}  // namespace StudioWorbel::WorbelColors
