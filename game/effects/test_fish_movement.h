// TestFishMovement: a creature wandering in the x-y plane (a fish seen from the side).
//
// It swims towards a goal `newPosition`, drawn at random in [-5, 5] x [-5, 5] at z = 0 (world
// coordinates), covering each frame the fraction speed x frame time (at most all) of the remaining way,
// and turns its head towards the goal about the -z axis at the rate rotateSpeed x frame time. Within 1 of
// the goal (measured in x-y) it picks the next one. It never leaves z = 0 except to come back to it.
// PositionChange() picks a new goal at once (animation events, event lists).
//
//     "TestFishMovement": { "speed": 1.5, "rotateSpeed": 5 }
#pragma once

#include "engine/core/component.h"
#include "engine/math/math.h"

namespace StudioWorbel::WorbelColors {

class TestFishMovement : public Engine::Component {
    ENGINE_OBJECT(TestFishMovement, Engine::Component)
public:
    float speed = 1.5f;
    float rotateSpeed = 5.0f;
    Engine::Vec3 newPosition;  // runtime: the goal

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("speed", speed);
        v("rotateSpeed", rotateSpeed);
    }

    void PositionChange();

protected:
    void OnStart() override { PositionChange(); }
    void Update() override;
};

}  // namespace StudioWorbel::WorbelColors
