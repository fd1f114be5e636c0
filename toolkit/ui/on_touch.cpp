/*
 * Listens for releases from a press until the next release or cancel, then checks the pointer
 * before firing.
 */
#include "toolkit/ui/on_touch.h"

#include "engine/core/reflect.h"

namespace StudioWorbel::Tools {

void OnTouch::OnCreate() {
    // Bound once, so that Remove is given the same handler that Add received.
    _cachedReleaseAction = TouchEventManager::Handler::Bind(this, &OnTouch::Released);
}

void OnTouch::OnPress(const PointerData& pe) {
    _idInterraction = pe.idPointer;
    if (TouchEventManager* touch = TouchEventManager::Instance()) touch->OnRelease.Add(_cachedReleaseAction);
    for (Selector& s : onPress) s.Fire();
}

void OnTouch::Released(const PointerData& pe) {
    // Unsubscribes before the checks below, so a cancel ends the press too.
    if (TouchEventManager* touch = TouchEventManager::Instance())
        touch->OnRelease.Remove(_cachedReleaseAction);
    if (pe.type == PointerData::TypeEvent::Cancel || pe.idPointer != _idInterraction) return;
    for (Selector& s : onRelease) s.Fire();
}

ENGINE_REGISTER(OnTouch) {}

}  // namespace StudioWorbel::Tools
