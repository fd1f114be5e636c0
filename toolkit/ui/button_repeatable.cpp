/*
 * Sorts pointer events on a button into a press, a drag of the button itself or a drag meant for a
 * handler above it. A press either fires at once or starts HoldTimer, which checks on waking
 * whether a release or a drag came first. OnBeginDrag picks the owner of a drag by setting
 * buttonDrag or dragContainer. While dragContainer is set, enter, exit and click are ignored and
 * drag events are passed on, until EndDrag clears both flags.
 */
#include "toolkit/ui/button_repeatable.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"

namespace StudioWorbel::Tools {

void ButtonRepeatable::OnStart() {
    Base::OnStart();
    Engine::Transform* parent = transform()->parent();
    // The search starts at the parent because this button is a begin-drag handler too and would
    // otherwise find itself.
    _container = parent
                     ? Engine::EventSystem::GetEventHandler<Engine::IBeginDragHandler>(parent->gameObject())
                     : nullptr;
}

void ButtonRepeatable::OnPointerDown(Engine::PointerEventData& e) {
    if (!IsInteractable()) return;
    PointerID = e.pointerId;
    pressed = true;
    timerDone = false;
    Base::OnPointerDown(e);
    if (_container && delay >= 0.0f) {
        // A new press replaces a wait still running, so two timers never compete. The event is
        // copied because HoldTimer uses it after this call has returned.
        if (lastTimer.IsRunning()) StopTask(lastTimer);
        _lastPress = e;
        lastTimer = StartTask(HoldTimer(delay));
    } else {
        onPointerDown.Invoke();
    }
}

Engine::Task ButtonRepeatable::HoldTimer(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    // With a delay of 0.1, a release after 0.05 s has cleared pressed, so the wait ends here
    // without firing onPointerDown.
    if (!pressed || dragContainer || buttonDrag) co_return;
    // From here until the next press, OnBeginDrag returns early, so a completed hold can't turn
    // into a container drag.
    timerDone = true;
    onPointerDown.Invoke();
    onBeginDrag.Invoke();
    EndDrag(_lastPress);
}

void ButtonRepeatable::OnPointerUp(Engine::PointerEventData& e) {
    if (!IsInteractable()) return;
    Base::OnPointerUp(e);
    onPointerUp.Invoke();
    pressed = false;
}

void ButtonRepeatable::OnPointerEnter(Engine::PointerEventData& e) {
    if (dragContainer || !IsInteractable()) return;
    Base::OnPointerEnter(e);
    if (hoverIsPress) OnPointerDown(e);
}

void ButtonRepeatable::OnPointerExit(Engine::PointerEventData& e) {
    if (dragContainer || !IsInteractable()) return;
    Base::OnPointerExit(e);
    onPointerExit.Invoke();
    if (unhoverIsRelease) OnPointerUp(e);
}

void ButtonRepeatable::OnPointerClick(Engine::PointerEventData& e) {
    if (IsInteractable() && !dragContainer) Base::OnPointerClick(e);
}

void ButtonRepeatable::OnBeginDrag(Engine::PointerEventData& e) {
    if (!IsInteractable() || timerDone) return;
    if (isMoveDrag && isMoveDrag(e)) {
        buttonDrag = true;
        PointerID = e.pointerId;
        onBeginDrag.Invoke();
        return;
    }
    dragContainer = true;
    Engine::EventSystem::Execute<Engine::IBeginDragHandler>(
        _container.Get(), [&](Engine::IBeginDragHandler& h) { h.OnBeginDrag(e); });
}

void ButtonRepeatable::OnDrag(Engine::PointerEventData& e) {
    if (dragContainer)
        Engine::EventSystem::Execute<Engine::IDragHandler>(_container.Get(),
                                                           [&](Engine::IDragHandler& h) { h.OnDrag(e); });
}

void ButtonRepeatable::OnEndDrag(Engine::PointerEventData& e) {
    EndDrag(e);
}

void ButtonRepeatable::EndDrag(Engine::PointerEventData& e) {
    // The end is forwarded before the flag is cleared, as the flag records that the container was
    // given the begin.
    if (dragContainer)
        Engine::EventSystem::Execute<Engine::IEndDragHandler>(
            _container.Get(), [&](Engine::IEndDragHandler& h) { h.OnEndDrag(e); });
    dragContainer = false;
    buttonDrag = false;
}

ENGINE_REGISTER_AS(ButtonRepeatable, "Tools.ButtonRepeatable") {}

}  // namespace StudioWorbel::Tools
