// MinMaxSlider: a designer-chosen sub-range [min, max] of the range [limitMin, limitMax].
// The owning component's constructor sets the defaults; users read `min` and `max`.
#pragma once

namespace StudioWorbel::WorbelColors {

struct MinMaxSlider {
    float limitMin = 0.0f;
    float limitMax = 0.0f;
    float min = 0.0f;
    float max = 0.0f;

    MinMaxSlider() = default;
    MinMaxSlider(float limitMin_, float limitMax_, float min_, float max_)
        : limitMin(limitMin_), limitMax(limitMax_), min(min_), max(max_) {}

    template <class V>
    void Fields(V& v) {
        v("limitMin", limitMin);
        v("limitMax", limitMax);
        v("min", min);
        v("max", max);
    }
};

}  // namespace StudioWorbel::WorbelColors
