// AnimationCurveV3: three keyframed curves (x, y, z) that animate one Vec3 channel over normalised time.
//
//     "curve": { "x": [[0, 0], [1, 0]], "y": [[0, 0, 0, 4], [0.5, 1], [1, 0, -4, 0]], "z": [[0, 0], [1, 0]] }
//
// A new one holds, on each axis, the keys (0, 0) and (1, 1) with flat tangents. LastPosition() is the
// value of each curve's last key, read once and then kept.
#pragma once

#include <array>

#include "engine/math/curve.h"
#include "engine/math/vector.h"

namespace StudioWorbel::Tools::Property {

class AnimationCurveV3 {
public:
    static constexpr Engine::Keyframe _keyInit{0.0f, 0.0f, 0.0f, 0.0f};
    static constexpr Engine::Keyframe _keyEnd{1.0f, 1.0f, 0.0f, 0.0f};

    AnimationCurveV3();

    const Engine::AnimationCurve& x() const { return _curves[0]; }
    const Engine::AnimationCurve& y() const { return _curves[1]; }
    const Engine::AnimationCurve& z() const { return _curves[2]; }
    Engine::AnimationCurve& x() { return _curves[0]; }
    Engine::AnimationCurve& y() { return _curves[1]; }
    Engine::AnimationCurve& z() { return _curves[2]; }

    Engine::Vec3 Evaluate(float time) const;
    Engine::Vec3 LastPosition();

    template <class V>
    void Fields(V& v) {
        v("x", _curves[0]);
        v("y", _curves[1]);
        v("z", _curves[2]);
    }

private:
    std::array<Engine::AnimationCurve, 3> _curves;
    Engine::Vec3 _cachedLastPosition;
    bool _isCachedLastPosition = false;
};

}  // namespace StudioWorbel::Tools::Property
