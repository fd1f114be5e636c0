// Selectables: UI controls that react to the pointer (buttons, sliders).
//
// Selectable tints its targetGraphic (by default the Graphic on its own object) by state: normal,
// highlighted (pointer over it), pressed, disabled. A control that is not interactable, or sits under a
// CanvasGroup that is not interactable, ignores input and shows disabledColor.
//
// Button: a click is a release over the button that took the press. onClick runs the designer's calls
// and then the code listeners:
//     button->onClick.AddListener([this] { Play(); });
// Its handlers are virtual so that buttons with more behaviour derive from it.
//
// RepeatableButton: a button with onPointerDown and onPointerUp lists; leaving the button also counts as
// a release (onPointerUp), and with hoverIsPress entering it counts as a press. Ordinary clicks still
// work.
#pragma once

#include "engine/core/events.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace Engine {

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    ENGINE_OBJECT(Selectable, Component)
public:
    Ref<Graphic> targetGraphic;
    Rgba normalColor = Rgba::White;
    Rgba highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Rgba pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Rgba disabledColor{0.784f, 0.784f, 0.784f, 0.5f};

    Selectable() { SetWantsUpdates(false); }

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    // Interactable, enabled, and not under a non-interactable CanvasGroup.
    bool IsInteractable() const;
    bool isPointerInside() const { return pointerInside_; }
    bool isPointerDown() const { return pointerDown_; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("interactable", interactable_);
        v("targetGraphic", targetGraphic);
        v("normalColor", normalColor);
        v("highlightedColor", highlightedColor);
        v("pressedColor", pressedColor);
        v("disabledColor", disabledColor);
    }

protected:
    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void RefreshTint();

private:
    bool interactable_ = true;
    bool pointerInside_ = false;
    bool pointerDown_ = false;
};

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_OBJECT(Button, Selectable)
public:
    EventList onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code, as a pointer would (nothing when not interactable).
    void Press();

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onClick", onClick);
    }
};

class RepeatableButton : public Button {
    ENGINE_OBJECT(RepeatableButton, Button)
public:
    EventList onPointerDown;
    EventList onPointerUp;
    bool hoverIsPress = false;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("onPointerDown", onPointerDown);
        v("onPointerUp", onPointerUp);
        v("hoverIsPress", hoverIsPress);
    }

private:
    bool held_ = false;
};

}  // namespace Engine
