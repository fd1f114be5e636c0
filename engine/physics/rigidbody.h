// Rigidbody: makes its object move under gravity, forces and contacts, in fixed physics steps.
//
// The body takes its shape from the first collider on its own object (without one it still falls, but
// touches nothing). A dynamic body writes its pose back to the transform after every step; setting the
// transform teleports it. A kinematic body follows its transform and pushes dynamic bodies aside.
//
//   auto* rb = ball->AddComponent<Rigidbody>();
//   rb->AddTorque(ball->transform()->up() * 2.0f, ForceMode::Impulse);
//   rb->AddForce(direction * force, ForceMode::Impulse);
//
// Forces and impulses are gathered and applied at the next physics step: Force and Acceleration act over
// that one step (mass-scaled and not), Impulse and VelocityChange change the velocity at once at its start.
// `drag` slows the body by that fraction of its speed per second, roughly. Field changes apply at the next
// step.
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace Engine {

enum class ForceMode { Force, Impulse, VelocityChange, Acceleration };

namespace PhysicsDetail {
struct Dynamics;  // the body's entry in the world (internal)
}

class Rigidbody : public Component {
    ENGINE_OBJECT(Rigidbody, Component)
public:
    Rigidbody();
    ~Rigidbody() override;

    float mass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool useGravity = true;
    bool isKinematic = false;

    Vec3 velocity() const;
    void SetVelocity(const Vec3& v);
    Vec3 angularVelocity() const;  // radians per second, world axes
    void SetAngularVelocity(const Vec3& w);

    void AddForce(const Vec3& force, ForceMode mode = ForceMode::Force);
    void AddTorque(const Vec3& torque, ForceMode mode = ForceMode::Force);

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("mass", mass);
        v("drag", drag);
        v("angularDrag", angularDrag);
        v("useGravity", useGravity);
        v("isKinematic", isKinematic);
    }

    // ---- for the physics module ----
    struct Pending {
        Vec3 force, acceleration, impulse, velocityChange;
        Vec3 torque, angularAcceleration, angularImpulse, angularVelocityChange;
        bool hasVelocity = false, hasAngularVelocity = false;
        Vec3 velocity, angularVelocity;  // explicit sets, applied before the changes above
    };
    Pending& pending() { return pending_; }
    PhysicsDetail::Dynamics* dynamics() const { return dynamics_; }
    void AttachDynamics(PhysicsDetail::Dynamics* d) { dynamics_ = d; }

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    Pending pending_;
    PhysicsDetail::Dynamics* dynamics_ = nullptr;
};

}  // namespace Engine
