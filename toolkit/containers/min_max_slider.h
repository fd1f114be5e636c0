// A float sub-range [min, max] chosen by a designer within [limitMin, limitMax].
//
//     MinMaxSlider delay{0, 5, 0, 1};
//     delay.Random();            // uniform in [min, max]
//     delay.Evaluate(0.5f);      // min + 0.5 * (max - min), t clamped to [0, 1]
//     delay.NormalizedValue(t);  // t's place in the limits, 0 at limitMin and 1 at limitMax
// With reverseSlider the limits read the other way: 0 at limitMax and 1 at limitMin.
#pragma once

namespace StudioWorbel::Tools {

struct MinMaxSlider {
    float limitMin = 0.0f;
    float limitMax = 1.0f;
    float min = 0.0f;
    float max = 1.0f;
    bool reverseSlider = false;

    float Random() const;
    float Evaluate(float t) const;
    float NormalizedValue(float t) const;

    template <class V>
    void Fields(V& v) {
        v("limitMin", limitMin);
        v("limitMax", limitMax);
        v("min", min);
        v("max", max);
        v("reverseSlider", reverseSlider);
    }
};

}  // namespace StudioWorbel::Tools
