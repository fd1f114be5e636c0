/*
 * Launches a ball and answers its contacts. Eject() must come first, since it looks up the
 * feedback component that the contact code plays through; without one, contacts stay silent but
 * Hit() is still called. OnCollisionEnter() splits contacts into reacting and plain ones, each
 * with its own limit: `done` with onlyOnce, and plainHits against plainAnswers.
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
    // Turned before the torque is applied, because up() below is read from the new rotation; this
    // makes the spin axis random as well.
    transform()->SetRotation(Engine::Random::RotationUniform());
    if (TouchCovfefe* feedback = cofee.Get()) Feedback::PlaySounds(*feedback, ejectEffect, gameObject());
    auto* body = GetComponent<Engine::Rigidbody>();
    if (!body) return;
    body->AddTorque(transform()->up() * torque * Engine::Random::Value());
    // Normalizing makes only the heading count: with force 8, a direction of (0, 0, 5) gives an
    // impulse of (0, 0, 8).
    body->AddForce(direction.Normalized() * force, Engine::ForceMode::Impulse);
}

void PushPaper::OnCollisionEnter(const Engine::Collision& collision) {
    if (!collision.collider) return;
    Engine::GameObject* root = collision.collider->transform()->root()->gameObject();
    auto* target = root->GetComponent<IReactions>();
    if (!target) {
        AnswerPlainHit(collision);
        return;
    }
    // Further reacting hits are dropped entirely here; they do not fall back to the plain answer.
    if (onlyOnce && done) return;
    done = true;
    target->Hit();
    TouchCovfefe* feedback = cofee.Get();
    if (!feedback) return;
    Feedback::PlaySounds(*feedback, audioEffect, root);
    const Engine::Vec3 at =
        collision.contacts.empty() ? root->transform()->position() : collision.contacts.front().point;
    Feedback::SpawnParticles(*feedback, particleEffect, root, at);
}

void PushPaper::AnswerPlainHit(const Engine::Collision& collision) {
    TouchCovfefe* feedback = cofee.Get();
    // With plainAnswers at 2 the third plain contact is silent, and 0 turns these answers off.
    if (!feedback || plainHits >= plainAnswers) return;
    ++plainHits;
    Feedback::PlaySounds(*feedback, plainEffect, gameObject());
    const Engine::Vec3 at =
        collision.contacts.empty() ? transform()->position() : collision.contacts.front().point;
    Feedback::SpawnParticles(*feedback, plainParticle, nullptr,
                             at);  // in the world: a plain hit owns nothing
}

ENGINE_REGISTER(PushPaper) {}

}  // namespace StudioWorbel::WorbelColors
