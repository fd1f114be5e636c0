// CinematicCamera: a camera pose of the level, a place the free camera flies to between colouring phases.
//
//     { "type": "CinematicCamera", "idOrder": 2, "transition": 1.5, "isWaypoint": true,
//       "curve": [[0, 0], [1, 1]] }
//
// Poses are visited in ascending `idOrder` (equal numbers in creation order); the pose numbered 0 is only
// the starting place. All poses share one waiting line (Queue()) and the pose the camera is at or flies
// to next (Current()). The poses take part in states Camera and End: when one of them begins, the current
// pose is told, and
// - the pose numbered 0 snaps the free camera (CameraManned::MainCamera()) to itself and hands over to the
//   next pose of the line;
// - any other pose starts its flight: over `transition` seconds the camera moves from where it was by
//   curve(elapsed / transition), clamped to [0, 1] (position lerp, rotation nlerp the short way round).
// A flight notices its arrival on the first frame after elapsed passed `transition`: the next pose of the
// line becomes current, then a waypoint flies on to it, while a stop asks the coordinator for the final
// view (SwitchToStatic, in state End) or for the colouring (SwitchToPainting, in any other state). When the
// line runs out no pose is current and the camera stays where it is.
//
// An arrival while the curtain is closing over the level (state Transition) changes nothing; a level
// without a coordinator stays where the flight left it (logged once).
//
// A pose may override the free camera's sensibility and follow speeds for the rest of the level, set when
// its flight starts. A flight keeps going when its pose is disabled; a second start of a running flight
// does nothing; a flight stopped half-way (its object deactivated) can start again; destroying a pose
// takes it out of the line (and out of Current()).
#pragma once

#include "engine/core/task.h"
#include "engine/math/math.h"
#include "game/flow/game_state.h"
#include "game/shared_copy/priority_queue.h"

namespace StudioWorbel::WorbelColors {

class CinematicCamera : public GameState, public IPrioritizable<CinematicCamera> {
    ENGINE_OBJECT(CinematicCamera, GameState)
public:
    // ---- settings ----
    bool isWaypoint = false;
    int32_t idOrder = 0;
    float transition = 0.0f;  // seconds
    Engine::AnimationCurve curve;
    float sensibility = 0.0f;
    bool useSensibility = false;
    float sensibilityTranslation = 0.0f;
    bool useSensibilityTranslation = false;
    float sensibilityRotation = 0.0f;
    bool useSensibilityRotation = false;

    // ---- runtime ----
    bool started = false;  // a flight to this pose runs

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("isWaypoint", isWaypoint);
        v("idOrder", idOrder);
        v("transition", transition);
        v("curve", curve);
        v("sensibility", sensibility);
        v("useSensibility", useSensibility);
        v("sensibilityTranslation", sensibilityTranslation);
        v("useSensibilityTranslation", useSensibilityTranslation);
        v("sensibilityRotation", sensibilityRotation);
        v("useSensibilityRotation", useSensibilityRotation);
    }

    CinematicCamera() { SetWantsUpdates(false); }

    bool IsWaypoint() const { return isWaypoint; }
    void SetIsWaypoint(bool value) { isWaypoint = value; }
    int IdOrder() const { return idOrder; }
    void SetIdOrder(int value) { idOrder = value; }
    float TransitionTime() const { return transition; }
    void SetTransitionTime(float value) { transition = value; }
    const Engine::AnimationCurve& Curve() const { return curve; }
    void SetCurve(const Engine::AnimationCurve& value) { curve = value; }

    static CinematicCamera* Current();
    static PriorityQueue<CinematicCamera>& Queue();
    // Development switch: flights jump to their end, inside the engine's editor only.
    static bool Skip();
    static void SetSkip(bool value);
    // Forgets the line and the current pose (each engine runtime starts with them empty).
    static void ResetStatics();

    int Prioritize(const CinematicCamera& toCompare) const override { return idOrder - toCompare.idOrder; }

    // Snaps (pose 0) or flies (any other pose) as described above.
    void ForceEnable();

    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    static Engine::Task Flight(Engine::Ref<CinematicCamera> pose);
    void Arrive();
};

}  // namespace StudioWorbel::WorbelColors
