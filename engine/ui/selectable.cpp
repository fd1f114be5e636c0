/*
 * Turns pointer events into hover and press flags, colours the target graphic to match, and runs
 * the click, press and release lists of the buttons. Each handler of Selectable changes its flag
 * first and then calls RefreshTint, which works out the colour from the flags and IsInteractable.
 * RepeatableButton calls the inherited handler before its own work, so the tint is updated before
 * its listeners run.
 */
#include "engine/ui/selectable.h"

#include "engine/core/reflect.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"

namespace Engine {

ENGINE_REGISTER(Selectable) {
    type.Method("SetInteractable", &Selectable::SetInteractable);
}
ENGINE_REGISTER(Button) {
    type.Method("Press", &Button::Press);
}
ENGINE_REGISTER(RepeatableButton) {}

void Selectable::OnCreate() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
    RefreshTint();
}

void Selectable::OnDisable() {
    // Cleared so that the control does not come back highlighted or pressed when it is enabled
    // again.
    pointerInside_ = pointerDown_ = false;
    RefreshTint();
}

void Selectable::SetInteractable(bool value) {
    interactable_ = value;
    // Only the press ends; pointerInside_ stays, so the highlight can return once the control is
    // interactable again.
    if (!value) pointerDown_ = false;
    RefreshTint();
}

bool Selectable::IsInteractable() const {
    return interactable_ && isActiveAndEnabled() && CanvasGroup::InteractableOf(this);
}

void Selectable::RefreshTint() {
    Graphic* g = targetGraphic.Get();
    if (!g || g == nullptr) return;
    if (!IsInteractable())
        g->color = disabledColor;
    else if (pointerDown_)
        g->color = pressedColor;
    else if (pointerInside_)
        g->color = highlightedColor;
    else
        g->color = normalColor;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left || !IsInteractable()) return;
    pointerDown_ = true;
    RefreshTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pointerDown_ = false;
    RefreshTint();
}

void Selectable::OnPointerEnter(PointerEventData&) {
    pointerInside_ = true;
    RefreshTint();
}

void Selectable::OnPointerExit(PointerEventData&) {
    pointerInside_ = false;
    RefreshTint();
}

void Button::OnPointerClick(PointerEventData& e) {
    if (e.button != PointerEventData::InputButton::Left) return;
    Press();
}

void Button::Press() {
    if (!IsInteractable()) return;
    onClick.Invoke();
}

void RepeatableButton::OnPointerDown(PointerEventData& e) {
    Button::OnPointerDown(e);
    // With hoverIsPress, entering and then pressing would count twice; held_ lets onPointerDown
    // run once.
    if (!IsInteractable() || held_) return;
    held_ = true;
    onPointerDown.Invoke();
}

void RepeatableButton::OnPointerUp(PointerEventData& e) {
    Button::OnPointerUp(e);
    // Leaving and then letting go reports one release, as the first call clears held_.
    if (!held_) return;
    held_ = false;
    onPointerUp.Invoke();
}

void RepeatableButton::OnPointerEnter(PointerEventData& e) {
    Button::OnPointerEnter(e);
    if (hoverIsPress) OnPointerDown(e);
}

void RepeatableButton::OnPointerExit(PointerEventData& e) {
    Button::OnPointerExit(e);
    OnPointerUp(e);
}

}  // namespace Engine
