/*
 * Keeps a Rigidbody's entry in the physics world in step with its enabled state, and collects
 * velocity changes and forces until the world takes them. Enabling obtains the entry, disabling or
 * destroying gives it back, and the setters write to `pending_` without touching Bullet.
 */
#include "engine/physics/rigidbody.h"

#include "engine/core/reflect.h"
#include "engine/physics/internal/world.h"

namespace Engine {

ENGINE_REGISTER(Rigidbody) {}

Rigidbody::Rigidbody() {
    SetWantsUpdates(false);
}

Rigidbody::~Rigidbody() {
    // The world may already be gone at shutdown, in which case there is nothing to give the entry
    // back to.
    if (dynamics_)
        if (auto* w = PhysicsDetail::World::Current()) w->RemoveRigidbody(dynamics_);
    dynamics_ = nullptr;
}

void Rigidbody::OnEnable() {
    if (dynamics_) return;
    if (auto* w = PhysicsDetail::World::Current()) dynamics_ = w->AddRigidbody(this);
}

void Rigidbody::OnDisable() {
    if (!dynamics_) return;
    if (auto* w = PhysicsDetail::World::Current()) w->RemoveRigidbody(dynamics_);
    dynamics_ = nullptr;
}

void Rigidbody::OnDestroy() {
    OnDisable();
}

Vec3 Rigidbody::velocity() const {
    // A velocity set but not yet applied wins over Bullet's, so a caller reads back what it has
    // just set. Forces still waiting do not show here.
    if (pending_.hasVelocity || !dynamics_) return pending_.velocity;
    return PhysicsDetail::FromBt(dynamics_->body->getLinearVelocity());
}

void Rigidbody::SetVelocity(const Vec3& v) {
    pending_.hasVelocity = true;
    pending_.velocity = v;
}

Vec3 Rigidbody::angularVelocity() const {
    if (pending_.hasAngularVelocity || !dynamics_) return pending_.angularVelocity;
    return PhysicsDetail::FromBt(dynamics_->body->getAngularVelocity());
}

void Rigidbody::SetAngularVelocity(const Vec3& w) {
    pending_.hasAngularVelocity = true;
    pending_.angularVelocity = w;
}

void Rigidbody::AddForce(const Vec3& f, ForceMode mode) {
    // Calls add up within each mode: impulses of (1, 0, 0) and (2, 0, 0) wait as (3, 0, 0).
    // SetVelocity, by contrast, keeps only the last value.
    switch (mode) {
        case ForceMode::Force:
            pending_.force += f;
            break;
        case ForceMode::Acceleration:
            pending_.acceleration += f;
            break;
        case ForceMode::Impulse:
            pending_.impulse += f;
            break;
        case ForceMode::VelocityChange:
            pending_.velocityChange += f;
            break;
    }
}

void Rigidbody::AddTorque(const Vec3& t, ForceMode mode) {
    switch (mode) {
        case ForceMode::Force:
            pending_.torque += t;
            break;
        case ForceMode::Acceleration:
            pending_.angularAcceleration += t;
            break;
        case ForceMode::Impulse:
            pending_.angularImpulse += t;
            break;
        case ForceMode::VelocityChange:
            pending_.angularVelocityChange += t;
            break;
    }
}

}  // namespace Engine
