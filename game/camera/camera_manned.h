// CameraManned: the free camera. It orbits a target while the child colours (state Paint) and in the final
// view (state EndStatic), and the child turns it by dragging; the cinematic flights move it directly while
// it is disabled in the other states.
//
//     { "type": "CameraManned", "distance": 5, "sensibility": 1, "speedTranslation": 20 }
//     CameraManned::MainCamera()->inputAxis = {1, 0, 0};     // type Data: steered by an axis
//
// On entering its states the orbit is rebuilt from the camera's current pose (yaw, pitch and distance), so
// it goes on smoothly from where a flight ended. The target is the current colourable object's Target()
// in Paint (with none current, the camera stays idle) and the coordinator's TargetEnd() in EndStatic; a
// Delimitor on the target's object limits the angles.
//
// After each frame's updates: gain k = sensibility x (distance when speedDistance, else 1) x 0.02 degrees
// per pixel (or per axis unit). A drag that the touch manager reports as a scene drag (its press did not
// land on UI: a swipe over the open album turns photos, not the camera) takes control (cancelling pending
// presses with ReleaseAll, so a part under the finger does not fill) until the touch manager's of that drag's
// pointer (or a cancel), following that pointer only, so a finger resting on the palette neither steers nor
// stops it; dragging right lowers the yaw, dragging up raises the pitch (reverseAxis inverts both). The
// limited angles are written back, so input beyond a limit does not pile up. The rotation then slerps and
// the position lerps towards the orbit point, by speed x frame time (at most all the way).
#pragma once

#include <cstdint>

#include "engine/core/transform.h"
#include "engine/math/math.h"
#include "game/flow/game_state.h"
#include "game/shared_copy/touch/touch_event_manager.h"

namespace StudioWorbel::WorbelColors {

class Delimitor;

class CameraManned : public GameState {
    ENGINE_OBJECT(CameraManned, GameState)
public:
    enum class InputType : int32_t { Pointer = 0, Data = 1 };

    // ---- settings ----
    float distance = 5.0f;
    float sensibility = 1.0f;
    float speedTranslation = 20.0f;
    float speedRotation = 20.0f;
    bool speedDistance = true;
    bool reverseAxis = false;
    InputType type = InputType::Pointer;

    // ---- runtime ----
    Engine::Ref<Engine::Transform> target;
    Engine::Ref<Delimitor> delimitor;
    float x = 0.0f;  // yaw, degrees
    float y = 0.0f;  // pitch, degrees
    Engine::Vec3 inputAxis;
    bool controlled = false;
    int pointer = PointerData::NO_POINTER;  // whose drag steers the camera
    Engine::Vec3 lastInput;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("distance", distance);
        v("sensibility", sensibility);
        v("speedTranslation", speedTranslation);
        v("speedRotation", speedRotation);
        v("speedDistance", speedDistance);
        v("reverseAxis", reverseAxis);
        v("type", type);
        v("inputAxis", inputAxis);
    }

    // The free camera of the scene (set before its first frame), or nullptr.
    static CameraManned* MainCamera() { return s_mainCamera.Get(); }

    void OnStateEnable(GameMode::States previousState) override;
    void OnStateDisable(GameMode::States nextState) override;

    void InputAxis(Engine::Vec3 axis) { inputAxis = axis; }
    void InputDistance(float newDistance) { distance = newDistance; }
    // The end of a drag that steered the camera.
    void OnRelease(const PointerData& data);

    // Adds 360 below -360, takes 360 above 360, then clamps between the smaller and larger of min and max.
    static float ClampAngle(float angle, float min, float max);

protected:
    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    void TakeControl();
    void StopListening();

    static inline Engine::Ref<CameraManned> s_mainCamera;
    Engine::Ref<TouchEventManager> listenedTo_;  // whose OnRelease this camera is subscribed to
};

}  // namespace StudioWorbel::WorbelColors
