/*
 * Picks or interpolates values between min and max, but measures a value's place against the outer
 * limits.
 */
#include "toolkit/containers/min_max_slider.h"

#include <algorithm>

#include "engine/math/random.h"

namespace StudioWorbel::Tools {

float MinMaxSlider::Random() const {
    return Engine::Random::Range(min, max);
}

float MinMaxSlider::Evaluate(float t) const {
    return min + std::clamp(t, 0.0f, 1.0f) * (max - min);
}

// Not clamped: with limits 0 and 10, 12 gives 1.2, or -0.2 when reversed.
float MinMaxSlider::NormalizedValue(float t) const {
    if (reverseSlider) return (limitMax - t) / (limitMax - limitMin);
    return (t - limitMin) / (limitMax - limitMin);
}

}  // namespace StudioWorbel::Tools
