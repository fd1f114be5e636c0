// HoldToConfirm: an action a child does not take by accident (deleting a photo). The button must be held
// for `holdSeconds`; meanwhile `fill` (a child image anchored to the button's bottom edge) rises to the
// top, so the wait can be seen. When it is full `onConfirm` runs, `confirmSound` plays and the fill
// empties; the finger must be lifted before the next action. Lifting or sliding off earlier empties the
// fill and does nothing. Runs on unscaled time.
//
// A finger lifted early is a child who did not know to hold: `hint` (a picture of holding, off until
// then) shows for `hintSeconds`, beating gently, and `hintSound` plays, so the short tap gets an answer
// that says what to do. The next press hides the hint.
//
//     { "type": "HoldToConfirm", "holdSeconds": 1, "fill": "#binFill", "hint": "#binHint",
//       "onConfirm": [ { "target": "#album", "component": "Galerie", "method": "RemoveImage" } ] }
#pragma once

#include "engine/core/component.h"
#include "engine/core/events.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/shared_copy/sound/play_audio.h"

namespace StudioWorbel::WorbelColors {

class HoldToConfirm : public Engine::Component,
                      public Engine::IPointerDownHandler,
                      public Engine::IPointerUpHandler,
                      public Engine::IPointerExitHandler {
    ENGINE_OBJECT(HoldToConfirm, Engine::Component)
public:
    float holdSeconds = 1.0f;
    Engine::Ref<Engine::RectTransform> fill;
    Engine::EventList onConfirm;
    PlayAudio confirmSound;
    Engine::Ref<Engine::GameObject> hint;
    float hintSeconds = 1.6f;
    PlayAudio hintSound;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("holdSeconds", holdSeconds);
        v("fill", fill);
        v("onConfirm", onConfirm);
        v("confirmSound", confirmSound);
        v("hint", hint);
        v("hintSeconds", hintSeconds);
        v("hintSound", hintSound);
    }

    // 0 while not held, rising to 1 over holdSeconds.
    float progress() const { return progress_; }
    // Whether the "hold it" hint shows now.
    bool hinting() const { return hintLeft_ > 0.0f; }

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;

protected:
    void OnEnable() override { Reset(); }
    void OnDisable() override {
        Reset();
        ShowHint(0.0f);
    }
    void Update() override;

private:
    void Reset();
    void ShowFill();
    void ShowHint(float seconds);

    bool held_ = false;
    float progress_ = 0.0f;
    float hintLeft_ = 0.0f;
};

}  // namespace StudioWorbel::WorbelColors
