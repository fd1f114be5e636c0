// Collision callbacks.
//
// When two colliders start touching during a physics step (at least one of them on a dynamic body), every
// component implementing ICollisionHandler on either collider's object receives OnCollisionEnter, after the
// step, with the other collider in `collider`. A pair that separates and touches again reports again.
// Triggers produce no collision callbacks.
//
//   class Ball : public Component, public ICollisionHandler {
//       void OnCollisionEnter(const Collision& c) override { Splash(c.contacts[0].point); }
//   };
#pragma once

#include <vector>

#include "engine/math/math.h"

namespace Engine {

class Collider;
class GameObject;
class Rigidbody;

struct ContactPoint {
    Vec3 point;               // world space, on the surface between the two
    Vec3 normal;              // from the other collider towards this one
    float separation = 0.0f;  // negative while penetrating
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

struct Collision {
    Collider* collider = nullptr;        // the other collider
    GameObject* gameObject = nullptr;    // its object
    Rigidbody* rigidbody = nullptr;      // its body, if any
    std::vector<ContactPoint> contacts;  // at least one
    Vec3 relativeVelocity;               // of the other relative to this one, at the step
};

class ICollisionHandler {
public:
    virtual ~ICollisionHandler() = default;
    virtual void OnCollisionEnter(const Collision& collision) = 0;
};

}  // namespace Engine
