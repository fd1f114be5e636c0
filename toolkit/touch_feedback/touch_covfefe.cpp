/*
 * Plays short damped motions on a transform's z rotation, scale or local position, measured from
 * the pose captured in OnCreate. StartCase finds the handle slot for the effect's kind, stops the
 * task in it and gives CoroutineHolder a new Motion. Each frame Motion adds the frame time and
 * calls Apply, which turns elapsed seconds into a fraction and writes the pose from one of two
 * curves. Bounce starts at the peak and decays, while FullControle starts and ends at rest.
 */
#include "toolkit/touch_feedback/touch_covfefe.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "toolkit/misc/coroutine_holder.h"

namespace StudioWorbel::Tools {

namespace {
constexpr float TWO_PI = 6.2831853f;

// Starts at 1, so a bounce jumps to its peak at once. With n = 2 and u = 0.2 it is 2.7^-1 *
// cos(0.8), about 0.26. At u = 1 a remainder below 0.01 is left, which is why Apply has a separate
// end pose.
float BounceCurve(float u, int n) {
    return std::pow(2.7f, -u / 0.2f) * std::cos(10.0f * static_cast<float>(n) * u * u);
}
// Is 0 at both ends, and its swing shrinks linearly. With n = 2 and u = 0.125 it is 0.875 * sin(pi
// / 2) = 0.875.
float OscillationCurve(float u, int n) {
    return (1.0f - u) * std::sin(TWO_PI * u * static_cast<float>(n));
}
}  // namespace

// Here time is the elapsed fraction from 0 to 1, not seconds.
float TouchCovfefe::Bounce(float from, float to, float time, int mouvements) {
    return from + (to - from) * BounceCurve(time, mouvements);
}
void TouchCovfefe::Bounce(const Engine::Vec3& from, const Engine::Vec3& to, float time, int mouvements,
                          Engine::Vec3& result) {
    const float b = BounceCurve(time, mouvements);
    result.x = from.x + (to.x - from.x) * b;
    result.y = from.y + (to.y - from.y) * b;
    result.z = from.z + (to.z - from.z) * b;
}
float TouchCovfefe::FullControle(float from, float to, float time, int movements) {
    return from + (to - from) * OscillationCurve(time, movements);
}
void TouchCovfefe::FullControle(const Engine::Vec3& from, const Engine::Vec3& to, float time, int movements,
                                Engine::Vec3& result) {
    const float o = OscillationCurve(time, movements);
    result.x = from.x + (to.x - from.x) * o;
    result.y = from.y + (to.y - from.y) * o;
    result.z = from.z + (to.z - from.z) * o;
}

void TouchCovfefe::OnCreate() {
    _initialOrientation = transform()->eulerAngles().z;
    _initialScale = transform()->localScale();
    _initialPosition = transform()->localPosition();
    _rotation = _scale = _translation = {};
    if (startOnAwake)
        for (const Data& data : effects) StartCase(data);
}

void TouchCovfefe::OnEnable() {
    ClampEnd();
}

void TouchCovfefe::Stop() {
    transform()->SetRotation(Engine::Quat::Euler(0.0f, 0.0f, _initialOrientation));
    transform()->SetLocalScale(_initialScale);
    transform()->SetLocalPosition(_initialPosition);
}

void TouchCovfefe::ClampEnd() {
    if (enabled()) Stop();
}

// Null for a number outside the enum, which effect data can hold; StartCase relies on this to
// refuse it.
Engine::TaskHandle* TouchCovfefe::Slot(EMovement movement) {
    switch (movement) {
        case EMovement::rotation:
            return &_rotation;
        case EMovement::scale:
            return &_scale;
        case EMovement::translation:
            return &_translation;
    }
    return nullptr;
}

void TouchCovfefe::StartCase(int caseID) {
    if (caseID < 0 || caseID >= static_cast<int>(effects.size())) {
        Engine::Log::Error("TouchCovfefe : no effect " + std::to_string(caseID));
        return;
    }
    StartCase(effects[static_cast<size_t>(caseID)]);
}

// The new motion is measured from the captured pose, not the current one, so quick repeats do not
// add up.
void TouchCovfefe::StartCase(const Data& data) {
    Engine::TaskHandle* slot = Slot(data.movement);
    if (!slot) {
        Engine::Log::Error("TouchCovfefe : no movement " + std::to_string(static_cast<int>(data.movement)));
        return;
    }
    if (*slot) StopTask(*slot);  // the scheduler stops a task by its handle, whoever hosts it
    *slot = CoroutineHolder::HoldCoroutine(Motion(data));
}

// Takes data by value because the coroutine outlives the StartCase call, and effects may change
// meanwhile.
Engine::Task TouchCovfefe::Motion(Data data) {
    // Hosted by the holder, not by this component: stop once the component is gone.
    Engine::Ref<TouchCovfefe> self(this);
    float t = 0.0f;
    while (true) {
        t += Engine::Time::deltaTime();
        Apply(data, t);
        co_await wait;
        // Tested before the loop can reach Apply again, which uses members; t and data live in the
        // coroutine's own frame.
        if (!self || t >= data.time) co_return;
    }
}

void TouchCovfefe::Apply(const Data& data, float t) {
    Engine::Transform* tr = transform();
    // A time of 0 or less counts as over, which also keeps it out of the division below.
    const bool over = t > data.time || data.time <= 0.0f;
    const float u = over ? 1.0f : t / data.time;
    switch (data.movement) {
        case EMovement::rotation:
            tr->SetRotation(
                Engine::Quat::Euler(0.0f, 0.0f,
                                    over ? _initialOrientation
                                         : Bounce(_initialOrientation, data.valueMaxF, u, data.movementQt)));
            break;
        case EMovement::scale:
            if (over) {
                tr->SetLocalScale(_initialScale);
                break;
            }
            FullControle(_initialScale,
                         {_initialScale.x * data.valueMax.x, _initialScale.y * data.valueMax.y, 0.0f}, u,
                         data.movementQt, _computed);
            // Replaces the z computed towards 0, so the pulse stays in x and y.
            _computed.z = _initialScale.z;
            tr->SetLocalScale(_computed);
            break;
        case EMovement::translation:
            if (over) {
                tr->SetLocalPosition(_initialPosition);
                break;
            }
            Bounce(_initialPosition, {data.valueMax.x, data.valueMax.y, 0.0f}, u, data.movementQt, _computed);
            tr->SetLocalPosition(_computed);
            break;
    }
}

ENGINE_REGISTER_AS(TouchCovfefe, "Tools.TouchCovfefe") {
    type.Method("StartCase", static_cast<void (TouchCovfefe::*)(int)>(&TouchCovfefe::StartCase));
    type.Method("Stop", &TouchCovfefe::Stop);
    type.Method("ClampEnd", &TouchCovfefe::ClampEnd);
}

}  // namespace StudioWorbel::Tools
