// AnimationClipMinified: a small data asset that moves, scales and turns one object over a normalised
// time from 0 to 1, in place of a full animation controller for a bounce or a wobble.
//
//     assets/clips/Bounce.json:
//     { "type": "AnimationClipMinified", "duration": 0.6, "loop": 0, "space": 1,
//       "position": { "isUse": true, "curve": { "x": [[0,0],[1,0]], "y": [[0,0],[0.5,0.4],[1,0]],
//                                                "z": [[0,0],[1,0]] } } }
//
// Channels are applied in the order position, scale, rotation (Euler degrees), each only when `isUse`.
// The value is added to a base: the object's state when the clip started in the relative spaces
// (`Relatif_World`, `Relatif_Local`), zero in the forced ones (`Force_World`, `Force_Local`); world
// spaces set world values (a world scale is set with the object briefly detached from its parent), local
// spaces local ones. A clip that does not loop ends on its first frame, or on its curves' last keys with
// `goBackToFirstFrameAtEnd` off. `customCurve` holds extra named curves that other code samples with the
// clip's progress (AnimationMinifiedPlayer::Eval).
//
// EasyUpdate applies a clip once at a time in seconds, without a player. A clip whose duration is 0 is
// shown at its end instead of dividing by zero.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/resources.h"
#include "toolkit/animation/animation_curve_v3.h"

namespace StudioWorbel::Tools {

enum class ELoop { None = 0, PingPong = 1, Loop = 2 };
enum class ESpace { Relatif_World = 0, Relatif_Local = 1, Force_World = 2, Force_Local = 3 };

struct Vector3OverWrite {
    bool isUse = false;
    Property::AnimationCurveV3 curve;

    template <class V>
    void Fields(V& v) {
        v("isUse", isUse);
        v("curve", curve);
    }
};

struct CurveByName {
    std::string name;
    Engine::AnimationCurve curve;

    template <class V>
    void Fields(V& v) {
        v("name", name);
        v("curve", curve);
    }
};

class AnimationClipMinified : public Engine::DataAsset {
    ENGINE_OBJECT(AnimationClipMinified, Engine::DataAsset)
public:
    Vector3OverWrite position;
    Vector3OverWrite rotation;
    Vector3OverWrite scale;
    std::vector<CurveByName> customCurve;
    float duration = 1.0f;
    ELoop loop = ELoop::None;
    ESpace space = ESpace::Force_Local;
    bool goBackToFirstFrameAtEnd = true;
    bool resetToInitialStateWhenAborted = true;

    bool isRelative() const { return space == ESpace::Relatif_World || space == ESpace::Relatif_Local; }
    bool isWorld() const { return space == ESpace::Relatif_World || space == ESpace::Force_World; }
    bool loops() const { return loop == ELoop::PingPong || loop == ELoop::Loop; }

    // The clip at `time` seconds on `target`; the cached values are the bases of the relative spaces.
    static void EasyUpdate(Engine::GameObject* target, AnimationClipMinified* animation, float time,
                           Engine::Vec3 cachedPosition = {}, Engine::Vec3 cachedRotation = {},
                           Engine::Vec3 cachedScale = {});

    // Applies the channels in use with the value each gets from `valueOf(channel curve)`.
    template <class ValueOf>
    void Apply(Engine::GameObject* target, ValueOf valueOf, Engine::Vec3 cachedPosition,
               Engine::Vec3 cachedRotation, Engine::Vec3 cachedScale) {
        const bool relative = isRelative();
        if (position.isUse)
            SetPosition(target, (relative ? cachedPosition : Engine::Vec3{}) + valueOf(position.curve));
        if (scale.isUse) SetScale(target, (relative ? cachedScale : Engine::Vec3{}) + valueOf(scale.curve));
        if (rotation.isUse)
            SetRotation(target, (relative ? cachedRotation : Engine::Vec3{}) + valueOf(rotation.curve));
    }
    void SetPosition(Engine::GameObject* target, Engine::Vec3 value) const;
    void SetScale(Engine::GameObject* target, Engine::Vec3 value) const;
    void SetRotation(Engine::GameObject* target, Engine::Vec3 eulerDegrees) const;
    // The target's state in this clip's space: position, Euler rotation, scale.
    Engine::Vec3 PositionOf(const Engine::GameObject* target) const;
    Engine::Vec3 RotationOf(const Engine::GameObject* target) const;
    Engine::Vec3 ScaleOf(const Engine::GameObject* target) const;

    template <class V>
    void Fields(V& v) {
        Base::Fields(v);
        v("position", position);
        v("rotation", rotation);
        v("scale", scale);
        v("customCurve", customCurve);
        v("duration", duration);
        v("loop", loop);
        v("space", space);
        v("goBackToFirstFrameAtEnd", goBackToFirstFrameAtEnd);
        v("resetToInitialStateWhenAborted", resetToInitialStateWhenAborted);
    }
};

}  // namespace StudioWorbel::Tools
