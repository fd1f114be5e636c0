// Tween (game copy): the ease curve S(t) = t^2 / (t^2 + (1 - t)^2) on values and points, and a frame task
// that eases a scene object from one world position to another.
//
//     Vec3 p = Tween::EasyOut(from, to, 0.5f);                      // half way, t clamped to [0, 1]
//     host->StartTask(Tween::EasyOut(from, to, door, 0.4f, [] { ... }));
//
// The move task advances its progress by the frame's game-time delta divided by `time` and places the
// object at from + (to - from) * S(progress), so its last placement is exactly `to`; it ends (calling
// `eventEnd`, which may be empty) on the frame after the progress has gone above 1. A `time` of zero or below
// places the object at `to` at once. EasyIn makes the same motion backwards, from `to` to `from`. The task
// holds the object by a weak handle and ends without calling `eventEnd` if the object is destroyed.
#pragma once

#include <functional>

#include "engine/core/task.h"
#include "engine/math/vector.h"

namespace Engine {
class GameObject;
}

namespace StudioWorbel::WorbelColors {

class Tween {
public:
    using OnEnd = std::function<void()>;

    static float EasyOut(float min, float max, float t);
    static Engine::Vec2 EasyOut(Engine::Vec2 from, Engine::Vec2 to, float t);
    static Engine::Vec3 EasyOut(Engine::Vec3 from, Engine::Vec3 to, float t);

    static Engine::Task EasyOut(Engine::Vec3 from, Engine::Vec3 to, Engine::GameObject* on, float time,
                                OnEnd eventEnd = {});
    static Engine::Task EasyIn(Engine::Vec3 from, Engine::Vec3 to, Engine::GameObject* on, float time,
                               OnEnd eventEnd = {});
};

}  // namespace StudioWorbel::WorbelColors
