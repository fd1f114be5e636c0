// Small helpers for components whose button leads to an adult action.
//
//     HookOwnButton(this, "No Button Component to launch.", [ref] { ... });   // false (and logged) without
//     one AskParentsThen(this, &LaunchLink::ControlResult);   // the check's answer, if `this` still lives
#pragma once

#include <functional>

#include "engine/core/component.h"
#include "toolkit/popup/parental_check_manager.h"

namespace StudioWorbel::Tools {

// Adds `click` to the clicks of the button on the component's own object; logs `missing` as an error
// when there is none.
bool HookOwnButton(Engine::Component* self, const char* missing, std::function<void()> click);

// Asks the parental check and hands its answer to `then` on `self`, unless `self` is gone by then. A
// request made while a check runs is dropped by the check.
template <class T>
void AskParentsThen(T* self, void (T::*then)(bool)) {
    ParentalCheckManager* check = ParentalCheckManager::Instance();
    if (!check) return;
    Engine::Ref<T> ref(self);
    check->NewControl([ref, then](bool pass) {
        if (T* live = ref.Get()) (live->*then)(pass);
    });
}

// The same for a component's own OnClick: `self->OnClick()` when the button is clicked, while it lives.
template <class T>
bool HookOwnButton(T* self, const char* missing) {
    Engine::Ref<T> ref(self);
    return HookOwnButton(static_cast<Engine::Component*>(self), missing, [ref] {
        if (T* live = ref.Get()) live->OnClick();
    });
}

}  // namespace StudioWorbel::Tools
