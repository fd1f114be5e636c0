// Animation launchers: small components that start an object's animation when something calls them.
//
// - AnimationLauncher.StartAnimation() plays its animation reference `toTrigger` (GameActions).
// - LaunchAnim sets the trigger `trigger` on its own object's animator when a pointer goes down on the
//   object: a press delivered by the touch event manager (3D objects with a collider) or a UI pointer
//   down (UI objects).
// - animChildLancher.StartChildAnimation() sets the trigger `trigger` on the animator `anim`.
// - enableAnimator.enableAnim() enables the animator `anim`.
// - RandomTimeAnimation restarts its own animator's current state (layer 0) at a random normalised time
//   in [0, 1] before its first frame, so copies of one object do not move in step.
// Missing animators are skipped quietly: designers leave launchers on objects whose animation is optional.
//
//     "AnimationLauncher": { "toTrigger": { "item": "#door", "trigger": "Open", "type": 9 } }
//     "LaunchAnim": { "trigger": "Jump" }
//     "animChildLancher": { "anim": "#wheel", "trigger": "Spin" }
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "game/shared_copy/data_records.h"
#include "game/shared_copy/touch/touchable.h"

namespace StudioWorbel::WorbelColors {

class AnimationLauncher : public Engine::Component {
    ENGINE_OBJECT(AnimationLauncher, Engine::Component)
public:
    DataEnum_Animation toTrigger;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("toTrigger", toTrigger);
    }

    void StartAnimation();

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

class LaunchAnim : public Engine::Component, public ITouchable, public Engine::IPointerDownHandler {
    ENGINE_OBJECT(LaunchAnim, Engine::Component)
public:
    std::string trigger;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("trigger", trigger);
    }

    // Touch contract: presses reach it while it is enabled on an active object.
    int IdInterraction() const override { return 0; }
    bool Enabled() const override { return touchable_ && isActiveAndEnabled(); }
    void Enabled(bool value) override { touchable_ = value; }
    void OnPress(const PointerData&) override { Launch(); }
    void OnPointerDown(Engine::PointerEventData&) override { Launch(); }

protected:
    void OnCreate() override;

private:
    void Launch();
    Engine::Ref<Engine::Animator> anim_;
    bool touchable_ = true;
};

class animChildLancher : public Engine::Component {
    ENGINE_OBJECT(animChildLancher, Engine::Component)
public:
    Engine::Ref<Engine::Animator> anim;
    std::string trigger;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("anim", anim);
        v("trigger", trigger);
    }

    void StartChildAnimation();

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

class enableAnimator : public Engine::Component {
    ENGINE_OBJECT(enableAnimator, Engine::Component)
public:
    Engine::Ref<Engine::Animator> anim;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("anim", anim);
    }

    void enableAnim();

protected:
    void OnCreate() override { SetWantsUpdates(false); }
};

class RandomTimeAnimation : public Engine::Component {
    ENGINE_OBJECT(RandomTimeAnimation, Engine::Component)

protected:
    void OnCreate() override { SetWantsUpdates(false); }
    void OnStart() override;
};

}  // namespace StudioWorbel::WorbelColors
