// TapAnswer: a button that answers every tap at once, with a sound and a motion.
//
//     { "type": "TapAnswer", "press": { "play": { "item": "@resources/sounds/LevelSounds", "trigger":
//     "click",
//                                                 "index": 4 } },
//                            "notNow": { "play": { ... "trigger": "not_now" ... } } }
//
// On the press of a button that can act, `press` plays and the button's contents (its children: the
// coloured face and the picture) sink to `pressScale`; on the release they spring back past their size
// and settle. On the press of a button that cannot act now (not interactable: the album's arrow at the
// last photo, a locked control) the soft `notNow` sound plays instead and the contents wiggle side to side,
// so a tap is never met with silence. The motion works on the children, never on the button itself, whose
// own scale belongs to its animator (a selected colour stands out); it runs on unscaled time.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "game/shared_copy/sound/play_audio.h"

namespace StudioWorbel::WorbelColors {

// The angle of a "not now" wiggle at `t` (0 to 1) of its length: two swings of `amplitude` degrees that
// die away to rest.
float WiggleAngle(float amplitude, float t);

class TapAnswer : public Engine::Component,
                  public Engine::IPointerDownHandler,
                  public Engine::IPointerUpHandler {
    ENGINE_OBJECT(TapAnswer, Engine::Component)
public:
    PlayAudio press;
    PlayAudio notNow;
    float pressScale = 0.86f;
    float wiggleDegrees = 14.0f;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("press", press);
        v("notNow", notNow);
        v("pressScale", pressScale);
        v("wiggleDegrees", wiggleDegrees);
    }

    enum class Motion { None, Pressed, Spring, Wiggle };
    Motion motion() const { return motion_; }
    // How many presses were answered with `press`, and with `notNow` (for tests and tools).
    int answered() const { return answered_; }
    int refused() const { return refused_; }

    void OnPointerDown(Engine::PointerEventData& e) override;
    void OnPointerUp(Engine::PointerEventData& e) override;

protected:
    void Update() override;
    void OnDisable() override;

private:
    bool CanAct() const;
    void Pose(float scale, float degrees);

    Motion motion_ = Motion::None;
    float elapsed_ = 0.0f;
    int answered_ = 0;
    int refused_ = 0;
};

}  // namespace StudioWorbel::WorbelColors
