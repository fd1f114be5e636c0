/*
 * Eases an object towards a random goal and turns it to face that goal; Update draws a new goal
 * through PositionChange before it moves, so the same frame already heads for it.
 */
#include "game/effects/test_fish_movement.h"

#include <cmath>

#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/math/random.h"

namespace StudioWorbel::WorbelColors {

namespace {
constexpr float kGoalRange = 5.0f;
constexpr float kReachedDistance = 1.0f;
constexpr float kDegreesPerRadian = 57.29578f;
}  // namespace

void TestFishMovement::PositionChange() {
    newPosition = {Engine::Random::Range(-kGoalRange, kGoalRange),
                   Engine::Random::Range(-kGoalRange, kGoalRange), 0.0f};
}

void TestFishMovement::Update() {
    Engine::Transform* t = transform();
    const float dt = Engine::Time::deltaTime();
    Engine::Vec3 position = t->position();
    const float dx = newPosition.x - position.x;
    const float dy = newPosition.y - position.y;
    if (std::sqrt(dx * dx + dy * dy) < kReachedDistance) PositionChange();

    // The clamp keeps a long frame from overshooting the goal: at speed 1.5 a 0.02 s frame covers
    // 0.03 of the remaining way, a 1 s frame all of it.
    const float step = Engine::Mathf::Clamp01(speed * dt);
    position = position + (newPosition - position) * step;
    t->SetPosition(position);

    // With x passed before y the angle is 0 for a goal straight up and 90 for one to the right,
    // which about -z turns +y onto +x.
    const float angle =
        std::atan2(newPosition.x - position.x, newPosition.y - position.y) * kDegreesPerRadian;
    const Engine::Quat wanted = Engine::Quat::AngleAxis(angle, {0.0f, 0.0f, -1.0f});
    t->SetRotation(Engine::Quat::Slerp(t->rotation(), wanted, rotateSpeed * dt));
}

ENGINE_REGISTER(TestFishMovement) {
    type.Method("PositionChange", &TestFishMovement::PositionChange);
}

}  // namespace StudioWorbel::WorbelColors
