// bounceBall: a ball that jumps away when a pointer goes down on it.
//
// On a press delivered by the touch event manager (the ball's collider under the finger) or a UI pointer
// down, its physics body gets a force of 1000 along world forward and 300 along world up (one frame's
// worth: ForceMode::Force). Without a physics body nothing happens (logged).
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_system.h"
#include "game/shared_copy/touch/touchable.h"

namespace StudioWorbel::WorbelColors {

class bounceBall : public Engine::Component, public ITouchable, public Engine::IPointerDownHandler {
    ENGINE_OBJECT(bounceBall, Engine::Component)
public:
    static constexpr float kForwardForce = 1000.0f;
    static constexpr float kUpForce = 300.0f;

    // Touch contract: presses reach it while it is enabled on an active object.
    int IdInterraction() const override { return 0; }
    bool Enabled() const override { return touchable_ && isActiveAndEnabled(); }
    void Enabled(bool value) override { touchable_ = value; }
    void OnPress(const PointerData&) override { Bounce(); }
    void OnPointerDown(Engine::PointerEventData&) override { Bounce(); }

    void Bounce();

protected:
    void OnCreate() override { SetWantsUpdates(false); }

private:
    bool touchable_ = true;
};

}  // namespace StudioWorbel::WorbelColors
