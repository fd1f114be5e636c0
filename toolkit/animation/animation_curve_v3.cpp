/*
 * Bundles three curves so that one time yields a Vec3, and remembers the values of their last
 * keys.
 */
#include "toolkit/animation/animation_curve_v3.h"

namespace StudioWorbel::Tools::Property {

AnimationCurveV3::AnimationCurveV3() {
    for (Engine::AnimationCurve& c : _curves) c = Engine::AnimationCurve{_keyInit, _keyEnd};
}

Engine::Vec3 AnimationCurveV3::Evaluate(float time) const {
    return {_curves[0].Evaluate(time), _curves[1].Evaluate(time), _curves[2].Evaluate(time)};
}

// The first call fixes the result, so keys changed afterwards through x(), y() or z() are not
// seen. An axis without keys counts as 0.
Engine::Vec3 AnimationCurveV3::LastPosition() {
    if (!_isCachedLastPosition) {
        auto last = [](const Engine::AnimationCurve& c) { return c.Empty() ? 0.0f : c.Keys().back().value; };
        _cachedLastPosition = {last(_curves[0]), last(_curves[1]), last(_curves[2])};
        _isCachedLastPosition = true;
    }
    return _cachedLastPosition;
}

}  // namespace StudioWorbel::Tools::Property
