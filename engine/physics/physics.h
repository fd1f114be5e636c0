// Physics: world-wide ray casts and settings.
//
//   RaycastHit hit;
//   if (Physics::Raycast(camera->ScreenPointToRay(p), hit)) Log::Info(hit.collider->name());
//   auto hits = Physics::RaycastAll(ray);   // every hit, in no particular order
//
// Queries see every enabled collider on an active object whose layer is in the mask; the default mask is
// every layer but "Ignore Raycast". Triggers are hit unless `queriesHitTriggers` is false or the call says
// otherwise. A zero ray direction, a non-positive or NaN distance hits nothing.
//
// The fixed step: each frame the physics phase runs as many steps of Time::fixedDeltaTime as the scaled
// frame time covers, at most `maxStepsPerFrame` (the rest of a long frame is dropped). Settings here are
// process-wide and return to their defaults with each new runtime.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/core/layers.h"
#include "engine/math/math.h"
#include "engine/physics/collider.h"

namespace Engine {

enum class QueryTriggerInteraction { UseGlobal, Ignore, Collide };

class Physics {
public:
    static constexpr uint32_t DefaultRaycastLayers = ~(1u << LayerMask::kIgnoreRaycast);
    static constexpr uint32_t AllLayers = 0xFFFFFFFFu;

    static inline bool queriesHitBackfaces = false;
    static inline bool queriesHitTriggers = true;
    static inline Vec3 gravity{0.0f, -9.81f, 0.0f};
    static inline int maxStepsPerFrame = 3;
    // Every query first checks every collider's transform chain for moves (about 6 µs per 1,000 colliders
    // in a large scene). Off, a frame's queries after its first see the poses of that first query or of
    // the last step; collider additions, removals and enabling still count at once.
    static inline bool autoSyncTransforms = true;

    // The nearest hit within maxDistance.
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = Mathf::Infinity,
                        uint32_t layerMask = DefaultRaycastLayers,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Every hit within maxDistance (one per collider), in no particular order.
    static std::vector<RaycastHit> RaycastAll(
        const Ray& ray, float maxDistance = Mathf::Infinity, uint32_t layerMask = DefaultRaycastLayers,
        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // Brings the world up to date with moved transforms now (queries and steps do it themselves).
    static void SyncTransforms();
    // One physics step of `step` seconds outside the frame loop (tools, benchmarks).
    static void Simulate(float step);

    // Restores the defaults above.
    static void ResetSettings();
};

}  // namespace Engine
