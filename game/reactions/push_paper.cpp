/*
 * Launches the thrown ball and turns its contacts into hits. Eject comes first, as it finds the
 * feedback component that OnCollisionEnter plays through.
 */
#include "game/reactions/push_paper.h"

#include "engine/core/reflect.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "game/reactions/feedback.h"
#include "game/reactions/i_reactions.h"
#include "game/shared_copy/touch_feedback/touch_covfefe.h"

namespace StudioWorbel::WorbelColors {

void PushPaper::Eject(Engine::Vec3 direction) {
    cofee = GetComponent<TouchCovfefe>();
    transform()->SetRotation(Engine::Random::RotationUniform());
    auto* body = GetComponent<Engine::Rigidbody>();
    if (!body) return;
    // The rotation set above makes this axis random as well.
    body->AddTorque(transform()->up() * torque * Engine::Random::Value());
    // Normalizing leaves the strength to `force` alone: direction (0, 0, 5) with force 8 gives the
    // impulse (0, 0, 8).
    body->AddForce(direction.Normalized() * force, Engine::ForceMode::Impulse);
}

void PushPaper::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.collider) return;
    Engine::GameObject* root = collision.collider->transform()->root()->gameObject();
    auto* target = root->GetComponent<IReactions>();
    // `done` is set only past this test, so touching plain ground first does not use up the single
    // hit.
    if (!target || (onlyOnce && done)) return;
    done = true;
    target->Hit();
    TouchCovfefe* feedback = cofee.Get();
    if (!feedback) return;
    Feedback::PlaySounds(*feedback, audioEffect, root);
    const Engine::Vec3 at =
        collision.contacts.empty() ? root->transform()->position() : collision.contacts.front().point;
    Feedback::SpawnParticles(*feedback, particleEffect, root, at);
}

ENGINE_REGISTER(PushPaper) {}

}  // namespace StudioWorbel::WorbelColors
