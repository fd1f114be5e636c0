/*
 * Pushes the object's physics body away when it is pressed, looking the body up on each bounce.
 */
#include "game/effects/bounce_ball.h"

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/physics/rigidbody.h"

namespace StudioWorbel::WorbelColors {

void bounceBall::Bounce() {
    auto* body = GetComponent<Engine::Rigidbody>();
    if (!body) {
        Engine::Log::Warning("bounceBall on " + gameObject()->name() + ": no physics body to push");
        return;
    }
    // Both pushes use world axes, so the ball's own rotation does not matter.
    body->AddForce(Engine::Vec3::Forward * kForwardForce);
    body->AddForce(Engine::Vec3::Up * kUpForce);
}

ENGINE_REGISTER(bounceBall) {}

}  // namespace StudioWorbel::WorbelColors
