// ButtonRepeatable (toolkit): a button with separate press, release, pointer-exit and begin-drag lists,
// that can live inside a scrolling list.
//
// Inside a drag handler (a scroll view above the button) a press waits `delay` seconds before it counts:
// a quick drag in that time belongs to the scroll view and never fires onPointerDown; holding still
// fires onPointerDown and onBeginDrag. Outside one, or with a negative delay, the press counts at once.
// `isMoveDrag` (set from code) tells a drag of the button itself from a scroll; without it every drag
// belongs to the container.
//
//     { "type": "Tools.ButtonRepeatable", "onPointerDown": [...], "onPointerUp": [...], "delay": 0.1 }
#pragma once

#include <functional>

#include "engine/core/events.h"
#include "engine/core/task.h"
#include "engine/ui/selectable.h"

namespace StudioWorbel::Tools {

class ButtonRepeatable : public Engine::Button,
                         public Engine::IBeginDragHandler,
                         public Engine::IDragHandler,
                         public Engine::IEndDragHandler {
    ENGINE_OBJECT(ButtonRepeatable, Engine::Button)
public:
    Engine::EventList onPointerDown;
    Engine::EventList onPointerUp;
    Engine::EventList onPointerExit;
    Engine::EventList onBeginDrag;
    bool hoverIsPress = false;
    bool unhoverIsRelease = false;
    float delay = 0.1f;
    std::function<bool(const Engine::PointerEventData&)> isMoveDrag;

    int PointerID = 0;
    bool pressed = false;
    bool timerDone = false;
    bool dragContainer = false;
    bool buttonDrag = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onPointerDown", onPointerDown);
        v("onPointerUp", onPointerUp);
        v("onPointerExit", onPointerExit);
        v("onBeginDrag", onBeginDrag);
        v("hoverIsPress", hoverIsPress);
        v("unhoverIsRelease", unhoverIsRelease);
        v("delay", delay);
    }

    Engine::GameObject* container() const { return _container.Get(); }

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerEnter(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;
    void OnPointerClick(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

protected:
    void OnStart() override;

private:
    Engine::Task HoldTimer(float seconds);
    void EndDrag(Engine::PointerEventData& e);
    Engine::Ref<Engine::GameObject> _container;
    Engine::TaskHandle lastTimer;
    Engine::PointerEventData _lastPress;
};

}  // namespace StudioWorbel::Tools
