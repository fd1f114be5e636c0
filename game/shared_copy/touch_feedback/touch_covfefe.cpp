/*
 * Plays short feedback on an object: wobbles of rotation, scale or position, sounds, and particle
 * clones with a limited life. The pose is recorded at creation, and both the motions and the reset
 * compute from that record, not from the current transform. A motion request goes through
 * StartCase, which keeps one task per kind of movement, to Motion, which advances time and has
 * Apply write the property each frame. Requests by index are range-checked first, so a bad index
 * logs an error and changes nothing.
 */
#include "game/shared_copy/touch_feedback/touch_covfefe.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"
#include "engine/core/reflect.h"
#include "engine/core/time.h"
#include "game/shared_copy/coroutine_holder.h"

namespace StudioWorbel::WorbelColors {

namespace {
constexpr float TWO_PI = 6.2831853f;

// The factor is 1 at u = 0, so a motion starts at its peak instead of easing towards it. At u = 1
// the decay is 2.7^-5, about 0.007, not zero; Apply therefore writes the exact initial value once
// the time is exceeded.
float BounceCurve(float u, int n) {
    return std::pow(2.7f, -u / 0.2f) * std::cos(10.0f * static_cast<float>(n) * u * u);
}
float OscillationCurve(float u, int n) {
    return (1.0f - u) * std::sin(TWO_PI * u * static_cast<float>(n));
}

// Callers must return on false. The negative test comes first because they then cast the index to
// size_t, where -1 would become a huge value.
template <class List>
bool InRange(const List& list, int index, const char* what) {
    if (index >= 0 && index < static_cast<int>(list.size())) return true;
    Engine::Log::Error(std::string("TouchCovfefe : no ") + what + " " + std::to_string(index));
    return false;
}
}  // namespace

float TouchCovfefe::Bounce(float from, float to, float time, int mouvements) {
    return from + (to - from) * BounceCurve(time, mouvements);
}
Engine::Vec3 TouchCovfefe::Bounce(Engine::Vec3 from, Engine::Vec3 to, float time, int mouvements) {
    return from + (to - from) * BounceCurve(time, mouvements);
}
float TouchCovfefe::FullControle(float from, float to, float time, int movements) {
    return from + (to - from) * OscillationCurve(time, movements);
}
Engine::Vec3 TouchCovfefe::FullControle(Engine::Vec3 from, Engine::Vec3 to, float time, int movements) {
    return from + (to - from) * OscillationCurve(time, movements);
}

// The pose must be read before any effect starts, since Apply computes from it. With startOnAwake,
// effects of the same kind replace each other, so the last one in the list is the one that runs
// on.
void TouchCovfefe::OnCreate() {
    // Orientation is taken in world space, scale and position in local space; Stop and Apply must
    // keep using the matching setters.
    _initialOrientation = transform()->eulerAngles();
    _initialScale = transform()->localScale();
    _initialPosition = transform()->localPosition();
    _motions = {};
    if (startOnAwake)
        for (const Data& data : effects) StartCase(data);
}

void TouchCovfefe::OnEnable() {
    ClampEnd();
}

void TouchCovfefe::Stop() {
    transform()->SetRotation(Engine::Quat::Euler(_initialOrientation));
    transform()->SetLocalScale(_initialScale);
    transform()->SetLocalPosition(_initialPosition);
}

void TouchCovfefe::ClampEnd() {
    if (enabled()) Stop();
}

void TouchCovfefe::StartCase(int caseID) {
    if (InRange(effects, caseID, "effect")) StartCase(effects[static_cast<size_t>(caseID)]);
}

void TouchCovfefe::StartCase(const Data& data) {
    // The movement is a field of the data and may hold a number outside the enum, so it is checked
    // before it indexes the task slots.
    const int kind = static_cast<int>(data.movement);
    if (kind < 0 || kind >= static_cast<int>(_motions.size())) {
        Engine::Log::Error("TouchCovfefe : no movement " + std::to_string(kind));
        return;
    }
    Engine::TaskHandle& slot = _motions[static_cast<size_t>(kind)];
    if (slot) StopTask(slot);  // the scheduler stops a task by its handle, whoever hosts it
    slot = CoroutineHolder::HoldCoroutine(Motion(data));
}

// The data is taken by value so that the task owns its copy and does not depend on the effects
// list across waits.
Engine::Task TouchCovfefe::Motion(Data data) {
    // Hosted by the holder, not by this component: stop once the component is gone.
    Engine::Ref<TouchCovfefe> self(this);
    // A wait of the task's own: the component (and its shared `wait`) may be destroyed while this waits.
    const Engine::EndOfFrame endOfFrame = wait;
    float t = 0.0f;
    while (true) {
        t += Engine::Time::deltaTime();
        Apply(data, t);
        co_await endOfFrame;
        // The liveness test must come right after the wait, before the next pass touches members.
        // With time 1, a pass at t = 0.98 still oscillates; the next at t = 1.02 writes the
        // initial value, and the task ends after that frame's wait.
        if (!self || t >= data.time) co_return;
    }
}

void TouchCovfefe::Apply(const Data& data, float t) {
    Engine::Transform* tr = transform();
    // A zero or negative time counts as over, which avoids the division and writes the initial
    // value straight away.
    const bool over = t > data.time || data.time <= 0.0f;
    const float u = over ? 1.0f : t / data.time;
    switch (data.movement) {
        case EMovement::rotation:
            // Euler angles are blended as plain numbers. From 0 to 30 degrees with 3 oscillations,
            // u = 0.2 gives 0.37 * cos(1.2), about 0.134, so about 4 degrees.
            tr->SetRotation(Engine::Quat::Euler(
                over ? _initialOrientation : Bounce(_initialOrientation, data.valueMax, u, data.movementQt)));
            break;
        case EMovement::scale: {
            if (over) {
                tr->SetLocalScale(_initialScale);
                break;
            }
            // valueMax is a factor here, so 1 leaves an axis still and 0 swings it towards
            // nothing. With an initial x of 1, a factor of 1.2 and one oscillation, u = 0.25 gives
            // 1 + 0.2 * 0.75 = 1.15. The z scale stays as it was.
            const Engine::Vec3 peak{_initialScale.x * data.valueMax.x, _initialScale.y * data.valueMax.y,
                                    0.0f};
            tr->SetLocalScale({FullControle(_initialScale.x, peak.x, u, data.movementQt),
                               FullControle(_initialScale.y, peak.y, u, data.movementQt), _initialScale.z});
            break;
        }
        case EMovement::translation:
            tr->SetLocalPosition(over ? _initialPosition
                                      : Bounce(_initialPosition, data.valueMax, u, data.movementQt));
            break;
    }
}

void TouchCovfefe::StartAudio(int caseID) {
    StartAudio(caseID, gameObject());
}

void TouchCovfefe::StartAudio(int caseID, Engine::GameObject* parent) {
    if (!InRange(play, caseID, "sound")) return;
    if (!Engine::IsAlive(parent)) parent = gameObject();
    play[static_cast<size_t>(caseID)].Play(parent->transform()->position(), parent);
}

void TouchCovfefe::StartParticle(int caseID) {
    CloneParticle(caseID, gameObject(), transform()->position());
}

void TouchCovfefe::StartParticle(int caseID, Engine::GameObject* parent) {
    if (!Engine::IsAlive(parent)) parent = gameObject();
    CloneParticle(caseID, parent, parent->transform()->position());
}

// The null parent leaves the clone unattached, so it does not follow this object.
void TouchCovfefe::StartParticle(int caseID, Engine::Vec3 position) {
    CloneParticle(caseID, nullptr, position);
}

void TouchCovfefe::StartParticle(int caseID, Engine::GameObject* parent, Engine::Vec3 position) {
    CloneParticle(caseID, parent, position);
}

// Returns the clone, already scheduled for destruction, or null when the index or the template is
// missing. A parent that is not alive just leaves the clone unattached.
Engine::GameObject* TouchCovfefe::CloneParticle(int caseID, Engine::GameObject* parent,
                                                Engine::Vec3 position) {
    if (!InRange(particle, caseID, "particle")) return nullptr;
    const Engine::GameObject* source = particle[static_cast<size_t>(caseID)].Get();
    if (!source) {
        Engine::Log::Error("TouchCovfefe : no particle " + std::to_string(caseID));
        return nullptr;
    }
    Engine::GameObject* clone = Engine::GameObject::Instantiate(source, position, Engine::Quat::Identity);
    if (Engine::IsAlive(parent)) clone->transform()->SetParent(parent->transform());
    Engine::Object::Destroy(clone, PARTICLE_LIFETIME);
    return clone;
}

ENGINE_REGISTER(TouchCovfefe) {
    // The cast picks the overload taking an index; the bare name would be ambiguous.
    type.Method("StartCase", static_cast<void (TouchCovfefe::*)(int)>(&TouchCovfefe::StartCase));
    type.Method("StartAudio", static_cast<void (TouchCovfefe::*)(int)>(&TouchCovfefe::StartAudio));
    type.Method("StartParticle", static_cast<void (TouchCovfefe::*)(int)>(&TouchCovfefe::StartParticle));
    type.Method("Stop", &TouchCovfefe::Stop);
    type.Method("ClampEnd", &TouchCovfefe::ClampEnd);
}

}  // namespace StudioWorbel::WorbelColors
