/*
 * Moves the free camera through the level's poses, one coroutine per flight. OnCreate puts
 * numbered poses in the shared line and makes pose 0 current; entering a state calls ForceEnable
 * on the current pose alone. Flight blends the camera from its present place to the pose and ends
 * in Arrive, which pops the next pose and either flies on or hands over to the coordinator. The
 * line, the current pose and the skip switch are statics shared by all poses.
 */
#include "game/camera/cinematic_camera.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"
#include "engine/platform/application.h"
#include "game/camera/camera_manned.h"
#include "game/flow/coordinator.h"

namespace StudioWorbel::WorbelColors {

namespace {
PriorityQueue<CinematicCamera> s_queue;
Engine::Ref<CinematicCamera> s_current;
bool s_skip = false;

// The variable exists for its initialiser, which registers the reset with the runtime before any
// pose is created.
[[maybe_unused]] const bool g_posesReset = [] {
    Engine::Runtime::RegisterLifetimeHooks([] { CinematicCamera::ResetStatics(); },
                                           [] { CinematicCamera::ResetStatics(); });
    return true;
}();
}  // namespace

CinematicCamera* CinematicCamera::Current() {
    return s_current.Get();
}
PriorityQueue<CinematicCamera>& CinematicCamera::Queue() {
    return s_queue;
}
bool CinematicCamera::Skip() {
    return s_skip;
}
void CinematicCamera::SetSkip(bool value) {
    s_skip = value;
}

void CinematicCamera::ResetStatics() {
    s_queue.Clear();
    s_current.Reset();
    s_skip = false;
}

void CinematicCamera::OnCreate() {
    if (idOrder != 0)
        s_queue.Push(this);
    else
        s_current = this;
}

void CinematicCamera::OnStart() {
    SetStates({GameMode::States::Camera, GameMode::States::End});
    GameState::OnStart();
}

void CinematicCamera::OnDestroy() {
    if (s_current.Get() == this) s_current.Reset();
    s_queue.Remove(this);
    GameState::OnDestroy();
}

void CinematicCamera::OnStateEnable(GameMode::States /*previousState*/) {
    SetEnabled(true);
    if (s_current.Get() == this) ForceEnable();
}

void CinematicCamera::OnStateDisable(GameMode::States /*nextState*/) {
    SetEnabled(false);
}

void CinematicCamera::ForceEnable() {
    CinematicCamera* pose = this;
    // With poses 0, 2 and 5 the camera snaps to 0, then 2 is popped and flown to, leaving 5 in the
    // line. If the line is empty the camera stays at pose 0, which remains current. Without a free
    // camera the loop is skipped and Flight returns at once.
    while (pose->idOrder == 0 && CameraManned::MainCamera()) {
        CameraManned::MainCamera()->transform()->SetPositionAndRotation(pose->transform()->position(),
                                                                        pose->transform()->rotation());
        if (s_queue.Count() == 0) return;
        s_current = s_queue.Pop();
        pose = s_current.Get();
        if (!pose) return;
    }
    // The task is started on the pose flown to, which after a snap is no longer this object.
    pose->StartTask(Flight(pose));
}

namespace {
// A flight stopped half-way (its object deactivated, its host gone) ends without arriving; `started` must
// still go, or the pose would never fly again and the level would sit in Camera.
struct FlightRunning {
    // Held as a Ref because the pose may be gone by the time the flight's locals are destroyed.
    Engine::Ref<CinematicCamera> pose;
    ~FlightRunning() {
        if (CinematicCamera* p = pose.Get()) p->started = false;
    }
};
}  // namespace

Engine::Task CinematicCamera::Flight(Engine::Ref<CinematicCamera> pose) {
    Engine::Ref<CameraManned> camera = CameraManned::MainCamera();
    if (!camera || pose->started) co_return;
    pose->started = true;
    // Built after the check above, so a refused second start cannot clear the flag of the flight
    // already running.
    const FlightRunning running{pose};
    float elapsed = 0.0f;
    // The start is captured once; blending from the moving camera instead would apply the curve on
    // top of progress already made.
    const Engine::Vec3 startPosition = camera->transform()->position();
    const Engine::Quat startRotation = camera->transform()->rotation();
    if (pose->useSensibility) camera->sensibility = pose->sensibility;
    if (pose->useSensibilityTranslation) camera->speedTranslation = pose->sensibilityTranslation;
    if (pose->useSensibilityRotation) camera->speedRotation = pose->sensibilityRotation;

    do {
        // Adding the frame time then takes elapsed past transition, so the loop ends after this
        // one step.
        if (s_skip && Engine::Application::IsEditor()) elapsed = pose->transition;
        elapsed += Engine::Time::deltaTime();
        const float k = Engine::Mathf::Clamp01(pose->curve.Evaluate(elapsed / pose->transition));
        if (CameraManned* cam = camera.Get()) {
            Engine::Transform* moved = cam->transform();
            const Engine::Transform* goal = pose->transform();
            moved->SetPosition(startPosition + (goal->position() - startPosition) * k);
            moved->SetRotation(Engine::Quat::Nlerp(startRotation, goal->rotation(), k));
        }
        // The wait comes between placing the camera and testing the time. With transition 1.5 and
        // frames of 0.5 seconds, elapsed 1.5 still passes the test, and the step at 2.0 is the
        // last.
        co_await Engine::NextFrame();
    } while (elapsed <= pose->transition);
    pose->Arrive();
}

void CinematicCamera::Arrive() {
    // Cleared here already, because FlightRunning is destroyed only after Arrive returns and the
    // calls below may start another flight.
    started = false;
    const GameMode::States state = GameMode::Instance()->currentState();
    // The curtain is closing over the level (home was pressed): the flight lands on nothing.
    if (state == GameMode::States::Transition) return;
    // Popped only after the check for Transition, so a flight cut off by the curtain leaves the
    // line and the current pose as they were.
    s_current = s_queue.Pop();
    if (!isWaypoint) {
        Coordinator* coordinator = Coordinator::Existing("CinematicCamera");
        if (!coordinator) return;
        if (state == GameMode::States::End)
            coordinator->SwitchToStatic();
        else
            coordinator->SwitchToPainting();
    } else if (CinematicCamera* next = s_current.Get()) {
        // Called directly, since no state change comes between waypoints to start the next flight.
        next->ForceEnable();
    }
}

ENGINE_REGISTER(CinematicCamera) {
    type.Method("ForceEnable", &CinematicCamera::ForceEnable);
}

}  // namespace StudioWorbel::WorbelColors
