/*
 * Works out one texel by distance from the touch: blends fresh into settled paint, lays that over
 * the base colour, then darkens it.
 */
#include "support/colouring.h"

#include <algorithm>
#include <cmath>

namespace Engine {

namespace {
float Smoothstep(float e0, float e1, float x) {
    const float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
Rgba Mix(Rgba a, Rgba b, float t) {
    return a + (b - a) * t;
}
}  // namespace

Rgba EvaluateColouring(const ColouringInputs& in, Vec2 uv, float ao) {
    constexpr float kEdge = ColouringShape::kEdge, kBand = ColouringShape::kBand;
    const float fill = std::clamp(in.fill, 0.0f, 1.0f);
    // At fill 1 the radius is about 1.664, so even the opposite corner, 1.414 away, lies a full
    // kBand behind the front and has settled.
    const float r = fill * (1.41421356f + kBand);
    const float d = std::hypot(uv.x - in.touch.x, uv.y - in.touch.y);
    // No paint at all before the fill starts, even exactly on the touched point.
    const float inside = fill > 0.0f ? 1.0f - Smoothstep(r - kEdge, r, d) : 0.0f;
    const float age = std::clamp((r - d) / kBand, 0.0f, 1.0f);
    const Rgba paint = Mix(in.fillColor, in.finalColor, age);
    Rgba c = Mix(in.color, paint, inside);
    // Occlusion 0 ignores ao; with ao 0.5 and occlusion 0.5 the shade is 0.75.
    const float shade = 1.0f + (ao - 1.0f) * std::clamp(in.occlusion, 0.0f, 1.0f);
    return {c.r * shade, c.g * shade, c.b * shade, 1.0f};
}

}  // namespace Engine
