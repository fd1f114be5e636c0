// HoldToConfirm: an action a child does not take by accident (deleting a photo). The button must be held
// for `holdSeconds`; meanwhile `fill` (a child image anchored to the button's bottom edge) rises to the
// top, so the wait can be seen. When it is full `onConfirm` runs, `confirmSound` plays and the fill
// empties; the finger must be lifted before the next action. Lifting or sliding off earlier empties the
// fill and does nothing. Runs on unscaled time.
//
//     { "type": "HoldToConfirm", "holdSeconds": 1, "fill": "#binFill",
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

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("holdSeconds", holdSeconds);
        v("fill", fill);
        v("onConfirm", onConfirm);
        v("confirmSound", confirmSound);
    }

    // 0 while not held, rising to 1 over holdSeconds.
    float progress() const { return progress_; }

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;
    void OnPointerExit(Engine::PointerEventData& e) override;

protected:
    void OnEnable() override { Reset(); }
    void OnDisable() override { Reset(); }
    void Update() override;

private:
    void Reset();
    void ShowFill();

    bool held_ = false;
    float progress_ = 0.0f;
};

}  // namespace StudioWorbel::WorbelColors
