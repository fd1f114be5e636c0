// CameraManned (toolkit): a free camera that orbits or pans around one of several targets (registered as
// "Tools.CameraManned"; the game's scenes use their own free camera).
//
//     { "type": "Tools.CameraManned", "targets": [ { "target": "#house", "delimitor": "#houseLimits" } ],
//       "distance": 8, "boundBy": 1, "limitBy": 0, "inputType": 0,
//       "inputGiverType": { "value": "<GUIDData id>" } }
//
// It is a state participant (StateAble): it works while the toolkit state machine enables it and `Pause`
// is off. After each frame's updates it follows `targets[selectedIndex]` (clamped into the list; changing
// it re-seeds the angles from the current pose and zeroes the pan offset):
// - `boundBy` Rotation orbits the target at `distance`; Translation keeps the camera `distance` in front
//   of the target's plane, offset by the pan. The target's Delimitor limits the angles, and the pan by the
//   pan position itself (`limitBy` Transform) or by the rectangle the camera sees on the target's plane
//   (Viewport), with the Delimitor's elastic overshoot.
// - `inputType` Pointer: a drag reported by the toolkit touch manager takes control (pending presses are
//   cancelled) until the next release. Pixel deltas are frame deltas already, so they are scaled by a fixed
//   reference frame time (kPointerGain): the same drag turns the camera as far at 30 as at 60 frames per
//   second. Data: the values received from the publisher named by `targetToReceiveFrom` (see
//   input_routing.h) are rates and are scaled by the frame time.
// - It publishes its angles (orbit) or pan offset (pan) to its receivers under `inputGiverType`.
// - The pose then follows: rotation by slerp at speedRotation x frame time, position by lerp at
//   speedTranslation x frame time (at most all the way).
// ResetCamera zeroes the angles and the pan offset at the next frame, once. On entering a state the pan
// offset is seeded from where the camera stands relative to its target, so it does not jump.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/math/geometry.h"
#include "engine/math/math.h"
#include "toolkit/camera/input_routing.h"
#include "toolkit/states/state_able.h"
#include "toolkit/touch/pointer_data.h"

namespace Engine {
class Camera;
}

namespace StudioWorbel::Tools {

class Delimitor;
class TouchEventManager;

class CameraManned : public StateAble, public InputGiver, public InputReceiver {
    ENGINE_OBJECT(CameraManned, StateAble)
public:
    enum class InputType : int32_t { Pointer = 0, Data = 1 };
    enum class BoundType : int32_t { Translation = 0, Rotation = 1 };
    enum class LimitType : int32_t { Transform = 0, Viewport = 1 };

    struct Tuple {
        Engine::Ref<Engine::GameObject> target;
        Engine::Ref<Delimitor> delimitor;
        template <class V>
        void Fields(V& v) {
            v("target", target);
            v("delimitor", delimitor);
        }
    };

    // Gain of one pixel of drag: the frame time the gains were tuned at (50 frames per second).
    static constexpr float kPointerGain = 0.02f;

    // ---- settings ----
    int selectedIndex = 0;
    std::vector<Tuple> targets;
    float distance = 5.0f;
    float sensibility = 1.0f;
    BoundType boundBy = BoundType::Translation;
    LimitType limitBy = LimitType::Transform;
    InputType inputType = InputType::Pointer;
    GUIDSelect targetToReceiveFrom;
    GUIDSelect inputGiverType;
    bool useTranslation = true;
    float speedTranslation = 20.0f;
    bool speedDistanceTranslation = false;
    bool reverseAxisTranslation = false;
    bool useRotation = true;
    float speedRotation = 20.0f;
    bool speedDistanceRotation = true;
    bool reverseAxisRotation = false;

    // ---- runtime ----
    Engine::Vec2 rotationValues;     // yaw (x), pitch (y), degrees
    Engine::Vec2 translationValues;  // pan offset from the target
    Engine::Vec3 lastInput;
    int lastSelected = 0;
    bool reset = false;
    bool Pause = false;
    Engine::Vec3 inputAxis;
    bool controlled = false;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("selectedIndex", selectedIndex);
        v("targets", targets);
        v("distance", distance);
        v("sensibility", sensibility);
        v("boundBy", boundBy);
        v("limitBy", limitBy);
        v("inputType", inputType);
        v("targetToReceiveFrom", targetToReceiveFrom);
        v("inputGiverType", inputGiverType);
        v("useTranslation", useTranslation);
        v("speedTranslation", speedTranslation);
        v("speedDistanceTranslation", speedDistanceTranslation);
        v("reverseAxisTranslation", reverseAxisTranslation);
        v("useRotation", useRotation);
        v("speedRotation", speedRotation);
        v("speedDistanceRotation", speedDistanceRotation);
        v("reverseAxisRotation", reverseAxisRotation);
    }

    // The last toolkit camera to start, or nullptr.
    static CameraManned* MainCamera() { return s_mainCamera.Get(); }

    void OnStateEnable(const std::string& previousState) override;
    void OnStateDisable(const std::string& nextState) override;

    void ResetCamera() { reset = true; }
    void InputDistance(float newDistance) { distance = newDistance; }
    // Pans so that `target` comes in front of the camera (pan mode only).
    void Focus(Engine::Transform* target);
    // The followed entry, or nullptr without targets.
    const Tuple* GetSelected();
    void OnRelease(const PointerData& data);

    // ---- InputGiver ----
    const GUIDSelect& GiverType() const override { return inputGiverType; }
    std::vector<InputReceiver*> Receivers() const override { return receivers_.Live(); }
    // Never itself: steering from its own published values would feed back.
    void Register(InputReceiver* receiver) override {
        if (receiver != static_cast<InputReceiver*>(this)) receivers_.Add(receiver);
    }
    void Unregister(InputReceiver* receiver) override { receivers_.Remove(receiver); }
    void UpdateReceivers(Engine::Vec3 input) override { receivers_.Send(input); }
    // ---- InputReceiver ----
    const GUIDSelect& Target() const override { return targetToReceiveFrom; }
    void InputAxis(Engine::Vec3 axis) override { inputAxis = axis; }

protected:
    void OnStart() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    // Adds one input to the angles and the pan; `scale` is the frame time (Data) or kPointerGain (pixels).
    void SetValues(Engine::Vec3 input, float scale);
    void ReadPointer();
    void StopListening();
    void SeedFromPose();
    Engine::Vec2 LimitPan(const Tuple& selected, Delimitor& limits);

    static inline Engine::Ref<CameraManned> s_mainCamera;
    Engine::Ref<Engine::Camera> mainCamera_;
    Engine::Ref<TouchEventManager> listenedTo_;
    ReceiverList receivers_;
};

}  // namespace StudioWorbel::Tools
