// TouchCovfefe (toolkit): the planar feedback motions of a touched object.
//
// A damped wobble of rotation, scale or position around the pose the object had when the component was
// created, started by index from `effects` (see the game's TouchCovfefe for the curves and the timing).
// This variant works in the plane: the rotation turns about the z axis only, from the initial z angle
// towards the single peak angle `valueMaxF` (the x and y angles are set to 0); the translation moves x and
// y towards `valueMax` and z towards 0; the scale pulses x and y by the factors of `valueMax`. At most one
// motion per kind runs; a new one of the same kind replaces it. It plays no sounds and no particles.
//
//     { "type": "Tools.TouchCovfefe", "effects": [ { "movement": 0, "valueMaxF": 20, "time": 0.5,
//       "movementQt": 2 } ] }
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace StudioWorbel::Tools {

class TouchCovfefe : public Engine::Component {
    ENGINE_OBJECT(TouchCovfefe, Engine::Component)
public:
    enum class EMovement : int32_t { rotation = 0, scale = 1, translation = 2 };

    struct Data {
        EMovement movement = EMovement::rotation;
        Engine::Vec3 valueMax;   // scale factors (x, y) or peak local position (x, y)
        float valueMaxF = 0.0f;  // peak z angle, degrees
        float time = 0.0f;       // seconds
        int movementQt = 0;      // oscillations
        template <class V>
        void Fields(V& v) {
            v("movement", movement);
            v("valueMax", valueMax);
            v("valueMaxF", valueMaxF);
            v("time", time);
            v("movementQt", movementQt);
        }
    };

    std::vector<Data> effects;
    bool startOnAwake = false;

    float _initialOrientation = 0.0f;  // world z angle at creation
    Engine::Vec3 _initialPosition;
    Engine::Vec3 _initialScale{1, 1, 1};

    TouchCovfefe() { SetWantsUpdates(false); }

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("effects", effects);
        v("startOnAwake", startOnAwake);
    }

    void StartCase(int caseID);
    void StartCase(const Data& data);
    void Stop();
    void ClampEnd();

    static float Bounce(float from, float to, float time, int mouvements);
    // The vector forms write into `result`, so a running motion reuses one vector.
    static void Bounce(const Engine::Vec3& from, const Engine::Vec3& to, float time, int mouvements,
                       Engine::Vec3& result);
    static float FullControle(float from, float to, float time, int movements);
    static void FullControle(const Engine::Vec3& from, const Engine::Vec3& to, float time, int movements,
                             Engine::Vec3& result);

    Engine::TaskHandle rotationMotion() const { return _rotation; }
    Engine::TaskHandle scaleMotion() const { return _scale; }
    Engine::TaskHandle translationMotion() const { return _translation; }

protected:
    void OnCreate() override;
    void OnEnable() override;

private:
    Engine::Task Motion(Data data);
    void Apply(const Data& data, float t);
    Engine::TaskHandle* Slot(EMovement movement);

    Engine::TaskHandle _rotation;
    Engine::TaskHandle _scale;
    Engine::TaskHandle _translation;
    Engine::Vec3 _computed;
    Engine::EndOfFrame wait;
};

}  // namespace StudioWorbel::Tools
