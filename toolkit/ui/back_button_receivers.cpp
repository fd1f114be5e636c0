/*
 * Receivers that decide what a back press does: hide objects or run a callback, show objects,
 * swallow the press, or drive a button. Exit pops a receiver before calling its ToResolve; the
 * ManualResolve methods here do the same work without a press, so they take the receiver off the
 * stack themselves.
 */
#include "toolkit/ui/back_button_receivers.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

void SetAllActive(const std::vector<Engine::Ref<Engine::GameObject>>& objects, bool active) {
    for (const auto& o : objects)
        if (Engine::GameObject* go = o.Get()) go->SetActive(active);
}

void RemoveFromBackStack(IBackButtonRegister* receiver) {
    // Tested first, so that once quit() is set the manager is not asked for at all.
    if (MonoSingletonBase::quit()) return;
    if (Exit* manager = Exit::Instance()) manager->UnRegister(receiver);
}

void BackButtonRegister::ToResolve() {
    // A callback replaces the hiding; the objects in toRegister are then left untouched.
    if (backCallback) {
        backCallback();
        return;
    }
    SetAllActive(toRegister, false);
}

void BackButtonRegister::ManualResolve() {
    ToResolve();
    UnRegister();
}

void BackButtonRegister::UnRegister() {
    RemoveFromBackStack(this);
}

void BackButtonReverseRegister::OnEnable() {
    Base::OnEnable();
    SetAllActive(toRegister, false);
}

void BackButtonReverseRegister::ToResolve() {
    SetAllActive(toRegister, true);
}

void BackButtonReverseRegister::ManualResolve() {
    ToResolve();
    RemoveFromBackStack(this);
}

// A back press has popped this receiver, so hiding the objects again needs a new push; otherwise
// the next press would go to the receiver below.
void BackButtonReverseRegister::Reload() {
    SetAllActive(toRegister, false);
    if (Exit* manager = Exit::Instance()) manager->Add(this);
}

void BackButtonCatcher::ToResolve() {
    // Pushing itself back after the pop keeps it catching. ResolveBackPress handles one live
    // receiver per press, so this does not loop.
    if (Exit* manager = Exit::Instance()) manager->Add(this);
}

void BackButtonCatcher::OnDisable() {
    RemoveFromBackStack(this);
}

void BackButtonThroughUI::ToResolve() {
    // Exactly as a tap would: nothing when the button cannot be pressed.
    if (Engine::Button* button = buttonExit.Get()) button->Press();
}

void BackButtonThroughUI::ManualResolve() {
    ToResolve();
    RemoveFromBackStack(this);
}

void BackButtonThroughUI::OnDisable() {
    RemoveFromBackStack(this);
}

void BackButtonThroughUI_ButtonRepeatable::ToResolve() {
    ButtonRepeatable* button = buttonExit.Get();
    if (!button) return;
    // The events are invoked directly, each chosen by its own flag; with none set the press is
    // used up without effect.
    if (callOnPointerDown) button->onPointerDown.Invoke();
    if (callOnPointerUp) button->onPointerUp.Invoke();
    if (callOnPointerExit) button->onPointerExit.Invoke();
}

void BackButtonThroughUI_ButtonRepeatable::ManualResolve() {
    ToResolve();
    RemoveFromBackStack(this);
}

void BackButtonThroughUI_ButtonRepeatable::OnDisable() {
    RemoveFromBackStack(this);
}

ENGINE_REGISTER_AS(BackButtonRegister, "Tools.BackButtonRegister") {
    type.Method("ManualResolve", &BackButtonRegister::ManualResolve);
    type.Method("UnRegister", &BackButtonRegister::UnRegister);
}
ENGINE_REGISTER(BackButtonReverseRegister) {
    type.Method("ManualResolve", &BackButtonReverseRegister::ManualResolve);
    type.Method("Reload", &BackButtonReverseRegister::Reload);
}
ENGINE_REGISTER(BackButtonCatcher) {
    type.Method("ManualResolve", &BackButtonCatcher::ManualResolve);
}
ENGINE_REGISTER(BackButtonThroughUI) {
    type.Method("ManualResolve", &BackButtonThroughUI::ManualResolve);
}
ENGINE_REGISTER(BackButtonThroughUI_ButtonRepeatable) {
    type.Method("ManualResolve", &BackButtonThroughUI_ButtonRepeatable::ManualResolve);
}

}  // namespace StudioWorbel::Tools
